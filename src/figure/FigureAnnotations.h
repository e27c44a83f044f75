// What the annotation layer of a figure shows, as plain values: the caller (the window, the
// image export, orvanel-batch render, the SVG/PDF writer) fills one of these from its view
// settings, and the painter draws it. Two annotations that compare equal draw the same pixels,
// which is what AnnotationImage relies on to skip a redraw.
#pragma once

#include "figure/CoordinateLabels.h"

#include <string>
#include <vector>

namespace Orv {

// Straight (not premultiplied) colour, each component 0 … 1.
struct FigureColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    bool operator==(const FigureColour& o) const
    {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    bool operator!=(const FigureColour& o) const { return !(*this == o); }
};

struct FigureLegend {
    bool shown = false;
    // RGBA entries (4 floats each, straight alpha, 0 … 1) mapping linearly from min (entry 0)
    // to max (the last entry): entry i stands for min + i / (n − 1) · (max − min), the way the
    // channel effect reads the table. Already reversed by the caller where the view says so.
    std::vector<float> table;
    double min = 0.0;
    double max = 1.0;
    // false: the range has no value (the channel has no data at all where it is shown); the
    // bar carries "no data" instead of values, and min and max are not used.
    bool hasRange = true;
    std::string name;   // title "name (units)"; either may be empty
    std::string units;
    bool noDataSwatch = false;  // a swatch of noDataColour labelled "no data" below the bar
    FigureColour noDataColour{0.5f, 0.5f, 0.5f, 1.0f};

    bool operator==(const FigureLegend& o) const
    {
        return shown == o.shown && table == o.table && min == o.min && max == o.max &&
               hasRange == o.hasRange && name == o.name && units == o.units &&
               noDataSwatch == o.noDataSwatch && noDataColour == o.noDataColour;
    }
};

struct FigureAxes {
    bool shown = false;
    // The coordinates visible at the domain's edges: x from left to right, y from bottom to
    // top (a zoomed view passes the zoomed ranges).
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    CoordinateKind xKind = CoordinateKind::Plain;
    CoordinateKind yKind = CoordinateKind::Plain;
    // Axis titles "name (units)", drawn for plain axes that have a name or units; the degree
    // labels of longitude and latitude say enough by themselves.
    std::string xName;
    std::string xUnits;
    std::string yName;
    std::string yUnits;

    bool operator==(const FigureAxes& o) const
    {
        return shown == o.shown && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin &&
               yMax == o.yMax && xKind == o.xKind && yKind == o.yKind && xName == o.xName &&
               xUnits == o.xUnits && yName == o.yName && yUnits == o.yUnits;
    }
};

struct FigureArrowKey {
    bool shown = false;
    // The reference arrow: `value` in `units` drawn `length` pixels long (see
    // niceArrowReference for choosing both so the arrow fits the key's rectangle).
    double value = 1.0;
    std::string units;
    double length = 40.0;  // pixels
    FigureColour colour{0.0f, 0.0f, 0.0f, 1.0f};

    bool operator==(const FigureArrowKey& o) const
    {
        return shown == o.shown && value == o.value && units == o.units && length == o.length &&
               colour == o.colour;
    }
};

struct FigureAnnotations {
    std::string title;  // none when empty
    double domainAspect = 1.0;  // width / height of the domain as drawn
    FigureLegend legend;
    FigureAxes axes;
    FigureArrowKey arrowKey;
    // Text, frames and tick marks.
    FigureColour foreground{0.0f, 0.0f, 0.0f, 1.0f};
    // Painted everywhere outside the domain when any annotation is on; the domain itself stays
    // transparent for the picture under it.
    FigureColour background{1.0f, 1.0f, 1.0f, 1.0f};

    bool anyShown() const
    {
        return !title.empty() || legend.shown || axes.shown || arrowKey.shown;
    }
    bool operator==(const FigureAnnotations& o) const
    {
        return title == o.title && domainAspect == o.domainAspect && legend == o.legend &&
               axes == o.axes && arrowKey == o.arrowKey && foreground == o.foreground &&
               background == o.background;
    }
    bool operator!=(const FigureAnnotations& o) const { return !(*this == o); }
};

// The magnitude a reference arrow shows: the largest 1, 2 or 5 × 10^k not above maxMagnitude,
// nor above maxLength / pixelsPerUnit when the arrow must fit in maxLength pixels (0: no
// limit). 0 for a maximum that is not positive and finite.
double niceArrowReference(double maxMagnitude, double pixelsPerUnit = 0.0, double maxLength = 0.0);

}  // namespace Orv
