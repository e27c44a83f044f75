/*
 * Paints the transfer-function panel. The constructor makes the function-area and colour-bar
 * bitmaps and clears both to white. Each paint copies them through a buffered context: the area at
 * the top left, the bar at colorBarY.
 */
#include "tf/TFPanel.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

namespace Orv {

namespace {

void clearToWhite(wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.SetBackgroundMode(wxSOLID);
    dc.Clear();
}

}  // namespace

TFPanel::TFPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(370, 170), wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    Bind(wxEVT_PAINT, &TFPanel::OnPaint, this);
    // Every pixel goes through the buffered paint context: no erase, no flicker while dragging.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    background.Create(areaWidth, areaHeight);
    colorBar.Create(areaWidth, colorBarHeight);
    clearToWhite(background);
    clearToWhite(colorBar);
}

void TFPanel::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    // Clearing fills the pixels around the two bitmaps, since the custom background style means
    // nothing erases them.
    dc.Clear();
    dc.DrawBitmap(background, 0, 0, false);
    dc.DrawBitmap(colorBar, 0, colorBarY, false);
}

}  // namespace Orv
