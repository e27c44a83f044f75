/*
 * Opens the toolkit colour dialog, starting at the given colour when it is valid; the colour
 * changes only on OK.
 */
#include "app/ColourDialog.h"

#include <wx/colordlg.h>

namespace Orv {

bool askColour(wxWindow* parent, wxColour& colour)
{
    wxColourData start;
    if (colour.IsOk())
        start.SetColour(colour);
    wxColourDialog dialog(parent, &start);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}

}  // namespace Orv
