// One scene for the window and the batch tool: a view opened in the real window, saved from it
// and drawn by orvanel-batch render --view at the canvas's size gives the canvas's picture; at
// twice the size the lines are twice as wide. The view has a scalar channel through its own
// colour map, tapered streamlines, a custom line and the arrows.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "BatchRun.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "flow/FlowData.h"
#include "view/ViewFile.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>
#include <wx/image.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

class SceneAgreementGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        frame = new AnsweringFrame();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }

    void TearDown() override { destroyAndWait(frame); }

    // The view every test starts from: the cylinder flow's first channel through a blue to
    // yellow map, tapered white streamlines, a red custom line above the cylinder and green
    // arrows.
    ViewSettings exampleView() const
    {
        ViewSettings view;
        view.dataset.path = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/cylinderFlow.gri";
        view.channel = 1;
        view.transferFunctions[1] = {{0, 150, 0.0f, 0.0f, 1.0f, 0.0f},
                                     {350, 0, 1.0f, 1.0f, 0.0f, 1.0f}};
        view.streamlines.enabled = true;
        view.streamlines.taper = true;
        view.streamlines.width = 3.0;
        view.customLines.push_back({{40.0, 60.0}, {1.0, 0.0, 0.0}, 1.0, 3.0});
        view.arrows.enabled = true;
        view.arrows.density = 0.3;
        view.arrows.size = 40.0;
        return view;
    }

    // The canvas as painted, RGB bytes with the top row first (as an image file holds them).
    std::vector<unsigned char> canvasPixels(int& width, int& height)
    {
        GLCanvas* canvas = frame->canvas;
        canvas->GetClientSize(&width, &height);
        canvas->makeCurrent();
        canvas->render();
        glFinish();
        std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        std::vector<unsigned char> top(rows.size());
        const size_t row = static_cast<size_t>(width) * 3;
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.begin() + static_cast<long>(row * (height - 1 - y)), row,
                        top.begin() + static_cast<long>(row * y));
        return top;
    }

    // Pixels whose three channels all lie within 2/255 of the other picture's.
    static double agreeing(const std::vector<unsigned char>& a, const unsigned char* b)
    {
        size_t same = 0;
        for (size_t k = 0; k < a.size(); k += 3)
            same += std::abs(a[k] - b[k]) <= 2 && std::abs(a[k + 1] - b[k + 1]) <= 2 &&
                    std::abs(a[k + 2] - b[k + 2]) <= 2;
        return static_cast<double>(same) / static_cast<double>(a.size() / 3);
    }

    // Pixels of the red custom line (its strip texture darkens it) and of the white
    // streamlines' cores.
    static int redPixels(const wxImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) > 120 && image.GetGreen(x, y) < 60 &&
                         image.GetBlue(x, y) < 60;
        return count;
    }

    static int whitePixels(const wxImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                count += image.GetRed(x, y) > 215 && image.GetGreen(x, y) > 215 &&
                         image.GetBlue(x, y) > 215;
        return count;
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
};

TEST_F(SceneAgreementGuiTest, BatchDrawsTheSavedViewAsTheWindowShowsIt)
{
    std::string reason;
    ASSERT_TRUE(writeViewFile(files.file("start.orv"), exampleView(), reason)) << reason;
    {
        StreamCapture quiet(std::cout);
        ASSERT_TRUE(frame->openView(files.file("start.orv")));
    }
    ASSERT_NE(frame->dataset, nullptr);
    EXPECT_EQ(frame->channelChoice->GetSelection(), 1);
    EXPECT_TRUE(frame->taperingCheck->GetValue());
    EXPECT_EQ(frame->customList->GetCount(), 1u);
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> window = canvasPixels(width, height);

    // Saved from the window: the file knows the canvas it was made on.
    ASSERT_TRUE(frame->saveView(files.file("saved.orv")));
    ViewSettings saved;
    std::string warning;
    ASSERT_TRUE(readViewFile(files.file("saved.orv"), saved, warning, reason)) << reason;
    EXPECT_EQ(saved.camera.width, width);
    EXPECT_EQ(saved.camera.height, height);

    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const BatchRun run = runBatch("render --view " + files.file("saved.orv") + " --size " + size +
                                  " --out " + files.file("batch.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage batch(files.file("batch.png"));
    ASSERT_TRUE(batch.IsOk());
    ASSERT_EQ(batch.GetWidth(), width);
    ASSERT_EQ(batch.GetHeight(), height);
    EXPECT_GE(agreeing(window, batch.GetData()), 0.999);

    // Twice the size: the picture at twice the resolution, lines twice as wide, so the line
    // pixels grow four times (twice as long, twice as wide), not two.
    const std::string twice = std::to_string(2 * width) + "x" + std::to_string(2 * height);
    const BatchRun large = runBatch("render --view " + files.file("saved.orv") + " --size " +
                                    twice + " --out " + files.file("large.png"));
    ASSERT_EQ(large.status, 0) << large.err;
    const wxImage big(files.file("large.png"));
    ASSERT_TRUE(big.IsOk());
    const double red = redPixels(batch);
    ASSERT_GT(red, 500);
    EXPECT_NEAR(redPixels(big) / red, 4.0, 0.6) << "the custom line";
    const double white = whitePixels(batch);
    ASSERT_GT(white, 500);
    // Smooth lines 3 pixels wide have few fully white pixels; at 6 their cores widen more
    // than in proportion. Lines as thin as before would give twice the pixels.
    EXPECT_GT(whitePixels(big) / white, 3.5) << "the streamlines";
}

TEST_F(SceneAgreementGuiTest, RenderWithoutAViewDrawsTheWindowsGreyPictureArrowsAndSeeds)
{
    const std::string dataset = std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri";
    {
        StreamCapture quiet(std::cout);
        ASSERT_TRUE(frame->loadDataset(dataset));
    }
    frame->changeView([](ViewSettings& view) { view.arrows.enabled = true; });
    // A line seeded as a click in seeding mode seeds it, with the custom page as it starts.
    frame->canvas->makeCurrent();
    frame->canvas->scene->addCustomLine({150.0f, 100.0f, 0.0f});
    frame->customEnableCheck->SetValue(true);
    wxCommandEvent enable(wxEVT_CHECKBOX, frame->customEnableCheck->GetId());
    frame->customEnableCheck->ProcessWindowEvent(enable);
    // The batch tool draws for the window's canvas at its start-up size; fonts and themes may
    // make this machine's canvas another size, so the frame is sized to give it that size.
    const wxSize canvasSize = frame->canvas->GetClientSize();
    frame->SetSize(frame->GetSize() +
                   wxSize(ViewCamera::startCanvasWidth, ViewCamera::startCanvasHeight) - canvasSize);
    ASSERT_TRUE(pumpUntil([this] {
        return frame->canvas->GetClientSize() ==
               wxSize(ViewCamera::startCanvasWidth, ViewCamera::startCanvasHeight);
    }));
    // The X server resizes the window's GL buffers when it gets to it, and a paint before that
    // still draws into the old, narrower buffer: paint until the domain, which spans the whole
    // width of this canvas, reaches the last column of the middle row.
    int width = 0;
    int height = 0;
    std::vector<unsigned char> window;
    ASSERT_TRUE(pumpUntil([&] {
        paintNow(frame->canvas);
        pumpEvents();
        window = canvasPixels(width, height);
        const size_t last = (static_cast<size_t>(height / 2) * width + width - 1) * 3;
        return window[last] + window[last + 1] + window[last + 2] > 0;
    }));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const BatchRun run =
        runBatch("render " + dataset + " --arrows --seed 150,100 --size " + size + " --out " +
                 files.file("grey.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage batch(files.file("grey.png"));
    ASSERT_TRUE(batch.IsOk());
    EXPECT_GE(agreeing(window, batch.GetData()), 0.999);
}

TEST_F(SceneAgreementGuiTest, SaveThenOpenAgainWritesTheSameBytes)
{
    std::string reason;
    ASSERT_TRUE(writeViewFile(files.file("start.orv"), exampleView(), reason)) << reason;
    StreamCapture quiet(std::cout);
    ASSERT_TRUE(frame->openView(files.file("start.orv")));
    ASSERT_TRUE(frame->saveView(files.file("first.orv")));
    ASSERT_TRUE(frame->openView(files.file("first.orv")));
    ASSERT_TRUE(frame->saveView(files.file("second.orv")));
    auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    EXPECT_FALSE(bytes(files.file("first.orv")).empty());
    EXPECT_EQ(bytes(files.file("first.orv")), bytes(files.file("second.orv")));
}

TEST_F(SceneAgreementGuiTest, ChannelsBeyondTheDatasetAreLeftOutWithAWarning)
{
    ViewSettings view = exampleView();
    view.channel = 9;
    view.transferFunctions[9] = view.transferFunctions[1];
    std::string reason;
    ASSERT_TRUE(writeViewFile(files.file("beyond.orv"), view, reason)) << reason;
    LogCapture log;
    StreamCapture quiet(std::cout);
    ASSERT_TRUE(frame->openView(files.file("beyond.orv")));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    const ViewSettings shown = frame->viewSettings();
    EXPECT_EQ(shown.channel, 0);
    EXPECT_EQ(shown.transferFunctions.count(9), 0u);
    EXPECT_EQ(shown.transferFunctions.at(1).size(), 2u) << "the channels the dataset has apply";
}

TEST_F(SceneAgreementGuiTest, ADroppedViewOpensAsTheMenuOpensIt)
{
    std::string reason;
    ASSERT_TRUE(writeViewFile(files.file("dropped.orv"), exampleView(), reason)) << reason;
    wxArrayString names;
    names.Add(wxString::FromUTF8(files.file("dropped.orv")));
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->canvas->GetDropTarget());
    ASSERT_NE(target, nullptr);
    StreamCapture quiet(std::cout);
    EXPECT_TRUE(target->OnDropFiles(0, 0, names));
    ASSERT_TRUE(pumpUntil([this] { return frame->dataset != nullptr; }));
    EXPECT_EQ(frame->viewSettings().channel, 1);
    EXPECT_EQ(frame->customList->GetCount(), 1u);
    EXPECT_TRUE(frame->viewSettings().streamlines.taper);
}

TEST_F(SceneAgreementGuiTest, ARefusedViewChangesNothing)
{
    std::ofstream(files.file("bad.orv")) << R"({"orvanelView": 1, "dataset": {"path": "nowhere.gri"}})";
    LogCapture log;
    EXPECT_FALSE(frame->openView(files.file("bad.orv")));
    EXPECT_EQ(frame->dataset, nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("dataset"), std::string::npos) << log.errors()[0];
}

}  // namespace
}  // namespace Orv::Testing
