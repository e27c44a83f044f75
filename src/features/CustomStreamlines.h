// The user's seeded streamlines of one dataset: their strip texture, the settings applied to
// lines added next, and the link to the list box of the "Custom Streamline" page, whose
// entries ("customLine") carry the lines. Entry i of the list box is drawn with its line.
//
// Each entry owns its line through a wx client object, so deleting the entry or clearing the
// list box frees the line and its display list at once (with the canvas's context current).
#pragma once

#include "features/CustomStreamline.h"

#include <array>
#include <vector>

class wxListBox;

namespace Orv {

class StreamlineSet;
struct Texture2D;

class CustomStreamlines {
public:
    // Loads the strip texture (repeating, linear); needs a current GL context. A texture that
    // cannot be read leaves textureLoaded false for the caller to report.
    explicit CustomStreamlines(StreamlineSet* streamlines);
    // Frees the texture and clears the list box, and with it every line.
    ~CustomStreamlines();
    CustomStreamlines(const CustomStreamlines&) = delete;
    CustomStreamlines& operator=(const CustomStreamlines&) = delete;

    // Traces a line from seed (raster units), appends "customLine" to the list box with the
    // line attached and returns the entry's index; −1 and nothing done without a list box.
    int addStreamline(const Point3& seed);
    // A line traced from seed (raster units) with the settings for lines added next, its
    // display list built; the caller owns it. addStreamline lists such a line.
    CustomStreamline* makeLine(const Point3& seed) const;
    // Traces the line of every list entry again from its seed, with the look it was made with
    // and the set's current step size and method (the dataset's velocity was replaced).
    void retraceAll();
    // Draws the line of every list entry in the canvas world (raster row 0 along the top edge).
    void renderCustomLines();
    // Draws the given lines instead, as renderCustomLines draws the listed ones (a picture made
    // without the window has no list box).
    void renderCustomLines(const std::vector<const CustomStreamline*>& lines) const;
    // The line of list entry `index`, or null when the entry carries none.
    CustomStreamline* line(unsigned index) const;

    StreamlineSet* streamlines;  // not owned: dataset, step size and method of new lines
    Texture2D* texture;          // owned
    bool textureLoaded = false;  // the strip texture was read; without it no line is drawn
    bool active = false;         // drawn by the canvas; the custom page's "Enable" box
    // Applied to lines added next; a line keeps the values it was made with.
    float opacity = 1.0f;
    float width = 3.0f;  // the line's half-width setting is this + 1.5
    std::array<float, 3> color = {1.0f, 1.0f, 1.0f};
    wxListBox* listBox = nullptr;  // not owned; set by the main window after each load
};

}  // namespace Orv
