// The transfer-function editor in the main window's "Transfer Function" box: a 350 x 150
// function area over a 350 x 10 colour bar (panel pixels, origin top left; the bar at y 160).
// Until a dataset is shown both are plain white and the main window keeps the panel disabled.
//
// Points are drawn as 6 x 6 squares at their (x, y) and joined by lines; a left click on empty
// space adds a point in a chosen colour with opacity 1 - y / 150, a left press on a square drags
// it (the two end points only vertically), a release on a neighbour's x merges the two, and a
// right click on a square offers "&Color" and "&Delete". Every repaint rebuilds the edited
// function's colour table, uploads it and repaints the canvas, so the view follows each move.
//
// The x positions 0 … 350 are the stored units of the function; what they mean is the value
// range in force (valueRange): the gap between the area and the bar reads its minimum, middle
// and maximum under x 0, 175 and 350.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Orv {

class FlowData;
class TransferFunction;

class TFPanel : public wxPanel {
public:
    static constexpr int areaWidth = 350;
    static constexpr int areaHeight = 150;
    static constexpr int pointSize = 6;
    static constexpr int colorBarHeight = 10;
    static constexpr int colorBarY = 160;
    static constexpr int colorCommand = 6000;
    static constexpr int deleteCommand = 6001;

    // The main window is the parent.
    explicit TFPanel(wxWindow* parent);

    // Edits the function of channel index (0 the velocity, k >= 1 flowData's channels[k - 1];
    // an index beyond the dataset edits the velocity's, which the canvas then shows) and
    // repaints. The function is uploaded at once, so the canvas never draws a channel whose
    // texture holds nothing yet: needs the canvas's context current. Nothing to edit without
    // flowData.
    void selectChannel(int index);

    // Replaces the edited function's points with those of a .tf file, once the whole file has
    // proved usable; otherwise the function stays as it was. Prints "load transfer function: "
    // + path; a refusal is reported in one line "load transfer function: <path>: <reason>" on
    // standard error and through wxLogError, and returned in message. The caller refreshes.
    bool loadTransferFunction(const std::string& path, std::string& message);
    bool loadTransferFunction(const std::string& path);
    // Writes the edited function's points to a .tf file (through a temporary file renamed over
    // it). Prints "save transfer function: " + path; a failure is reported like a refused load
    // ("save transfer function: <path>: <reason>") and leaves an existing file as it was.
    bool saveTransferFunction(const std::string& path, std::string& message);
    bool saveTransferFunction(const std::string& path);

    // How the panel asks for a colour: the dialog opens at the colour passed in (the point's
    // colour, or for a new point the map's colour at its x); true and the chosen colour on OK.
    // The main window routes it to its own dialog seam; by default a colour dialog opens over
    // the panel.
    std::function<bool(wxColour&)> chooseColour;
    // How the point menu is shown at a panel position; by default a popup menu, whose command
    // comes back to this panel as a menu event.
    std::function<void(wxMenu&, const wxPoint&)> showMenu;
    // The values x 0 and x 350 stand for (the colour map's range in force; none when it has no
    // value); the main window asks its scene. Read on every paint with a dataset.
    std::function<std::optional<std::pair<double, double>>()> valueRange;

    // The axis labels for the range in force: minimum, middle, maximum, "%.4g"; "no data" in
    // the middle for a range without a value. Empty without a dataset.
    std::array<wxString, 3> axisLabels() const;

    wxWindow* canvas = nullptr;   // refreshed after each panel paint; set by the main window
    FlowData* flowData = nullptr; // the dataset shown, not owned; null before the first load
    wxBitmap background;          // areaWidth x areaHeight, white, never drawn on
    wxBitmap colorBar; // areaWidth x colorBarHeight, redrawn on every paint with a dataset
    TransferFunction* transferFunction = nullptr; // the selected channel's, not owned
    int32_t dragIndex = -1;                       // point being dragged, -1 for none
    int32_t menuIndex = -1;                       // point the context menu acts on, -1 for none
    int32_t channelIndex = 0;                     // 0 velocity, k >= 1 scalar channel k

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnColor(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    // Ends a drag: merges the dragged point with a neighbour at its x (the dragged point stays).
    void endDrag();
    // Index of the first point whose square holds (mx, my), -1 for none.
    int hitPoint(int mx, int my) const;
    void drawColorBar();
    // The axis labels in the gap between the function area and the colour bar.
    void drawAxisLabels(wxDC& dc) const;
    // Logs and prints a failed load or save, and hands the line back.
    static std::string report(const std::string& line);
};

// The 8-bit colour nearest to an RGB triple in 0 … 1 (clamped; a NaN counts as 0), so that a
// colour chosen in a dialog and stored as byte / 255 opens the next dialog as the same colour.
wxColour nearestColour(float r, float g, float b);

} // namespace Orv
