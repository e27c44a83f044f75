// The blending every overlay draws with: source over destination for the colour, and the
// destination's alpha gathering what was drawn (α + αd·(1 − α)). A layer of overlays drawn
// onto transparent black this way holds premultiplied colour and coverage, and laid over a
// picture with (1, 1 − α) gives what drawing them onto the picture gives. The picture itself
// has no use for its alpha.
#pragma once

namespace Orv {

void overlayBlending();

}  // namespace Orv
