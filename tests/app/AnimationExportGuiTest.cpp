// "File" > "Export animation…" in the real main window: the series asked for, the movie file
// asked through the file dialog, a movie ffprobe reads with one frame per step at the rate
// chosen, the dataset and the colour-map editor as they were afterwards, and a dataset
// without a time dimension that has nothing to animate.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "VideoProbe.h"

#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "base/FramePattern.h"
#include "flow/FlowData.h"
#include "scene/ParticleLayer.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include <filesystem>
#include <optional>

namespace Orv::Testing {
namespace {

// A flow that turns from step to step and a channel that rises.
NcFile turningSeries()
{
    return sixHourlySeries([](int t, int, int) { return 1.0 - 0.3 * t; },
                           [](int t, int, int i) { return 0.3 * t + 0.1 * i; });
}

class AnimatingFrame : public AnsweringFrame {
public:
    bool chooseAnimation(ViewTime& time) override
    {
        offered.push_back(time);
        if (!animationAnswer)
            return false;
        time = *animationAnswer;
        return true;
    }
    std::optional<ViewTime> animationAnswer;  // none: the dialog is cancelled
    std::vector<ViewTime> offered;
};

class AnimationExportGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeNetCDF(path, turningSeries()));
        frame = new AnimatingFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    void load(const std::string& file)
    {
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        ASSERT_TRUE(frame->loadDataset(file));
    }
    void exportAnimation()
    {
        wxCommandEvent event(wxEVT_MENU, frame->exportAnimationItem->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
    }

    TempDir files;
    std::string path = files.file("series.nc");
    AnimatingFrame* frame = nullptr;
    LogCapture log;
};

TEST_F(AnimationExportGuiTest, WritesTheChosenStepsIntoAMovieAndShowsTheStepItShowedBefore)
{
    load(path);
    EXPECT_TRUE(frame->exportAnimationItem->IsEnabled());
    EXPECT_EQ(frame->exportAnimationItem->GetItemLabelText(),
              wxString::FromUTF8("Export animation\u2026"));
    frame->changeView([](ViewSettings& view) {
        view.channel = 1;
        view.streamlines.enabled = true;
    });
    const std::string movie = files.file("turning.mp4");
    frame->answer = movie;
    frame->animationAnswer = ViewTime{1, 3, 1, 12, false};
    exportAnimation();
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    // The dialog opened at the whole series, the default.
    ASSERT_EQ(frame->offered.size(), 1u);
    EXPECT_EQ(frame->offered[0].from, 0);
    EXPECT_EQ(frame->offered[0].to, -1);
    ASSERT_EQ(frame->requests.size(), 1u);
    EXPECT_EQ(frame->requests[0].message, "Export animation");
    EXPECT_EQ(frame->requests[0].style, wxFD_SAVE);
    EXPECT_NE(frame->requests[0].wildcard.Find("*.mp4"), wxNOT_FOUND);

    const VideoFacts facts = probeVideo(movie);
    EXPECT_EQ(facts.codec, "h264");
    EXPECT_EQ(facts.frames, 3);
    EXPECT_EQ(facts.frameRate, "12/1");
    int width = 0;
    int height = 0;
    frame->canvas->GetClientSize(&width, &height);
    EXPECT_EQ(facts.width, width + width % 2);
    EXPECT_EQ(facts.height, height + height % 2);
    EXPECT_GT(facts.width, 100);
    // The first and the last frame show different steps.
    const std::vector<uint8_t> first = decodeFrame(movie, 0);
    const std::vector<uint8_t> last = decodeFrame(movie, 2);
    ASSERT_EQ(first.size(), last.size());
    EXPECT_NE(first, last);

    // The window shows the step it showed, its editor edits the channel shown, and the series
    // stays with the view.
    EXPECT_EQ(frame->dataset->time.index, 0);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->shownTransferFunction(1));
    EXPECT_EQ(frame->viewSettings().time.from, 1);
    EXPECT_EQ(frame->viewSettings().time.fps, 12);
    EXPECT_EQ(frame->viewSettings().range.mode, RangeMode::data);
    EXPECT_NE(frame->statusBar->GetStatusText().Find("Wrote 3 frames"), wxNOT_FOUND);
}

TEST_F(AnimationExportGuiTest, ParticlesMoveFromFrameToFrameTheSameInEveryExport)
{
    load(path);
    frame->changeView([](ViewSettings& view) {
        view.particles.enabled = true;
        view.particles.count = 500;
    });
    paintNow(frame->canvas);
    ASSERT_TRUE(pumpUntil([this] { return frame->canvas->particlesMoving(); }));
    const auto exportFrames = [this](const std::string& pattern) {
        frame->answer = files.file(pattern);
        frame->animationAnswer = ViewTime{0, 2, 1, 10, false};
        exportAnimation();
        std::vector<std::vector<uint8_t>> pictures;
        for (int k = 0; k < 3; ++k)
            pictures.push_back(readBytes(frameFileName(files.file(pattern), k)));
        return pictures;
    };
    const auto first = exportFrames("first-%d.png");
    // The window's particles move on at the display's pace between the exports.
    const ParticleSystem& shown = frame->canvas->scene->particles->system;
    const float before = shown.x(0);
    ASSERT_TRUE(pumpUntil([&] { return shown.x(0) != before; }));
    const auto again = exportFrames("again-%d.png");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_FALSE(first[0].empty());
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(again[k] == first[k]) << "frame " << k;
        EXPECT_TRUE(k == 0 || first[k] != first[k - 1]) << "frame " << k;
    }
    EXPECT_TRUE(pumpUntil([this] { return frame->canvas->particlesMoving(); }));
}

TEST_F(AnimationExportGuiTest, CancellingTheSeriesWritesNothing)
{
    load(path);
    frame->answer = files.file("never.gif");
    exportAnimation();
    EXPECT_EQ(frame->offered.size(), 1u);
    EXPECT_TRUE(frame->requests.empty());
    EXPECT_FALSE(std::filesystem::exists(files.file("never.gif")));
}

TEST_F(AnimationExportGuiTest, ADatasetWithoutTimeHasNothingToAnimate)
{
    load(std::string(ORVANEL_SOURCE_DIR) + "/data/flowdata/doubleGyre.gri");
    EXPECT_FALSE(frame->exportAnimationItem->IsEnabled());
    frame->animationAnswer = ViewTime{};
    frame->answer = files.file("none.mp4");
    exportAnimation();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "Export animation: the dataset has no time dimension, so there is "
                               "nothing to animate");
    EXPECT_TRUE(frame->offered.empty());
    EXPECT_FALSE(std::filesystem::exists(files.file("none.mp4")));
}

}  // namespace
}  // namespace Orv::Testing
