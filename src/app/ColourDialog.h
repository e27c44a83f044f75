// The toolkit's colour dialog, opened at a colour: the one place the window and the
// transfer-function panel ask for a colour.
#pragma once

#include <wx/colour.h>

class wxWindow;

namespace Orv {

// Opens the colour dialog over parent at colour (when it is valid); true and the colour chosen
// on OK, false and colour unchanged on cancel.
bool askColour(wxWindow* parent, wxColour& colour);

}  // namespace Orv
