// Where the parts of a figure go in an image of a given size: the domain (the picture of the
// data), the title above it, the colour legend and the arrow key in a column to its right, and
// the axes' ticks and labels along its bottom and left edges.
//
// Every size derives from one scale factor, min(width / 1024, height / 721) but at least 0.75,
// so that labels stay legible in a small window: a 2048 × 1442 export is laid out as a
// 1024 × 721 one at twice the resolution, fonts included. The domain
// is as large as the room the annotations leave, keeps its aspect ratio and is centred in that
// room; the legend column follows its right edge, so a tall domain keeps its legend beside it.
// No annotation rectangle overlaps the domain (they may touch it).
//
// With every annotation off the domain is the whole image, as the window and the export draw
// the picture now: their own aspect-fit and centring then apply inside it, unchanged.
//
// All rectangles are in whole device pixels, origin at the top left, y down; a part that is
// off has an empty rectangle.
#pragma once

namespace Orv {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Whether the two share area (touching edges do not).
    bool overlaps(const PixelRect& other) const
    {
        return !empty() && !other.empty() && x < other.right() && other.x < right() &&
               y < other.bottom() && other.y < bottom();
    }
    bool contains(const PixelRect& other) const
    {
        return other.x >= x && other.y >= y && other.right() <= right() &&
               other.bottom() <= bottom();
    }
    bool operator==(const PixelRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// What the layout needs to know: the image, the domain's shape, the parts that are on and the
// room their labels take (measured by the painter with the fonts below; 0 asks for a guess of
// eight characters).
struct FigureLayoutInput {
    int width = 0;   // image, pixels
    int height = 0;  // image, pixels
    double domainAspect = 1.0;  // domain width / height
    bool title = false;
    bool legend = false;
    bool noDataSwatch = false;  // below the legend's bar; only with the legend
    bool axes = false;
    bool xAxisTitle = false;  // a title line under the x labels ("x (km)")
    bool yAxisTitle = false;  // a rotated title line left of the y labels
    bool arrowKey = false;
    double legendLabelWidth = 0.0;  // widest legend tick label, pixels
    double noDataLabelWidth = 0.0;  // "no data" beside the swatch, pixels (0: a guess)
    double yLabelWidth = 0.0;       // widest y tick label, pixels
    double xLabelWidth = 0.0;       // widest x tick label, pixels
};

struct FigureLayout {
    PixelRect image;
    PixelRect domain;
    PixelRect title;        // the title line just above the domain, centred, cut to this width
    PixelRect legendBar;    // the colour bar itself (frame drawn on its edge)
    PixelRect legendLabels; // tick marks and labels right of the bar
    PixelRect legendTitle;  // a vertical line right of the labels: "name (units)", rotated
    PixelRect noDataSwatch; // a square of the no-data colour below the bar, label to its right
    PixelRect noDataLabel;  // the column is widened so that the label fits whole
    PixelRect arrowKey;     // the reference arrow (left-aligned) with its label under it
    PixelRect bottomAxis;   // under the domain: tick marks, labels, then the x title
    PixelRect leftAxis;     // left of the domain: tick marks, labels, then the y title

    // Sizes in pixels for the painter, all proportional to the scale.
    double scale = 1.0;
    double labelFontSize = 12.0;  // ticks, legend and axis titles
    double titleFontSize = 17.0;
    double tickLength = 5.0;
    double lineWidth = 1.0;  // frames and tick marks
    double labelGap = 3.0;   // between a tick mark and its label
};

// max(0.75, min(width / 1024, height / 721)); 0 for an empty image.
double figureScale(int width, int height);

FigureLayout layoutFigure(const FigureLayoutInput& input);

}  // namespace Orv
