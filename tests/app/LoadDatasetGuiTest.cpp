/*
 * Drives the real main window's dataset loading the way a user would: a File menu event with a
 * preset dialog answer, capturing stdout, stderr and logged errors. After a load, tests check what
 * the window shows. Panels, the channel list and the menu state are read from its members. Pixels
 * are read back from the GL back buffer and compared with colours recomputed on the CPU, by
 * bilinearly filtering the dataset's raster and looking up the transfer function's table. Further
 * tests cover failed, cancelled and early loads, starting from another folder, an effect that
 * fails to load, and quitting.
 */
#include "render/OpenGL.h"

#include "../flow/FlowTestData.h"
#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"
#include "app/TFPanel.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/Effect.h"
#include "render/EffectManager.h"
#include "scene/CustomStreamlines.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/timer.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// A 64 × 32 point grid over x 0..2, y 0..1 (extent ratio 2) with a smooth velocity and two
// scalar channels.
FlowDatasetContent smoothDataset()
{
    // With evenly taking a count, a start and a step, 63 steps of 2/63 span 0..2 exactly, and 31
    // steps of 1/31 span 0..1.
    std::vector<float> xs = evenly(64, 0.0f, 2.0f / 63.0f);
    std::vector<float> ys = evenly(32, 0.0f, 1.0f / 31.0f);
    // The two after false is the number of scalar channels. Components 0..2 are the velocity (1 +
    // x, 2y, 0), 3 is channel 1 (xy) and the default, 4, is channel 2 (3x − y). At (2, 1) the
    // velocity is (3, 2, 0), channel 1 is 2 and channel 2 is 5.
    return datasetContent(xs, ys, false, 2, [&](int i, int j, int e) {
        float x = xs[static_cast<size_t>(i)];
        float y = ys[static_cast<size_t>(j)];
        switch (e) {
        case 0:
            return 1.0f + x;
        case 1:
            return 2.0f * y;
        case 2:
            return 0.0f;
        case 3:
            return x * y;
        default:
            return 3.0f * x - y;
        }
    });
}

// Red at the lowest value to blue at the highest, opaque, so every component shows the value.
void useRedToBlue(TransferFunction& transfer)
{
    // Both steps after setting the points are needed: rebuildColorTable refills colorTable, which
    // tableColour reads, and uploadTexture sends it to the GL, which the canvas samples.
    transfer.points = {TFPoint{0, 0, 1.0f, 0.0f, 0.0f, 1.0f},
                       TFPoint{350, 0, 0.0f, 0.0f, 1.0f, 1.0f}};
    transfer.rebuildColorTable();
    transfer.uploadTexture();
}

// Linear lookup in a table of at least 4096 entries. The value is clamped to 0..1 and scaled by
// 4095, and below is capped at 4094 so below + 1 stays in range. At 1.0: at 4095, below 4094,
// weight 1, giving entry 4095. At 0.5: at 2047.5, below 2047, weight 0.5.
std::array<float, 3> tableColour(const TransferFunction& transfer, float normalised)
{
    float at = std::min(std::max(normalised, 0.0f), 1.0f) * 4095.0f;
    size_t below = std::min<size_t>(static_cast<size_t>(at), 4094);
    float weight = at - static_cast<float>(below);
    const TFColor& lo = transfer.colorTable[below];
    const TFColor& hi = transfer.colorTable[below + 1];
    return {lo.r + (hi.r - lo.r) * weight, lo.g + (hi.g - lo.g) * weight,
            lo.b + (hi.b - lo.b) * weight};
}

// Bilinear filtering of a row-major raster at texture coordinate (u, v), as the GL samples it.
template <typename Texel, typename Mix>
Texel filtered(const std::vector<Texel>& raster, int width, int height, float u, float v, Mix mix)
{
    // Texel i's centre is at (i + 0.5) / width, so half a texel is taken off and the result is
    // clamped to the edge texels. Capping x0 at width − 2 keeps x0 + 1 inside, so the raster needs
    // at least two texels each way. With width 64 and u 0.5: x 31.5, x0 31, tx 0.5. At the right
    // edge x0 is 62 and tx is 1.
    float x = std::min(std::max(u * width - 0.5f, 0.0f), width - 1.0f);
    float y = std::min(std::max(v * height - 0.5f, 0.0f), height - 1.0f);
    int x0 = std::min(static_cast<int>(x), width - 2);
    int y0 = std::min(static_cast<int>(y), height - 2);
    float tx = x - x0;
    float ty = y - y0;
    auto at = [&](int i, int j) { return raster[static_cast<size_t>(j * width + i)]; };
    // Mixes along x on both rows first, then between the rows along y.
    return mix(mix(at(x0, y0), at(x0 + 1, y0), tx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx),
               ty);
}

class LoadDatasetGuiTest : public ::testing::Test {
protected:
    // The canvas must be initialised before a load, or the load is refused, as
    // LoadBeforeTheCanvasIsOnScreenIsRefusedWithAMessage shows.
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(writeFlowDataset(files.file("smooth"), smoothDataset(), error)) << error;
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    // The event carries the id of File's first item and goes through ProcessWindowEvent, so the
    // menu's own binding runs. An empty answer stands for a cancelled dialog. What the loader
    // writes to stderr is kept in loaderErrors for assertion messages.
    void load(const std::string& path)
    {
        frame->answer = path;
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        frame->ProcessWindowEvent(event);
        loaderErrors = err.text();
    }

    // One frame of the canvas, read back from its back buffer as floats (row 0 at the bottom).
    std::vector<float> renderAndRead(int& width, int& height)
    {
        GLCanvas* canvas = frame->canvas;
        canvas->GetClientSize(&width, &height);
        // The context must be current for render and for the read. glFinish makes sure the frame
        // is complete before the back buffer it was drawn into is read. A pack alignment of 1
        // keeps rows exactly width × 4 floats long, as pixels is sized.
        canvas->makeCurrent();
        canvas->render();
        glFinish();
        std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, pixels.data());
        return pixels;
    }

    // Compares the canvas at a 5 × 5 set of points of the domain with the transfer function's
    // colour of the value there; value(u, v) gives the normalised value.
    template <typename Value>
    void expectColours(const TransferFunction& transfer, Value value)
    {
        int width = 0;
        int height = 0;
        std::vector<float> pixels = renderAndRead(width, height);
        // The domain spans x from −a to a and y from −1 to 1 in world coordinates. The samples sit
        // at 10 to 90 % of it, away from the edges.
        const CameraViewport& camera = *frame->canvas->camera;
        const float a = frame->canvas->camera->datasetAspect;
        for (float su : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            for (float sv : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                // The pixel nearest the sample point, and the point its centre really shows.
                float wx = -a + 2.0f * a * su;
                float wy = -1.0f + 2.0f * sv;
                // The sample point is mapped to a pixel through the projection bounds. The
                // expected value is then taken at that pixel's centre, not at the sample point, so
                // the comparison doesn't depend on where inside the pixel the point fell.
                int px = static_cast<int>((wx - camera.left) / (camera.right - camera.left) * width);
                int py =
                    static_cast<int>((wy - camera.bottom) / (camera.top - camera.bottom) * height);
                float cx = camera.left + (px + 0.5f) / width * (camera.right - camera.left);
                float cy = camera.bottom + (py + 0.5f) / height * (camera.top - camera.bottom);
                float u = (cx + a) / (2.0f * a);
                // Texture row 0 (the largest file y) runs along the top edge.
                float v = (1.0f - cy) / 2.0f;
                std::array<float, 3> expected = tableColour(transfer, value(u, v));
                // Four floats (RGBA) per pixel, with rows counted from the bottom, as glReadPixels
                // returns them.
                size_t at = (static_cast<size_t>(py) * width + px) * 4;
                for (int k = 0; k < 3; ++k) {
                    // 8-bit window pixels over half-float textures.
                    EXPECT_NEAR(pixels[at + k], expected[k], 0.01f)
                        << "at u " << u << ", v " << v << ", component " << k;
                }
            }
        }
    }

    void expectVelocityColours()
    {
        // The vector is filtered first and its length taken afterwards, then normalised by the
        // magnitude range. For this dataset the magnitude runs from 1 at (0, 0) to √13 at (2, 1),
        // so the range is never zero.
        const VelocityField& velocity = *frame->dataset->velocity;
        useRedToBlue(frame->dataset->velocity->transferFunction);
        const FlowGrid& grid = *frame->dataset->grid;
        const float range = velocity.maxMagnitude - velocity.minMagnitude;
        expectColours(velocity.transferFunction, [&](float u, float v) {
            Point3 vector = filtered(velocity.vectors, grid.rasterWidth, grid.rasterHeight, u, v,
                                     [](const Point3& p, const Point3& q, float t) {
                                         return Point3{p.x + (q.x - p.x) * t,
                                                       p.y + (q.y - p.y) * t,
                                                       p.z + (q.z - p.z) * t};
                                     });
            float length =
                std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
            return (length - velocity.minMagnitude) / range;
        });
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    std::string loaderErrors;
    LogCapture log;
};

// The dialog request shows what the menu asked for. The extent ratio 2 / 1 becomes datasetAspect.
// The channel list holds the velocity magnitude first and then one entry per scalar channel, three
// in all, with the velocity selected. File's second item becomes enabled.
TEST_F(LoadDatasetGuiTest, LoadShowsTheVelocityMagnitudeThroughItsTransferFunction)
{
    load(files.file("smooth.gri"));
    ASSERT_EQ(frame->requests.size(), 1u);
    const FileDialogRequest& request = frame->requests[0];
    EXPECT_EQ(request.message, "Load flow dataset");
    EXPECT_EQ(request.wildcard, "flow datasets (*.gri, *.nc)|*.gri;*.nc;*.nc4;*.cdf|"
                                "flow dataset files (*.gri)|*.gri|"
                                "NetCDF files (*.nc, *.nc4, *.cdf)|*.nc;*.nc4;*.cdf|All files|*.*");
    EXPECT_FALSE(request.setStyle);
    EXPECT_EQ(request.directory, "data/flowdata");

    ASSERT_NE(frame->dataset, nullptr);
    ASSERT_TRUE(frame->dataset->loaded) << loaderErrors;
    EXPECT_EQ(frame->canvas->scene->flowData, frame->dataset);
    EXPECT_FLOAT_EQ(frame->canvas->camera->datasetAspect, 2.0f);
    EXPECT_EQ(frame->tfPanel->flowData, frame->dataset);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->velocity->transferFunction);
    ASSERT_EQ(frame->channelChoice->GetCount(), 3u);
    EXPECT_EQ(frame->channelChoice->GetString(0), "Velocity magnitude");
    EXPECT_EQ(frame->channelChoice->GetString(1), "Channel 1");
    EXPECT_EQ(frame->channelChoice->GetString(2), "Channel 2");
    EXPECT_EQ(frame->channelChoice->GetSelection(), 0);
    EXPECT_TRUE(frame->channelPage->IsThisEnabled());
    EXPECT_TRUE(frame->fileMenu->FindItemByPosition(1)->IsEnabled());

    expectVelocityColours();

    // A whole paint cycle reports nothing.
    paintNow(frame->canvas);
    // gtest streams the message only when the check fails, so errors()[0] is only read when there
    // is one.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(LoadDatasetGuiTest, SelectedScalarChannelShowsItsValues)
{
    // Loaded through the data file's name instead of the grid file's, which must work too. Channel
    // 2 in the view settings is channels[1], because channel 0 is the velocity.
    load(files.file("smooth.dat"));
    ASSERT_NE(frame->dataset, nullptr);
    ASSERT_TRUE(frame->dataset->loaded) << loaderErrors;
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 2; });
    const ChannelData& channel = *frame->dataset->channels[1];
    useRedToBlue(frame->dataset->channels[1]->transferFunction);
    const FlowGrid& grid = *frame->dataset->grid;
    expectColours(channel.transferFunction, [&](float u, float v) {
        float value = filtered(channel.raster, grid.rasterWidth, grid.rasterHeight, u, v,
                               [](float p, float q, float t) { return p + (q - p) * t; });
        return (value - channel.minValue) / (channel.maxValue - channel.minValue);
    });
}

// 3x − y runs from −1 at (0, 1) to 6 at (2, 0), so under red-to-blue the top-left corner is red
// and the bottom-right is blue. Sampling 98 % of the way out keeps both pixels inside the domain.
TEST_F(LoadDatasetGuiTest, FileYAxisPointsUpOnTheCanvas)
{
    // Channel 2 is 3x − y: lowest (red) at the file's top-left point (0, 1), highest (blue) at
    // its bottom-right point (2, 0).
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 2; });
    useRedToBlue(frame->dataset->channels[1]->transferFunction);
    int width = 0;
    int height = 0;
    std::vector<float> pixels = renderAndRead(width, height);
    const CameraViewport& camera = *frame->canvas->camera;
    const float a = frame->canvas->camera->datasetAspect;
    auto pixelAt = [&](float wx, float wy) {
        int px = static_cast<int>((wx - camera.left) / (camera.right - camera.left) * width);
        int py = static_cast<int>((wy - camera.bottom) / (camera.top - camera.bottom) * height);
        size_t at = (static_cast<size_t>(py) * width + px) * 4;
        return std::array<float, 3>{pixels[at], pixels[at + 1], pixels[at + 2]};
    };
    std::array<float, 3> topLeft = pixelAt(-0.98f * a, 0.98f);
    std::array<float, 3> bottomRight = pixelAt(0.98f * a, -0.98f);
    EXPECT_GT(topLeft[0], 0.95f);
    EXPECT_LT(topLeft[2], 0.05f);
    EXPECT_LT(bottomRight[0], 0.05f);
    EXPECT_GT(bottomRight[2], 0.95f);
}

// The dataset has channels 0..2 only, so 3 is past the end and the velocity is expected.
TEST_F(LoadDatasetGuiTest, ChannelBeyondTheDatasetShowsTheVelocity)
{
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 3; });
    expectVelocityColours();
}

// A pixel counts as domain when it is opaque or has red or blue in it, since the background is
// black. One row through the middle and one column through the middle are counted. For a canvas
// 400 wide the domain is expected to be about 200 rows tall, centred.
TEST_F(LoadDatasetGuiTest, DomainKeepsItsAspectInAWindowOfAnotherAspect)
{
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    useRedToBlue(frame->dataset->velocity->transferFunction);
    int width = 0;
    int height = 0;
    std::vector<float> pixels = renderAndRead(width, height);
    ASSERT_NE(width * 2, height);
    // The domain is opaque everywhere under this transfer function, the rest black.
    auto covered = [&](int x, int y) {
        return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0.5f ||
               pixels[(static_cast<size_t>(y) * width + x) * 4] > 0.0f ||
               pixels[(static_cast<size_t>(y) * width + x) * 4 + 2] > 0.0f;
    };
    int columns = 0;
    for (int x = 0; x < width; ++x)
        columns += covered(x, height / 2) ? 1 : 0;
    int rows = 0;
    for (int y = 0; y < height; ++y)
        rows += covered(width / 2, y) ? 1 : 0;
    // The canvas is taller than wide: the domain fills the width and is centred vertically.
    EXPECT_EQ(columns, width);
    EXPECT_NEAR(static_cast<float>(columns) / static_cast<float>(rows), 2.0f, 0.02f);
    EXPECT_FALSE(covered(width / 2, 0));
    EXPECT_FALSE(covered(width / 2, height - 1));
    // One pixel inside each end of the counted band, so rounding at the band's edge can't fail the
    // check.
    EXPECT_TRUE(covered(width / 2, height / 2 - rows / 2 + 1));
    EXPECT_TRUE(covered(width / 2, height / 2 + rows / 2 - 1));
}

// Zoom, pan, drag and the channel are all moved away from their defaults first, so the second load
// has something to reset.
TEST_F(LoadDatasetGuiTest, SecondLoadResetsZoomPanAndChannel)
{
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    CameraViewport& camera = *frame->canvas->camera;
    camera.zoom = 2.5f;
    camera.panX = 0.3f;
    camera.panY = -0.2f;
    camera.dragX = 0.1f;
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 2; });
    frame->channelChoice->SetSelection(2);

    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    EXPECT_EQ(camera.zoom, 1.0f);
    EXPECT_EQ(camera.panX, 0.0f);
    EXPECT_EQ(camera.panY, 0.0f);
    EXPECT_EQ(camera.dragX, 0.0f);
    // The load ends by writing the status line, which repaints the window: by the next paint
    // at the latest the projection fits the new dataset.
    paintNow(frame->canvas);
    // Refitting a copy and comparing it shows that the bounds already fit the dataset; the
    // window's camera is not changed by the check.
    CameraViewport fitted = camera;
    fitted.updateProjectionBounds();
    EXPECT_EQ((std::array<float, 4>{camera.left, camera.right, camera.bottom, camera.top}),
              (std::array<float, 4>{fitted.left, fitted.right, fitted.bottom, fitted.top}));
    EXPECT_EQ(frame->viewSettings().channel, 0);
    EXPECT_EQ(frame->channelChoice->GetSelection(), 0);
    EXPECT_EQ(frame->channelChoice->GetCount(), 3u);
}

// Each case fails at a different stage: a missing or folder data file, a grid or data file that is
// a link to itself, and a channel count refused before anything is built. Each must log exactly
// one message with the given start and leave every part of the window on the earlier dataset and
// channel 2.
TEST_F(LoadDatasetGuiTest, FailedLoadKeepsTheDatasetShownAndTellsTheUserWhy)
{
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    FlowData* shown = frame->dataset;
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 2; });
    frame->channelChoice->SetSelection(2);

    // Loads that fail in the grid file, in the data file and before anything is built.
    struct Case {
        const char* name;
        std::function<std::string()> prepare;  // returns the path to load
        std::string message;                   // what the user is told (its start)
    };
    const std::vector<Case> cases = {
        {"missing data file",
         [&] {
             writeDataset(files.file("nodat"), smoothDataset());
             std::remove(files.file("nodat.dat").c_str());
             return files.file("nodat.gri");
         },
         "The dataset was not loaded: Error loading dat file:" + files.file("nodat.dat") +
             " (No such file or directory)"},
        {"folder named .dat",
         [&] {
             writeDataset(files.file("folder"), smoothDataset());
             std::remove(files.file("folder.dat").c_str());
             std::filesystem::create_directory(files.file("folder.dat"));
             return files.file("folder.gri");
         },
         "The dataset was not loaded: Error loading dat file:" + files.file("folder.dat") +
             " (not a regular file)"},
        {"grid file that is a loop of links",
         [&] {
             // A relative link named loop.gri pointing at loop.gri, so resolving it ends in the
             // system's too-many-links error.
             std::filesystem::create_symlink("loop.gri", files.file("loop.gri"));
             return files.file("loop.gri");
         },
         "The dataset was not loaded: Error loading grid file:" + files.file("loop.gri") +
             " (Too many levels of symbolic links)"},
        {"data file that is a loop of links",
         [&] {
             writeDataset(files.file("halfloop"), smoothDataset());
             std::remove(files.file("halfloop.dat").c_str());
             std::filesystem::create_symlink("halfloop.dat", files.file("halfloop.dat"));
             return files.file("halfloop.gri");
         },
         "The dataset was not loaded: Error loading dat file:" + files.file("halfloop.dat") +
             " (Too many levels of symbolic links)"},
        {"channels beyond the machine's memory",
         [&] {
             // A 1.6 MB data file, but each channel gets its own raster and textures.
             writeDataset(files.file("huge"),
                          datasetContent(evenly(2, 0.0f, 1.0f), evenly(2, 0.0f, 1.0f), false,
                                         100000, [](int, int, int) { return 0.0f; }));
             // Only the start of the message is checked, because the memory estimate that follows
             // depends on sizes not fixed by the test.
             return files.file("huge.gri");
         },
         "The dataset was not loaded: Error reading grid file: loading 100000 channels of 2 x 2 "
         "points would need about "},
    };
    for (const Case& c : cases) {
        log.clear();
        load(c.prepare());
        ASSERT_EQ(log.errors().size(), 1u) << c.name;
        EXPECT_EQ(log.errors()[0].substr(0, c.message.size()), c.message) << c.name;

        // Everything still shows and acts on the dataset loaded before.
        EXPECT_EQ(frame->dataset, shown) << c.name;
        EXPECT_EQ(frame->canvas->scene->flowData, shown) << c.name;
        EXPECT_EQ(frame->tfPanel->flowData, shown) << c.name;
        EXPECT_EQ(frame->viewSettings().channel, 2) << c.name;
        EXPECT_EQ(frame->channelChoice->GetCount(), 3u) << c.name;
        EXPECT_EQ(frame->channelChoice->GetSelection(), 2) << c.name;
        EXPECT_NE(frame->canvas->scene->streamlines, nullptr) << c.name;
        EXPECT_TRUE(frame->channelPage->IsThisEnabled()) << c.name;
        EXPECT_TRUE(frame->fileMenu->FindItemByPosition(1)->IsEnabled()) << c.name;
    }
    // Switching back to the velocity, then drawing it and painting both panels without errors,
    // shows the kept dataset still works after the failures.
    log.clear();
    frame->changeView([](Orv::ViewSettings& v) { v.channel = 0; });
    expectVelocityColours();
    paintNow(frame->canvas);
    paintNow(frame->tfPanel);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// After a failed first load nothing is attached: no dataset anywhere, an empty channel list, and a
// disabled channel page and second File item. The good load that follows must then set them up as
// usual.
TEST_F(LoadDatasetGuiTest, FailedFirstLoadLeavesTheStartUpStateAndTellsTheUserWhy)
{
    load(files.file("absent.gri"));
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "The dataset was not loaded: Error loading grid file:" +
                                   files.file("absent.gri") + " (No such file or directory)");
    EXPECT_EQ(frame->dataset, nullptr);
    EXPECT_EQ(frame->canvas->scene->flowData, nullptr);
    EXPECT_EQ(frame->tfPanel->flowData, nullptr);
    EXPECT_EQ(frame->channelChoice->GetCount(), 0u);
    EXPECT_FALSE(frame->channelPage->IsThisEnabled());
    EXPECT_FALSE(frame->fileMenu->FindItemByPosition(1)->IsEnabled());

    // A good load afterwards works as a first one does.
    log.clear();
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    EXPECT_EQ(frame->canvas->scene->flowData, frame->dataset);
    EXPECT_TRUE(frame->channelPage->IsThisEnabled());
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// The second request shows the dialog was shown again. The dataset pointer is the same object, not
// a reload.
TEST_F(LoadDatasetGuiTest, CancelledDialogChangesNothing)
{
    load(files.file("smooth.gri"));
    FlowData* first = frame->dataset;
    load("");
    EXPECT_EQ(frame->requests.size(), 2u);
    EXPECT_EQ(frame->dataset, first);
    EXPECT_EQ(frame->canvas->scene->flowData, first);
}

// Started from a folder that holds none of the program's files (a desktop launcher, or
// ./orvanel inside build/): effects, textures and the dataset folder come from beside the
// executable.
class LoadDatasetElsewhereGuiTest : public LoadDatasetGuiTest {
protected:
    // The working folder moves to an empty temporary one before the window is built, and is
    // restored only after the window is destroyed. The elsewhere folder itself is removed after
    // TearDown, once it is no longer the working folder.
    void SetUp() override
    {
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere.path());
        LoadDatasetGuiTest::SetUp();
    }
    void TearDown() override
    {
        LoadDatasetGuiTest::TearDown();
        std::filesystem::current_path(startFolder);
    }

    TempDir elsewhere;
    std::filesystem::path startFolder;
};

TEST_F(LoadDatasetElsewhereGuiTest, EffectsTexturesAndDatasetFolderAreFoundBesideTheProgram)
{
    // The expected folder is built from the canonical source folder and compared as paths. The
    // request's directory is not canonicalised.
    const std::filesystem::path sourceFolder = std::filesystem::canonical(ORVANEL_SOURCE_DIR);
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    ASSERT_EQ(frame->requests.size(), 1u);
    EXPECT_EQ(std::filesystem::path(frame->requests[0].directory.utf8_string()),
              sourceFolder / "data/flowdata");
    // A technique shows the channel effect was compiled; a texture width above zero shows the
    // streamline texture was read.
    EXPECT_NE(frame->canvas->scene->channelEffect->technique, nullptr);
    EXPECT_GT(frame->canvas->scene->customStreamlines->texture->width, 0);
    expectVelocityColours();
    paintNow(frame->canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(LoadDatasetGuiTest, AnEffectThatFailedToLoadIsReportedOnceNotAtEveryPaint)
{
    GLCanvas* canvas = frame->canvas;
    // The context is made current because the old effect is deleted and a new one created with GL
    // resources.
    canvas->makeCurrent();
    delete canvas->scene->channelEffect;
    canvas->scene->channelEffect = EffectManager::createEffect("Missing.cgfx", EffectManager::getContext());
    log.clear();
    // The load's status line already repaints the window once.
    load(files.file("smooth.gri"));
    ASSERT_TRUE(frame->dataset != nullptr && frame->dataset->loaded) << loaderErrors;
    // Three more paints after the load's own repaint; of the errors with the cgfx render prefix,
    // exactly one may be logged.
    for (int paint = 0; paint < 3; ++paint)
        paintNow(canvas);
    std::vector<std::string> paintErrors;
    for (const std::string& error : log.errors())
        if (error.rfind("EffectManager - cgfx render: ", 0) == 0)
            paintErrors.push_back(error);
    EXPECT_EQ(paintErrors.size(), 1u);
}

// The frame is never shown, so the canvas never gets a context. The menu event must be refused
// with one message and leave no dataset.
TEST(LoadDatasetBeforeShownGuiTest, LoadBeforeTheCanvasIsOnScreenIsRefusedWithAMessage)
{
    // Without a window on the X server the canvas has no context to create textures in.
    TempDir files;
    writeDataset(files.file("smooth"), smoothDataset());
    auto* frame = new AnsweringFrame();
    LogCapture log;
    frame->answer = files.file("smooth.gri");
    wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    EXPECT_EQ(frame->dataset, nullptr);
    EXPECT_EQ(frame->canvas->scene->flowData, nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "The dataset was not loaded: the view is not ready yet.");
    destroyAndWait(frame);
}

// Quit and the close box end the event loop and leave the window to wx's clean-up. The test
// runs a real main loop for each (without one, wxApp::Exit would end the process).
TEST_F(LoadDatasetGuiTest, QuitAndCloseBoxEndTheEventLoop)
{
    // Quit is File's third item. Each trigger runs through CallAfter so it fires inside MainLoop.
    // The five-second one-shot timer ends the loop and marks a timeout if the trigger does not.
    // The same frame serves both triggers, because it survives the first.
    load(files.file("smooth.gri"));
    const std::vector<std::function<void()>> triggers = {
        [this] {
            wxCommandEvent quit(wxEVT_MENU, frame->fileMenu->FindItemByPosition(2)->GetId());
            quit.SetEventObject(frame);
            frame->ProcessWindowEvent(quit);
        },
        [this] { frame->Close(); },
    };
    for (size_t i = 0; i < triggers.size(); ++i) {
        bool timedOut = false;
        wxTimer safety;
        safety.Bind(wxEVT_TIMER, [&timedOut](wxTimerEvent&) {
            timedOut = true;
            wxTheApp->ExitMainLoop();
        });
        safety.StartOnce(5000);
        wxTheApp->CallAfter(triggers[i]);
        wxTheApp->MainLoop();
        safety.Stop();
        EXPECT_FALSE(timedOut) << "trigger " << i;
        // Not destroyed, not vetoed: the window and its dataset wait for wx's clean-up.
        EXPECT_FALSE(frame->IsBeingDeleted()) << "trigger " << i;
        EXPECT_NE(frame->dataset, nullptr);
    }
}

}  // namespace
}  // namespace Orv::Testing
