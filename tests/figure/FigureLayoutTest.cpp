// Layout of a figure: the domain keeps its aspect ratio and gets what the annotations leave,
// no annotation covers it, everything stays in the image, and a larger image is the same
// figure scaled.
#include "figure/FigureLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Orv::FigureLayout;
using Orv::FigureLayoutInput;
using Orv::PixelRect;

// Which annotations are on for one case; the name is the first part of the generated test name.
struct Parts {
    const char* name;
    bool title, legend, noData, axes, axisTitles, arrowKey;
};

// The first tuple index picks a row here. The scale test uses row 0 as the all-on figure, so that
// row must stay first.
const Parts partSets[] = {
    {"All", true, true, true, true, true, true},
    {"LegendOnly", false, true, false, false, false, false},
    {"AxesOnly", false, false, false, true, false, false},
    {"TitleOnly", true, false, false, false, false, false},
    {"ArrowKeyOnly", false, false, false, false, false, true},
    {"LegendAndAxes", false, true, true, true, true, false},
};

struct Size {
    int width, height;
};
// 2048 x 1442 is exactly twice 1024 x 721, the pair the scale test compares. 300 x 800 and 4000 x
// 500 push the layout to tall and wide extremes.
const Size sizes[] = {{1024, 721}, {2048, 1442}, {640, 480}, {1920, 1080}, {300, 800}, {4000, 500}};
// Domain width over height, as the aspect check in the test uses: height ≈ width / aspect.
const double aspects[] = {0.5, 1.0, 2.0, 4.7};

// Unlike the other label widths this one is not scaled. The slack in the fill check adds half of
// it.
constexpr double xLabelWidth = 45.0;

// Legend and y label widths grow with figureScale, so a larger image asks for proportionally wider
// labels. One flag sets both axis titles.
FigureLayoutInput inputFor(const Parts& p, Size size, double aspect)
{
    FigureLayoutInput in;
    in.width = size.width;
    in.height = size.height;
    in.domainAspect = aspect;
    in.title = p.title;
    in.legend = p.legend;
    in.noDataSwatch = p.noData;
    in.axes = p.axes;
    in.xAxisTitle = in.yAxisTitle = p.axisTitles;
    in.arrowKey = p.arrowKey;
    in.legendLabelWidth = 40.0 * Orv::figureScale(size.width, size.height);
    in.xLabelWidth = xLabelWidth;
    in.yLabelWidth = 35.0 * Orv::figureScale(size.width, size.height);
    return in;
}

// Bounding box of the non-empty rectangles. Empty ones are skipped so parts that are off do not
// pull the box toward the origin; if all are empty the result is a default PixelRect. Example:
// {0,0,10,10} and {20,5,5,10} unite to x 0, y 0, width 25, height 15.
PixelRect unite(const std::vector<PixelRect>& rects)
{
    PixelRect all;
    bool first = true;
    for (const PixelRect& r : rects) {
        if (r.empty())
            continue;
        if (first) {
            all = r;
            first = false;
            continue;
        }
        const int right = std::max(all.right(), r.right());
        const int bottom = std::max(all.bottom(), r.bottom());
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        all.width = right - all.x;
        all.height = bottom - all.y;
    }
    return all;
}

using LayoutCase = std::tuple<int, int, int>;  // parts, size, aspect (indices)

class FigureLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FigureLayoutTest, DomainKeepsItsAspectAndNothingCoversIt)
{
    const Parts& parts = partSets[std::get<0>(GetParam())];
    const Size size = sizes[std::get<1>(GetParam())];
    const double aspect = aspects[std::get<2>(GetParam())];
    const FigureLayout layout = Orv::layoutFigure(inputFor(parts, size, aspect));
    const PixelRect& d = layout.domain;

    // The aspect test below allows half a pixel: one side matches the room and the other is
    // rounded.
    ASSERT_FALSE(d.empty());
    EXPECT_TRUE(layout.image.contains(d));
    // Whole pixels: one side is the room's, the other the nearest pixel to the exact aspect.
    EXPECT_TRUE(std::fabs(d.height - d.width / aspect) <= 0.5 ||
                std::fabs(d.width - d.height * aspect) <= 0.5)
        << d.width << " x " << d.height;

    // Each rectangle is paired with whether its part is on. A part that is off must give an empty
    // rectangle; a part that is on must be non-empty, clear of the domain and inside the image.
    const std::vector<std::pair<const char*, std::pair<bool, PixelRect>>> annotations = {
        {"title", {parts.title, layout.title}},
        {"legendBar", {parts.legend, layout.legendBar}},
        {"legendLabels", {parts.legend, layout.legendLabels}},
        {"legendTitle", {parts.legend, layout.legendTitle}},
        {"noDataSwatch", {parts.noData, layout.noDataSwatch}},
        {"noDataLabel", {parts.noData, layout.noDataLabel}},
        {"arrowKey", {parts.arrowKey, layout.arrowKey}},
        {"bottomAxis", {parts.axes, layout.bottomAxis}},
        {"leftAxis", {parts.axes, layout.leftAxis}},
    };
    for (const auto& [name, shownAndRect] : annotations) {
        const auto& [shown, r] = shownAndRect;
        if (!shown) {
            EXPECT_TRUE(r.empty()) << name;
            continue;
        }
        EXPECT_FALSE(r.empty()) << name;
        EXPECT_FALSE(r.overlaps(d)) << name;
        EXPECT_TRUE(layout.image.contains(r)) << name;
    }
    // These pairs are checked for every part set, so with some parts off they also compare empty
    // rectangles.
    EXPECT_FALSE(layout.legendBar.overlaps(layout.arrowKey));
    EXPECT_FALSE(layout.noDataSwatch.overlaps(layout.arrowKey));
    EXPECT_FALSE(layout.legendBar.overlaps(layout.noDataSwatch));
    if (parts.legend) {
        // The bar is at least 16 pixels wide, about 0.6 of the domain's height, and lies right of
        // the domain.
        EXPECT_GE(layout.legendBar.width, 16);
        EXPECT_NEAR(layout.legendBar.height, 0.6 * d.height, 1.0);
        EXPECT_GE(layout.legendBar.x, d.right());
    }
    if (parts.title) {
        EXPECT_LE(layout.title.bottom(), d.y);
    }

    // As large as the annotations allow: the parts beside the domain fill the image's width,
    // or those above and below it its height, up to the outer margins (and half a label line
    // above a domain without a title).
    const double margin = 8.0 * layout.scale;
    // The last x label is centred on the domain's right edge: half of it is room on the right.
    const double halfXLabel = parts.axes && !parts.legend && !parts.arrowKey ? xLabelWidth / 2.0 : 0.0;
    // The room the fill check forgives: both outer margins, a label line of 1.3 font sizes, 2
    // pixels of rounding and half an x label. At scale 1 the margins alone are 16 pixels.
    const double slack = 2.0 * margin + 1.3 * layout.labelFontSize + 2.0 + halfXLabel;
    // Either the row across (domain, left axis and the legend column) nearly fills the width, or
    // the column down (title, domain, bottom axis) nearly fills the height. Whichever limits the
    // domain must be nearly full.
    const PixelRect across = unite({d, layout.leftAxis, layout.legendBar, layout.legendLabels,
                                    layout.legendTitle, layout.arrowKey, layout.noDataLabel});
    const PixelRect down = unite({d, layout.title, layout.bottomAxis});
    EXPECT_TRUE(across.width >= size.width - slack || down.height >= size.height - slack)
        << "domain " << d.x << "," << d.y << " " << d.width << " x " << d.height;
}

// 6 part sets × 6 sizes × 4 aspects give 144 cases. The name splits the aspect at its point:
// to_string(4.7) is "4.700000", giving "Aspect4_7".
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureLayoutTest,
    ::testing::Combine(::testing::Range(0, 6), ::testing::Range(0, 6), ::testing::Range(0, 4)),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        const Size size = sizes[std::get<1>(info.param)];
        const std::string aspect = std::to_string(aspects[std::get<2>(info.param)]);
        return std::string(partSets[std::get<0>(info.param)].name) + "_" +
               std::to_string(size.width) + "x" + std::to_string(size.height) + "_Aspect" +
               aspect.substr(0, aspect.find('.')) + "_" + aspect.substr(aspect.find('.') + 1, 1);
    });

// With nothing on, the domain is the whole image whatever the aspect, so the aspect is not kept
// here.
TEST(FigureLayoutOffTest, EverythingOffIsTheWholeImage)
{
    for (const Size size : sizes) {
        for (double aspect : aspects) {
            const FigureLayout layout = Orv::layoutFigure(
                inputFor({"None", false, false, false, false, false, false}, size, aspect));
            EXPECT_EQ(layout.domain, (PixelRect{0, 0, size.width, size.height}))
                << size.width << " x " << size.height << " aspect " << aspect;
            EXPECT_TRUE(layout.title.empty());
            EXPECT_TRUE(layout.legendBar.empty());
            EXPECT_TRUE(layout.bottomAxis.empty());
            EXPECT_TRUE(layout.arrowKey.empty());
        }
    }
}

// "no data" beside the swatch is never cut: however narrow the tick labels (a legend of "0"
// alone, or none), the column leaves the label the room it takes.
TEST(FigureLayoutNoDataTest, TheNoDataLabelGetsTheRoomItTakes)
{
    // The tick label width runs from a single pixel up to a normal width, with and without the
    // arrow key. The no-data label must still get at least the 41.3 scaled pixels it asks for.
    for (const Size size : sizes) {
        const double scale = Orv::figureScale(size.width, size.height);
        for (const double labelWidth : {1.0, 7.0 * scale, 40.0 * scale}) {
            for (const bool arrowKey : {false, true}) {
                FigureLayoutInput in = inputFor({"NoData", false, true, true, false, false, arrowKey},
                                                size, 2.0);
                in.legendLabelWidth = labelWidth;
                in.noDataLabelWidth = 41.3 * scale;
                const FigureLayout layout = Orv::layoutFigure(in);
                EXPECT_GE(layout.noDataLabel.width, in.noDataLabelWidth)
                    << size.width << " x " << size.height << ", labels " << labelWidth;
                EXPECT_TRUE(layout.image.contains(layout.noDataLabel));
                EXPECT_FALSE(layout.noDataLabel.overlaps(layout.domain));
            }
        }
    }
}

// Twice the pixels, the same figure: every rectangle doubles (within rounding), fonts too.
TEST(FigureLayoutScaleTest, TwiceTheSizeIsTheSameFigureAtTwiceTheResolution)
{
    // Three pixels of tolerance cover rounding at each size.
    for (double aspect : aspects) {
        const FigureLayout small = Orv::layoutFigure(inputFor(partSets[0], {1024, 721}, aspect));
        const FigureLayout large = Orv::layoutFigure(inputFor(partSets[0], {2048, 1442}, aspect));
        EXPECT_DOUBLE_EQ(large.labelFontSize, 2.0 * small.labelFontSize);
        EXPECT_DOUBLE_EQ(large.titleFontSize, 2.0 * small.titleFontSize);
        for (const auto& [a, b] : std::vector<std::pair<PixelRect, PixelRect>>{
                 {small.domain, large.domain},
                 {small.title, large.title},
                 {small.legendBar, large.legendBar},
                 {small.legendTitle, large.legendTitle},
                 {small.noDataSwatch, large.noDataSwatch},
                 {small.arrowKey, large.arrowKey},
                 {small.bottomAxis, large.bottomAxis},
                 {small.leftAxis, large.leftAxis}}) {
            EXPECT_NEAR(b.x, 2 * a.x, 3) << aspect;
            EXPECT_NEAR(b.y, 2 * a.y, 3) << aspect;
            EXPECT_NEAR(b.width, 2 * a.width, 3) << aspect;
            EXPECT_NEAR(b.height, 2 * a.height, 3) << aspect;
        }
    }
}

}  // namespace
