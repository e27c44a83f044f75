// The window's overlays (streamlines, custom lines, arrows) as last drawn, kept in a texture
// of the picture's size. While only the channel's colours change (a transfer-function drag,
// another channel, colour range or no-data colour) a paint lays the kept overlays over the
// channel again instead of drawing every line and arrow anew.
//
// The overlays go into the layer as onto the picture, with colour premultiplied by coverage
// and the alpha of everything drawn so far (render/OverlayBlending.h), and the layer is laid over
// the channel once with (1, 1 − α). The window paints through the layer whether it was drawn
// anew or kept, so a paint that keeps it shows exactly the picture a fresh one does. Which
// overlays the layer holds is told by a key: the overlays' state and the transform they were
// drawn through; another key draws them again.
//
// Every call needs the GL context the layer was made in current.
#pragma once

#include "render/Texture2D.h"

#include <functional>
#include <memory>
#include <string>

namespace Orv {

class FrameBuffer;

class OverlayLayer {
public:
    OverlayLayer();
    ~OverlayLayer();
    OverlayLayer(const OverlayLayer&) = delete;
    OverlayLayer& operator=(const OverlayLayer&) = delete;

    // Makes the layer hold what drawOverlays draws under key, in the size of the current
    // viewport, through the current matrices: kept when the key and the size are those it
    // was drawn with, drawn anew otherwise. Returns true when it was drawn anew.
    bool update(const std::string& key, const std::function<void()>& drawOverlays);
    // Lays the layer over the current viewport where the stencil value is above 0 (the
    // domain), in its own matrices; the caller's matrices and state come back.
    void composite() const;
    // The next update draws anew.
    void forget() { key.clear(); }

private:
    std::unique_ptr<FrameBuffer> frameBuffer;  // made on the first update
    Texture2D texture;
    std::string key;  // empty: nothing kept
};

}  // namespace Orv
