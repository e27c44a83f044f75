// The annotation picture read back pixel by pixel: the legend's bar follows the colour table,
// a long title is cut inside its line, the domain stays transparent, and the picture is kept
// until the annotations or the size change.
#include "FigureFixture.h"

#include "figure/AnnotationImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Orv::AnnotationImage;
using Orv::FigureAnnotations;
using Orv::PixelRect;
using Orv::Testing::pixelAt;
using Orv::Testing::worldMapAnnotations;

// Down the bar's middle column, each pixel is the table's colour at the value that pixel row
// stands for (the bottom edge is the minimum, the top edge the maximum).
TEST(AnnotationImageTest, LegendBarFollowsTheColourTable)
{
    for (int entries : {2, 4096}) {
        FigureAnnotations a = worldMapAnnotations();
        a.legend.table = Orv::Testing::redToBlueTable(entries);
        AnnotationImage image;
        image.update(a, 1024, 721);
        const PixelRect& bar = image.layout().legendBar;
        ASSERT_GT(bar.height, 100);
        const int x = bar.x + bar.width / 2;
        // The frame's line covers the outermost pixel rows.
        for (int y = bar.y + 2; y < bar.bottom() - 2; ++y) {
            const double t = (bar.bottom() - (y + 0.5)) / bar.height;
            const std::uint8_t* p = pixelAt(image.rgba(), image.width(), x, y);
            EXPECT_NEAR(p[0], 255.0 * (1.0 - t), 2.0) << entries << " entries, row " << y;
            EXPECT_EQ(p[1], 0) << entries << " entries, row " << y;
            EXPECT_NEAR(p[2], 255.0 * t, 2.0) << entries << " entries, row " << y;
            EXPECT_EQ(p[3], 255) << entries << " entries, row " << y;
        }
    }
}

// A table that fades to transparent shows the checkerboard behind it, not a colour.
TEST(AnnotationImageTest, TransparentEntriesShowTheCheckerboard)
{
    FigureAnnotations a = worldMapAnnotations();
    a.legend.table = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    AnnotationImage image;
    image.update(a, 1024, 721);
    const PixelRect& bar = image.layout().legendBar;
    bool light = false;
    bool grey = false;
    for (int y = bar.y + 2; y < bar.bottom() - 2; ++y) {
        for (int x = bar.x + 2; x < bar.right() - 2; ++x) {
            const std::uint8_t* p = pixelAt(image.rgba(), image.width(), x, y);
            EXPECT_EQ(p[0], p[2]) << x << "," << y;  // no red cast
            light = light || p[0] == 255;
            grey = grey || p[0] == 204;
        }
    }
    EXPECT_TRUE(light);
    EXPECT_TRUE(grey);
}

TEST(AnnotationImageTest, DomainIsTransparentAndTheMarginsArePainted)
{
    const FigureAnnotations a = worldMapAnnotations();
    AnnotationImage image;
    image.update(a, 800, 600);
    ASSERT_EQ(image.rgba().size(), 800u * 600u * 4u);
    const PixelRect& d = image.layout().domain;
    // Inside the frame line, every pixel is transparent.
    for (int y = d.y + 2; y < d.bottom() - 2; y += 3) {
        for (int x = d.x + 2; x < d.right() - 2; x += 3)
            ASSERT_EQ(pixelAt(image.rgba(), 800, x, y)[3], 0) << x << "," << y;
    }
    const std::uint8_t* corner = pixelAt(image.rgba(), 800, 1, 1);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[3], 255);
}

TEST(AnnotationImageTest, NothingOnIsAnEmptyLayer)
{
    AnnotationImage image;
    image.update(FigureAnnotations{}, 320, 200);
    EXPECT_EQ(image.layout().domain, (PixelRect{0, 0, 320, 200}));
    EXPECT_TRUE(std::all_of(image.rgba().begin(), image.rgba().end(),
                            [](std::uint8_t byte) { return byte == 0; }));
}

// A title far too long for the image is cut with an ellipsis: its ink runs across most of the
// title line and never leaves it.
TEST(AnnotationImageTest, LongTitleIsCutInsideTheImage)
{
    FigureAnnotations a;
    a.domainAspect = 1.5;
    for (int k = 0; k < 40; ++k)
        a.title += "Sea surface temperature anomaly ";
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{400, 300}, {1024, 721}}) {
        AnnotationImage image;
        image.update(a, width, height);
        const PixelRect& title = image.layout().title;
        int left = width;
        int right = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = pixelAt(image.rgba(), width, x, y);
                if (p[3] == 0 || p[0] > 160)
                    continue;  // transparent domain or white background
                ASSERT_TRUE(x >= title.x && x < title.right() && y >= title.y && y < title.bottom())
                    << "ink at " << x << "," << y << " in " << width << " x " << height;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        EXPECT_LT(left - title.x, title.width / 20) << width;
        EXPECT_GT(right - title.x, title.width * 19 / 20) << width;
    }
}

TEST(AnnotationImageTest, RedrawsOnlyWhenTheAnnotationsOrTheSizeChange)
{
    const FigureAnnotations a = worldMapAnnotations();
    AnnotationImage image;
    EXPECT_TRUE(image.update(a, 640, 480));
    const std::vector<std::uint8_t> first = image.rgba();
    // An equal copy is the same figure: compared by value, not by address.
    const FigureAnnotations copy = a;
    EXPECT_FALSE(image.update(copy, 640, 480));
    EXPECT_TRUE(image.rgba() == first);

    FigureAnnotations otherTable = a;
    for (int i = 3500; i < 4096; ++i)
        otherTable.legend.table[4 * i + 2] = 0.0f;  // the top of the bar turns black
    EXPECT_TRUE(image.update(otherTable, 640, 480));
    EXPECT_FALSE(image.rgba() == first);

    EXPECT_TRUE(image.update(a, 640, 480));
    EXPECT_TRUE(image.rgba() == first);
    EXPECT_TRUE(image.update(a, 641, 480));
    EXPECT_EQ(image.rgba().size(), 641u * 480u * 4u);
    FigureAnnotations otherTitle = a;
    otherTitle.title += " and direction";
    EXPECT_TRUE(image.update(otherTitle, 641, 480));
}

struct ReferenceCase {
    const char* name;
    double maxMagnitude;
    double pixelsPerUnit;
    double maxLength;
    double reference;
};

void PrintTo(const ReferenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArrowReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ArrowReferenceTest, LargestRoundValueThatFits)
{
    const ReferenceCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Orv::niceArrowReference(c.maxMagnitude, c.pixelsPerUnit, c.maxLength),
                     c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Magnitudes, ArrowReferenceTest,
    ::testing::Values(ReferenceCase{"Twelve", 12.3, 0.0, 0.0, 10.0},
                      ReferenceCase{"ExactlyTen", 10.0, 0.0, 0.0, 10.0},
                      ReferenceCase{"ExactlyThousand", 1000.0, 0.0, 0.0, 1000.0},
                      ReferenceCase{"JustBelowFive", 4.99, 0.0, 0.0, 2.0},
                      ReferenceCase{"Small", 0.037, 0.0, 0.0, 0.02},
                      ReferenceCase{"Large", 7.4e5, 0.0, 0.0, 5e5},
                      ReferenceCase{"KeyTooNarrow", 40.0, 5.0, 100.0, 20.0},
                      ReferenceCase{"KeyWideEnough", 40.0, 1.0, 100.0, 20.0},
                      ReferenceCase{"Zero", 0.0, 0.0, 0.0, 0.0},
                      ReferenceCase{"NotANumber", std::nan(""), 0.0, 0.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
