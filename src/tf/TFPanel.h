// The transfer-function editor in the main window's "Transfer Function" box: a 350 x 150
// function area over a 350 x 10 colour bar (panel pixels, origin top left; the bar at y 160).
// Until a dataset is shown both are plain white and the main window keeps the panel disabled.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <cstdint>

namespace Orv {

class FlowData;
class GLCanvas;
class TransferFunction;

class TFPanel : public wxPanel {
public:
    static constexpr int areaWidth = 350;
    static constexpr int areaHeight = 150;
    static constexpr int colorBarHeight = 10;
    static constexpr int colorBarY = 160;

    // The main window is the parent.
    explicit TFPanel(wxWindow* parent);

    GLCanvas* canvas = nullptr;  // refreshed after each panel paint; set by the main window
    FlowData* flowData = nullptr;  // the dataset shown, not owned; null before the first load
    wxBitmap background;  // areaWidth x areaHeight, white, never drawn on
    wxBitmap colorBar;    // areaWidth x colorBarHeight
    TransferFunction* transferFunction = nullptr;  // the selected channel's, not owned
    int32_t dragIndex = -1;  // point being dragged, -1 for none
    int32_t menuIndex = -1;  // point the context menu acts on, -1 for none
    int32_t channelIndex = 0;  // 0 velocity, k >= 1 scalar channel k

private:
    void OnPaint(wxPaintEvent& event);
};

}  // namespace Orv
