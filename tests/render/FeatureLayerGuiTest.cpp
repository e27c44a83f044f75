// The canvas's feature layer in the real main window: a click in seeding mode lists one
// "customLine" on the custom page and draws its strip through the clicked point, a release on
// the domain border seeds nothing, a new dataset discards the custom lines, and deleting list
// entries frees their lines and rebuilds the buffer they are drawn from.
#include "render/OpenGL.h"

#include "../flow/FlowTestData.h"
#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <array>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// 48 × 24 points over x 0..2, y 0..1 with a steady flow to the right and slightly up.
FlowDatasetContent driftDataset()
{
    std::vector<float> xs = evenly(48, 0.0f, 2.0f / 47.0f);
    std::vector<float> ys = evenly(24, 0.0f, 1.0f / 23.0f);
    return datasetContent(xs, ys, false, 0, [](int, int, int e) {
        return e == 0 ? 1.0f : e == 1 ? 0.25f : 0.0f;
    });
}

class FeatureLayerGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("drift"), driftDataset());
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        load();
        ASSERT_NE(frame->dataset, nullptr);
    }
    void TearDown() override { destroyAndWait(frame); }

    void load()
    {
        frame->answer = files.file("drift.gri");
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
    }

    void releaseLeft(int x, int y)
    {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetEventObject(canvas);
        event.m_x = x;
        event.m_y = y;
        StreamCapture out(std::cout);
        canvas->ProcessWindowEvent(event);
    }

    // The client pixel (origin top left) that shows the domain's unit-square point (u, v).
    std::pair<int, int> clientPixel(float u, float v) const
    {
        int width = 0;
        int height = 0;
        canvas->GetClientSize(&width, &height);
        const CameraViewport& camera = *canvas->camera;
        const float a = canvas->camera->datasetAspect;
        const float wx = -a + 2.0f * a * u;
        const float wy = -1.0f + 2.0f * v;
        const int px = static_cast<int>((wx - camera.left) / (camera.right - camera.left) * width);
        const int py = static_cast<int>((camera.top - wy) / (camera.top - camera.bottom) * height);
        return {px, py};
    }

    // One frame read back from the back buffer: RGBA floats, row 0 at the bottom.
    std::vector<float> renderAndRead(int& width, int& height)
    {
        canvas->GetClientSize(&width, &height);
        canvas->makeCurrent();
        canvas->render();
        glFinish();
        std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
        return pixels;
    }

    static std::array<float, 3> clientColour(const std::vector<float>& pixels, int width,
                                             int height, int x, int y)
    {
        const size_t at = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    LogCapture log;
};

TEST_F(FeatureLayerGuiTest, SeedingClickListsOneLineDrawnThroughTheClickedPoint)
{
    // What the custom page's handlers will do: seeding on, the custom lines drawn, a colour
    // the channel picture does not have.
    canvas->navigationEnabled = false;
    canvas->scene->customStreamlines->active = true;
    canvas->scene->customStreamlines->color = {1.0f, 0.0f, 1.0f};
    const auto [x, y] = clientPixel(0.4f, 0.6f);
    releaseLeft(x, y);

    ASSERT_EQ(frame->customList->GetCount(), 1u);
    EXPECT_EQ(frame->customList->GetString(0), "customLine");
    const CustomStreamline* line = canvas->scene->customStreamlines->line(0);
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->points.size(), 100u);

    int width = 0;
    int height = 0;
    const std::vector<float> pixels = renderAndRead(width, height);
    const std::array<float, 3> colour = clientColour(pixels, width, height, x, y);
    EXPECT_GT(colour[0], 0.6f);
    EXPECT_LT(colour[1], 0.15f);
    EXPECT_GT(colour[2], 0.6f);
    // The white seeding frame runs along the domain's top edge.
    const auto [topX, topY] = clientPixel(0.5f, 1.0f);
    const std::array<float, 3> frameColour = clientColour(pixels, width, height, topX, topY);
    EXPECT_EQ(frameColour, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(FeatureLayerGuiTest, ReleasesOnTheBorderOrInNavigationModeSeedNothing)
{
    const auto [x, y] = clientPixel(0.5f, 0.5f);
    releaseLeft(x, y);
    EXPECT_EQ(frame->customList->GetCount(), 0u) << "navigation mode";

    canvas->navigationEnabled = false;
    int width = 0;
    int height = 0;
    canvas->GetClientSize(&width, &height);
    // The domain is wider than the canvas's aspect: it spans the whole width, and the left
    // client column is exactly u = 0.
    const auto border = screenToDomain(*canvas->camera, width, height, 0, y);
    ASSERT_EQ(border.first, 0.0f);
    releaseLeft(0, y);
    EXPECT_EQ(frame->customList->GetCount(), 0u) << "on the border";
    releaseLeft(x, y);
    EXPECT_EQ(frame->customList->GetCount(), 1u) << "inside";
}

TEST_F(FeatureLayerGuiTest, SecondDatasetDiscardsTheCustomLines)
{
    tick(frame->streamlinesEnableCheck, true);
    canvas->navigationEnabled = false;
    const auto [x, y] = clientPixel(0.3f, 0.3f);
    releaseLeft(x, y);
    releaseLeft(x, y);
    ASSERT_EQ(frame->customList->GetCount(), 2u);
    const StreamlineSet* firstLines = canvas->scene->streamlines;

    load();
    EXPECT_EQ(frame->customList->GetCount(), 0u);
    ASSERT_NE(canvas->scene->streamlines, nullptr);
    EXPECT_NE(canvas->scene->streamlines, firstLines);
    EXPECT_FALSE(canvas->scene->streamlines->lines.empty()) << "placed anew at once";
    EXPECT_EQ(canvas->scene->customStreamlines->streamlines, canvas->scene->streamlines);
    // The arrow grid follows the dataset's aspect, about 2 (99 or 100 columns, 50 rows).
    EXPECT_FLOAT_EQ(canvas->scene->arrowPlot->aspectRatio, 2.0f);
    EXPECT_EQ(canvas->scene->arrowPlot->arrowCount(),
              arrowSamplePositions(canvas->scene->arrowPlot->aspectRatio, 1.0f).size());
}

// Run under AddressSanitizer as well: a line freed when removed and used afterwards, or freed
// twice, fails there. The lines share one buffer, built again with the strips left after a
// removal, in the same buffer object.
TEST_F(FeatureLayerGuiTest, RemovingLinesFreesThemAndRebuildsTheirBuffer)
{
    canvas->makeCurrent();
    CustomStreamlines* custom = canvas->scene->customStreamlines;
    custom->active = true;
    for (float y : {50.0f, 100.0f, 150.0f})
        ASSERT_GE(custom->addStreamline(Point3{100.0f, y, 0.0f}), 0);
    int width = 0;
    int height = 0;
    renderAndRead(width, height);
    canvas->makeCurrent();
    const unsigned int buffer = custom->strips.id;
    ASSERT_NE(buffer, 0u);
    EXPECT_TRUE(glIsBuffer(buffer));
    EXPECT_EQ(custom->strips.counts.size(), 3u);
    const CustomStreamline* last = custom->line(2);

    custom->remove({1});
    EXPECT_EQ(custom->line(1), last) << "the lines after it move up";
    renderAndRead(width, height);
    EXPECT_EQ(custom->strips.counts.size(), 2u);
    EXPECT_EQ(custom->strips.id, buffer);

    custom->clear();
    renderAndRead(width, height);
    EXPECT_TRUE(custom->strips.counts.empty());
    canvas->makeCurrent();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FeatureLayerGuiTest, TheCanvasHasStencilBitsAndTheArrowsEndAtTheDomainBorder)
{
    canvas->makeCurrent();
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    RecordProperty("canvasStencilBits", stencilBits);
    ASSERT_GT(stencilBits, 0);

    canvas->scene->arrowPlot->enabled = true;
    canvas->scene->arrowPlot->color = {0.0f, 1.0f, 0.0f};
    int width = 0;
    int height = 0;
    const std::vector<float> pixels = renderAndRead(width, height);
    // Above the domain (a dataset twice as wide as high in a taller window) nothing is drawn,
    // though the top row of 60-pixel arrows lies only a few pixels below its edge.
    const auto [x, top] = clientPixel(0.5f, 1.0f);
    int greenInside = 0;
    for (int y = top + 1; y < top + 6; ++y)
        greenInside += clientColour(pixels, width, height, x, y)[1] > 0.5f ? 1 : 0;
    EXPECT_GT(greenInside, 0);
    for (int y = top - 30; y < top - 1; ++y) {
        for (int dx = -30; dx <= 30; ++dx)
            ASSERT_EQ(clientColour(pixels, width, height, x + dx, y)[1], 0.0f) << y;
    }
}

}  // namespace
}  // namespace Orv::Testing
