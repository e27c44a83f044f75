// Drawing streamlines into an offscreen target with the canvas's world (x in [−a, a], y in
// [−1, 1]): lines land where the raster-to-world transform puts them, in the set's colour and
// opacity, and tapered ends are drawn thinner; the strips drawn in one call give the picture
// the separate smooth GL lines gave (one line strip per width entry), within antialiasing.
#include "AnalyticField.h"
#include "HeadlessGLTest.h"
#include "OutputCapture.h"

#include "features/StreamlineDrawing.h"
#include "features/StreamlineSet.h"
#include "features/StreamlineTapering.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace Orv {
namespace {

using Testing::makeAnalyticDataset;
using Testing::OffscreenTarget;

class StreamlineRenderTest : public Testing::HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        target = std::make_unique<OffscreenTarget>(512, 256);
    }
    void TearDown() override
    {
        target.reset();
        HeadlessGLTest::TearDown();
    }

    // A 512 × 256 raster drawn into 512 × 256 pixels: raster (x, y) is pixel position
    // (x, 256 − y), raster row 0 being the top edge.
    void makeField(const Testing::VelocityFunction& velocity)
    {
        data = makeAnalyticDataset(4.0f, 2.0f, velocity);
        set = std::make_unique<StreamlineSet>(data.get());
        set->color = {1.0f, 0.5f, 0.25f, 0.8f};
    }

    void place()
    {
        Testing::StreamCapture quiet(std::cout);
        set->rebuildSampleGrid();
        set->computeStreamlines();
    }

    // Renders the set over black as the canvas would and returns the pixels.
    std::vector<float> render()
    {
        target->bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double a = data->grid->extentX / data->grid->extentY;
        glOrtho(-a, a, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        set->renderStreamlines();
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        return pixels;
    }

    // The pixel that covers raster texel (x, y).
    std::array<float, 4> at(const std::vector<float>& pixels, int x, int y) const
    {
        return OffscreenTarget::pixel(pixels, target->width(), x, target->height() - 1 - y);
    }

    // Line coverage summed along a row (or a column) within [from, to]: about the number of
    // pixels the line's width covers there (the red of a fully covered pixel is 0.8).
    float widthAlongRow(const std::vector<float>& pixels, int y, int from, int to) const
    {
        float sum = 0.0f;
        for (int x = from; x <= to; ++x)
            sum += at(pixels, x, y)[0] / 0.8f;
        return sum;
    }
    float widthAlongColumn(const std::vector<float>& pixels, int x, int from, int to) const
    {
        float sum = 0.0f;
        for (int y = from; y <= to; ++y)
            sum += at(pixels, x, y)[0] / 0.8f;
        return sum;
    }

    void expectLineColour(const std::array<float, 4>& pixel) const
    {
        // Colour × opacity over black.
        EXPECT_NEAR(pixel[0], 0.8f, 0.03f);
        EXPECT_NEAR(pixel[1], 0.4f, 0.03f);
        EXPECT_NEAR(pixel[2], 0.2f, 0.03f);
    }

    std::unique_ptr<OffscreenTarget> target;  // needs the context of SetUp
    std::unique_ptr<FlowData> data;
    std::unique_ptr<StreamlineSet> set;
};

TEST_F(StreamlineRenderTest, LinesLandOnTheirRasterPositionsInTheSetsColour)
{
    // Horizontal flow: lines at y = 128 ± 12.5 k; 140.5 and 115.5 run through pixel centres.
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->lineWidth = 3.0f;
    place();
    std::vector<float> pixels = render();
    for (int x : {20, 256, 490}) {
        expectLineColour(at(pixels, x, 140));
        expectLineColour(at(pixels, x, 115));
        EXPECT_EQ(at(pixels, x, 134)[0], 0.0f);  // between lines
        EXPECT_EQ(at(pixels, x, 109)[0], 0.0f);
    }

    // Vertical flow: lines at x = 256 ± 12.5 k.
    makeField(Testing::uniformFlow(0.0f, 1.0f));
    set->lineWidth = 3.0f;
    place();
    pixels = render();
    for (int y : {20, 128, 230}) {
        expectLineColour(at(pixels, 268, y));
        expectLineColour(at(pixels, 243, y));
        EXPECT_EQ(at(pixels, 262, y)[0], 0.0f);
    }
}

TEST_F(StreamlineRenderTest, LeavesTheModelviewMatrixAndDrawsNothingForAnEmptySet)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->rebuildSampleGrid();
    Streamline* first = new Streamline({256.0f, 128.0f, 0.0f}, *set);
    Streamline* empty = new Streamline({256.5f, 129.0f, 0.0f}, *set);
    ASSERT_TRUE(empty->points.empty());
    computeTapering(*empty);
    set->lines = {empty};
    delete first;
    set->tapering = true;

    target->bind();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.25f, -0.5f, 0.0f);
    std::array<float, 16> before{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    set->renderStreamlines();
    std::array<float, 16> after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    const std::vector<float> pixels = target->readPixels();
    target->unbind();
    EXPECT_EQ(before, after);
    for (float value : pixels)
        ASSERT_EQ(value, 0.0f);
}

TEST_F(StreamlineRenderTest, StripsFollowTheTaperProfile)
{
    makeField(Testing::uniformFlow(1.0f, 0.0f));
    set->lineWidth = 8.0f;
    place();
    // The line at y = 140.5 starts at x = 0 with two points there; index i is about x + 1.
    Streamline& line = *set->lines[1];
    ASSERT_EQ(line.points[10].y, 140.5f);
    line.taperIndices = {0, 150, 300};
    line.taperWidths = {0.25f, 1.0f, 1.0f};

    set->tapering = false;
    const std::vector<float> plain = render();
    set->tapering = true;
    const std::vector<float> tapered = render();
    EXPECT_NEAR(widthAlongColumn(plain, 75, 134, 147), 8.0f, 0.5f);
    EXPECT_NEAR(widthAlongColumn(tapered, 75, 134, 147), 2.0f, 0.5f);
    EXPECT_NEAR(widthAlongColumn(tapered, 400, 134, 147), 8.0f, 0.5f);
    expectLineColour(at(tapered, 75, 140));
}

TEST_F(StreamlineRenderTest, ComputedTaperThinsTheEndBesideAnotherLine)
{
    // As in the tapering test: a line turns up at x = 411 and runs 9 cells beside a vertical
    // line at x = 420; with dtest 5 its upper end is drawn at (9 − 5) / 7.5 of the width.
    makeField([](float x, float) {
        return x <= 410.0f ? Point3{1.0f, 0.0f, 0.0f} : Point3{0.0f, 1.0f, 0.0f};
    });
    set->dtest = 5.0f;
    set->lineWidth = 8.0f;
    set->rebuildSampleGrid();
    set->lines.push_back(new Streamline({420.0f, 128.0f, 0.0f}, *set));
    set->lines.push_back(new Streamline({300.0f, 50.0f, 0.0f}, *set));
    for (Streamline* line : set->lines)
        computeTapering(*line);

    set->tapering = false;
    const std::vector<float> plain = render();
    set->tapering = true;
    const std::vector<float> tapered = render();
    const float factor = (9.0f - 5.0f) / (12.5f - 5.0f);
    EXPECT_NEAR(widthAlongRow(plain, 245, 400, 415), 8.0f, 0.5f);
    EXPECT_NEAR(widthAlongRow(tapered, 245, 400, 415), 8.0f * factor, 0.5f);
    // Away from the end, where the profile is back at 1.0, the width is full.
    EXPECT_NEAR(widthAlongColumn(tapered, 200, 40, 60), 8.0f, 0.5f);
}

// The drawing the lines had before their strips: one smooth GL line strip per taper entry with
// its own glLineWidth, through immediate mode. Kept here only as the reference.
void drawSmoothLines(const StreamlineSet& set, float pixelScale)
{
    const FlowGrid& grid = *set.flowData->grid;
    const float scale = static_cast<float>(2.0 / grid.rasterHeight);
    glPushMatrix();
    glTranslatef(-grid.extentX / grid.extentY, 1.0f, 0.0f);
    glScalef(scale, -scale, 1.0f);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Streamline* line : set.lines) {
        if (!set.tapering) {
            glLineWidth(set.lineWidth * pixelScale);
            glColor4fv(set.color.data());
            glBegin(GL_LINE_STRIP);
            for (const Point3& point : line->points)
                glVertex3f(point.x, point.y, 0.0f);
            glEnd();
            continue;
        }
        std::size_t j = 0;
        bool started = false;
        int32_t i = 0;
        for (const Point3& point : line->points) {
            if (j < line->taperIndices.size() && line->taperIndices[j] == i) {
                if (started) {
                    glVertex3f(point.x, point.y, 0.0f);
                    glEnd();
                }
                glLineWidth(line->taperWidths[j] * set.lineWidth * pixelScale);
                glColor4fv(set.color.data());
                glBegin(GL_LINE_STRIP);
                ++j;
                started = true;
            }
            if (started)
                glVertex3f(point.x, point.y, 0.0f);
            ++i;
        }
        if (started)
            glEnd();
    }
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glPopMatrix();
}

struct PictureCase {
    const char* name;
    Testing::VelocityFunction velocity;
    float lineWidth;
    bool tapering;
    float pixelScale;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class StreamlinePictureTest : public StreamlineRenderTest,
                              public ::testing::WithParamInterface<PictureCase> {};

// Whole placements on analytic fields, drawn both ways into 512 × 256 pixels over black in an
// opaque colour. Line pixels are those with red over 0.25 (a quarter covered). The two agree
// when the line pixels overlap to an intersection-over-union of at least 0.94 and pixels that
// both draw fully covered (red over 0.95) have the line's colour in both within 0.06.
//
// The total coverage (red summed over the picture, the ink) is 0 to 25 % higher with the
// strips, never lower: the smooth lines fade every segment out over its last half pixel and the
// next one in over its first, and the two blended leave seams of 0.75 to 0.95 coverage across
// the line at its points, which come about one a pixel on a streamline; the strips join their
// segments without a seam. Measured: IoU 0.95 to 0.998, ink 1.08 to 1.18 times.
TEST_P(StreamlinePictureTest, StripsGiveTheSmoothLinesPicture)
{
    const PictureCase& c = GetParam();
    makeField(c.velocity);
    set->color = {1.0f, 0.75f, 0.5f, 1.0f};
    set->lineWidth = c.lineWidth;
    set->tapering = c.tapering;
    place();
    const auto draw = [&](const std::function<void()>& how) {
        target->bind();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -1.0, 1.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        how();
        std::vector<float> pixels = target->readPixels();
        target->unbind();
        return pixels;
    };
    const std::vector<float> strips = draw([&] { set->renderStreamlines(c.pixelScale); });
    const std::vector<float> lines = draw([&] { drawSmoothLines(*set, c.pixelScale); });
    int both = 0;
    int either = 0;
    double inkStrips = 0.0;
    double inkLines = 0.0;
    int full = 0;
    float fullDifference = 0.0f;
    for (std::size_t k = 0; k < strips.size(); k += 4) {
        const bool inStrips = strips[k] > 0.25f;
        const bool inLines = lines[k] > 0.25f;
        both += inStrips && inLines ? 1 : 0;
        either += inStrips || inLines ? 1 : 0;
        inkStrips += strips[k];
        inkLines += lines[k];
        if (strips[k] > 0.95f && lines[k] > 0.95f) {
            ++full;
            for (std::size_t i = 0; i < 3; ++i)
                fullDifference = std::max(fullDifference, std::fabs(strips[k + i] - lines[k + i]));
        }
    }
    const double overlap = static_cast<double>(both) / either;
    std::cout << c.name << ": line pixels " << either << ", IoU " << overlap << ", ink "
              << inkStrips << " / " << inkLines << ", fully covered " << full
              << " (largest difference " << fullDifference << ")\n";
    ASSERT_GT(either, 2000) << "lines drawn";
    EXPECT_GE(overlap, 0.94);
    EXPECT_GE(inkStrips / inkLines, 1.0);
    EXPECT_LE(inkStrips / inkLines, 1.25);
    EXPECT_LE(fullDifference, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, StreamlinePictureTest,
    ::testing::Values(
        PictureCase{"VortexPlain", Testing::vortex(200.0f, 100.0f), 2.0f, false, 1.0f},
        PictureCase{"VortexTapered", Testing::vortex(200.0f, 100.0f), 2.0f, true, 1.0f},
        PictureCase{"SaddleWideTapered", Testing::saddle(300.0f, 150.0f), 5.0f, true, 1.0f},
        PictureCase{"SourceThinScaled", Testing::source(230.0f, 110.0f), 2.0f, true, 0.6f},
        PictureCase{"UniformWidthTen", Testing::uniformFlow(0.6f, 0.8f), 10.0f, false, 1.0f}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// The strips are built once for a placement and drawn as they are while only width or colour
// change; a new placement or the tapering switch builds them again.
TEST_F(StreamlineRenderTest, StripsAreBuiltForNewLinesOrTaperingOnly)
{
    makeField(Testing::vortex(200.0f, 100.0f));
    place();
    const std::vector<float> before = render();
    ASSERT_NE(set->drawing, nullptr);
    const StripBuffer& built = set->drawing->strips;
    const unsigned int buffer = built.id;
    const std::size_t strips = built.counts.size();
    // Untapered, one strip per line that has a segment of some length.
    std::size_t drawable = 0;
    for (const Streamline* line : set->lines) {
        bool moves = false;
        for (std::size_t k = 1; k < line->points.size(); ++k)
            moves = moves || line->points[k].x != line->points[k - 1].x ||
                    line->points[k].y != line->points[k - 1].y;
        drawable += moves ? 1 : 0;
    }
    EXPECT_EQ(strips, drawable);
    EXPECT_GT(strips, 10u);

    set->lineWidth = 4.0f;
    set->color = {0.0f, 1.0f, 0.0f, 1.0f};
    const uint64_t version = set->drawing->linesVersion;
    const std::vector<float> wider = render();
    EXPECT_EQ(set->drawing->strips.id, buffer);
    EXPECT_EQ(set->drawing->linesVersion, version);
    float greenBefore = 0.0f;
    float greenAfter = 0.0f;
    for (std::size_t k = 1; k < before.size(); k += 4) {
        greenBefore += before[k];
        greenAfter += wider[k];
    }
    EXPECT_GT(greenAfter, 1.5f * greenBefore) << "wider and greener without a rebuild";

    set->tapering = true;
    render();
    EXPECT_GT(set->drawing->strips.counts.size(), strips) << "a strip per width entry";
    set->tapering = false;
    set->setSeparation(25.0f);
    place();
    render();
    EXPECT_LT(set->drawing->strips.counts.size(), strips) << "fewer lines at the wider spacing";
    EXPECT_EQ(set->drawing->strips.id, buffer);
}

}  // namespace
}  // namespace Orv
