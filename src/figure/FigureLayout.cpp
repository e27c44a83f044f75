#include "figure/FigureLayout.h"

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

int px(double value)
{
    return static_cast<int>(std::lround(value));
}

PixelRect rect(double x, double y, double width, double height)
{
    const int left = px(x);
    const int top = px(y);
    return {left, top, std::max(0, px(x + width) - left), std::max(0, px(y + height) - top)};
}

}  // namespace

double figureScale(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0.0;
    // Text below 9 pixels (labels at a scale of 0.75) is no longer read on a screen: a small
    // window or image keeps legible labels and gives the domain less room instead.
    return std::max(0.75, std::min(width / 1024.0, height / 721.0));
}

FigureLayout layoutFigure(const FigureLayoutInput& in)
{
    FigureLayout layout;
    layout.image = {0, 0, std::max(0, in.width), std::max(0, in.height)};
    const double s = figureScale(in.width, in.height);
    layout.scale = s;
    layout.labelFontSize = 12.0 * s;
    layout.titleFontSize = 17.0 * s;
    layout.tickLength = 5.0 * s;
    layout.lineWidth = std::max(0.5, 1.0 * s);
    layout.labelGap = 3.0 * s;

    const bool legend = in.legend;
    const bool anything = in.title || legend || in.axes || in.arrowKey;
    if (!anything || s <= 0.0) {
        layout.domain = layout.image;
        return layout;
    }

    const double margin = 8.0 * s;
    const double line = 1.3 * layout.labelFontSize;  // one line of label text
    const double guess = 8.0 * 0.62 * layout.labelFontSize;  // eight DejaVu Sans digits
    const double legendLabelWidth = in.legendLabelWidth > 0.0 ? in.legendLabelWidth : guess;
    const double yLabelWidth = in.yLabelWidth > 0.0 ? in.yLabelWidth : guess;
    const double xLabelWidth = in.xLabelWidth > 0.0 ? in.xLabelWidth : guess;

    // Room taken on each side of the domain.
    const double titleHeight = 1.5 * layout.titleFontSize;
    const double top = in.title ? margin + titleHeight + margin : margin + line / 2.0;
    const double bottomAxisHeight =
        in.axes ? layout.tickLength + layout.labelGap + line +
                      (in.xAxisTitle ? layout.labelGap + line : 0.0)
                : 0.0;
    const double bottom = bottomAxisHeight + margin;
    const double leftAxisWidth =
        in.axes ? layout.tickLength + layout.labelGap + yLabelWidth +
                      (in.yAxisTitle ? 2.0 * layout.labelGap + line : 0.0)
                : 0.0;
    const double left = leftAxisWidth + margin;

    const double gap = 12.0 * s;  // between the domain and the legend column
    const double barWidth = std::max(16.0, 18.0 * s);
    const double legendLabelsWidth = layout.tickLength + layout.labelGap + legendLabelWidth;
    const double swatchSize = 14.0 * s;
    // "no data" in seven DejaVu Sans letters, unless measured; a pixel more than it takes,
    // which the rounding of the label's rectangle to whole pixels may take back.
    const double noDataLabelWidth =
        (in.noDataLabelWidth > 0.0 ? in.noDataLabelWidth : 7.0 * 0.62 * layout.labelFontSize) + 1.0;
    const double swatchRowWidth =
        in.noDataSwatch ? swatchSize + 2.0 * layout.labelGap + noDataLabelWidth : 0.0;
    const double legendWidth = std::max(barWidth + legendLabelsWidth + 2.0 * layout.labelGap + line,
                                        swatchRowWidth);
    const double arrowKeyWidth = 100.0 * s;
    const double columnWidth = std::max(legend ? legendWidth : 0.0, in.arrowKey ? arrowKeyWidth : 0.0);
    double right = margin;
    if (columnWidth > 0.0)
        right += gap + columnWidth;
    else if (in.axes)
        right += xLabelWidth / 2.0;  // the last x label is centred on the domain's right edge

    // The domain: the largest rectangle of its aspect ratio in the room left, centred there.
    const double roomWidth = std::max(0.0, in.width - left - right);
    const double roomHeight = std::max(0.0, in.height - top - bottom);
    const double aspect = in.domainAspect > 0.0 && std::isfinite(in.domainAspect) ? in.domainAspect : 1.0;
    int domainWidth = 0;
    int domainHeight = 0;
    // The full side is the one that limits; the other is rounded to the nearest whole pixel.
    if (roomWidth >= 1.0 && roomHeight >= 1.0) {
        if (roomWidth / roomHeight > aspect) {
            domainHeight = static_cast<int>(std::floor(roomHeight));
            domainWidth = std::min(static_cast<int>(std::floor(roomWidth)), px(domainHeight * aspect));
        } else {
            domainWidth = static_cast<int>(std::floor(roomWidth));
            domainHeight = std::min(static_cast<int>(std::floor(roomHeight)), px(domainWidth / aspect));
        }
    }
    layout.domain = {px(left + (roomWidth - domainWidth) / 2.0),
                     px(top + (roomHeight - domainHeight) / 2.0), domainWidth, domainHeight};
    const PixelRect& d = layout.domain;

    // The title sits just above the domain, not at the top of a tall image.
    if (in.title)
        layout.title = rect(margin, d.y - margin / 2.0 - titleHeight, in.width - 2.0 * margin,
                            titleHeight);
    if (in.axes) {
        layout.bottomAxis = rect(d.x, d.bottom(), d.width, bottomAxisHeight);
        layout.leftAxis = rect(d.x - leftAxisWidth, d.y, leftAxisWidth, d.height);
    }

    // The legend column: bar, no-data swatch, arrow key, stacked from the domain's top and
    // moved up as far as the image allows when the stack would run out at the bottom.
    const double columnX = d.right() + gap;
    double y = d.y;
    const double barHeight = legend ? 0.6 * d.height : 0.0;
    const double swatchTop = y + barHeight + 10.0 * s;
    const double arrowTop = legend ? (in.noDataSwatch ? swatchTop + swatchSize : y + barHeight) +
                                         line + 8.0 * s
                                   : y;
    const double arrowKeyHeight = 16.0 * s + layout.labelGap + line;
    const double stackBottom = in.arrowKey ? arrowTop + arrowKeyHeight
                                           : (in.noDataSwatch ? swatchTop + swatchSize : y + barHeight);
    const double shift = std::clamp(stackBottom - (in.height - margin), 0.0, std::max(0.0, y - margin));
    y -= shift;
    if (legend) {
        layout.legendBar = rect(columnX, y, barWidth, barHeight);
        layout.legendLabels =
            rect(columnX + barWidth, y - line / 2.0, legendLabelsWidth, barHeight + line);
        layout.legendTitle = rect(columnX + barWidth + legendLabelsWidth + 2.0 * layout.labelGap,
                                  y, line, barHeight);
        if (in.noDataSwatch) {
            layout.noDataSwatch = rect(columnX, swatchTop - shift, swatchSize, swatchSize);
            layout.noDataLabel = rect(columnX + swatchSize + 2.0 * layout.labelGap,
                                      swatchTop - shift + swatchSize / 2.0 - line / 2.0,
                                      columnWidth - swatchSize - 2.0 * layout.labelGap, line);
        }
    }
    if (in.arrowKey)
        layout.arrowKey = rect(columnX, arrowTop - shift, columnWidth, arrowKeyHeight);
    return layout;
}

}  // namespace Orv
