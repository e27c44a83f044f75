// The user's seeded streamlines of one dataset: the lines in the order they were made, their
// strip texture and the settings applied to lines added next. The window's list box only shows
// them ("customLine" per line); the lines and the buffer they are drawn from belong here and
// are freed here (with the context they were made in current). Every line's strip, in the
// order the lines were made, goes into one buffer that is built again only when the lines
// change, and is drawn in one call.
#pragma once

#include "render/StripBuffer.h"
#include "scene/CustomStreamline.h"

#include <array>
#include <memory>
#include <vector>

namespace Orv {

class StreamlineSet;
struct Texture2D;

class CustomStreamlines {
public:
    // Loads the strip texture (repeating, linear); needs a current GL context. A texture that
    // cannot be read leaves textureLoaded false for the caller to report.
    explicit CustomStreamlines(StreamlineSet* streamlines);
    // Frees the texture and every line.
    ~CustomStreamlines();
    CustomStreamlines(const CustomStreamlines&) = delete;
    CustomStreamlines& operator=(const CustomStreamlines&) = delete;

    // Traces a line from seed (raster units) with the settings for lines added next, appends
    // it and returns its index.
    int addStreamline(const Point3& seed);
    // Traces a line from seed with the look given (width as the `width` setting) and appends it.
    void addStreamline(const Point3& seed, const std::array<float, 3>& lineColor,
                       float lineOpacity, float lineWidth);
    // Removes the lines at the given indices (any order; indices past the end are ignored).
    void remove(std::vector<int> indices);
    void clear()
    {
        lines.clear();
        ++changes;
    }
    // Traces every line again from its seed, with the look it was made with and the set's
    // current step size and method (the dataset's velocity was replaced).
    void retraceAll();
    // Draws every line in the canvas world (raster row 0 along the top edge), rebuilding the
    // buffer first when the lines changed.
    void renderCustomLines() const;
    // Line `index`, or null past the end.
    CustomStreamline* line(unsigned index) const;

    std::vector<std::unique_ptr<CustomStreamline>> lines;  // in the order they were made
    StreamlineSet* streamlines;  // not owned: dataset, step size and method of new lines
    Texture2D* texture;          // owned
    bool textureLoaded = false;  // the strip texture was read; without it no line is drawn
    bool active = false;         // drawn by the canvas; the custom page's "Enable" box
    // Applied to lines added next; a line keeps the values it was made with.
    float opacity = 1.0f;
    float width = 3.0f;  // the line's half-width setting is this + 1.5
    std::array<float, 3> color = {1.0f, 1.0f, 1.0f};
    // Counts every change of `lines` made through the functions above; code that changes the
    // vector or a line's look otherwise counts it up too, so the buffer is built again.
    unsigned long changes = 0;
    // The strips as last built, and the count of changes they were built at.
    mutable StripBuffer strips;
    mutable unsigned long stripsBuiltAt = 0;
    mutable bool stripsBuilt = false;
};

}  // namespace Orv
