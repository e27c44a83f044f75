// NetCDF files in the real main window: opened through File > Load and by a drop, the velocity
// dialog when a file offers more than one pair, the Time slider and Level choice that show
// another plane with every setting, colour map and custom seed kept, and a refused file that
// leaves the dataset shown before.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "NetCDFTestFile.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>

namespace Orv::Testing {
namespace {

// time(3) × level(2) × lat(8, descending) × lon(12): a uniform eastward flow whose speed is
// 1 + time + 10·level, and a channel "t" of the same numbers plus the longitude index.
NcFile series(bool secondPair = false)
{
    NcFile file;
    // The file is written in the NetCDF-4 format.
    file.format = NC_NETCDF4;
    // Each (time, level) plane holds 8 × 12 = 96 grid points, stored with longitude varying
    // fastest.
    file.dims = {{"time", 3}, {"lev", 2}, {"lat", 8}, {"lon", 12}};
    // Time values 0, 1 and 2 count days from the reference in the units text, so index 2 is two
    // days later, as the label test expects.
    file.add("time", {"time"}, {0, 1, 2}, {text("units", "days since 1996-01-05 00:00:00")},
             NC_DOUBLE);
    // Levels 1000 and 850 in hPa; the level choice shows them as "850 hPa" and so on.
    file.add("lev", {"lev"}, {1000, 850}, {text("units", "hPa")});
    // Latitudes run from 35 down to 0 in steps of 5, giving the descending axis.
    std::vector<double> lat;
    for (int j = 0; j < 8; ++j)
        lat.push_back(35.0 - 5.0 * j);
    std::vector<double> lon;
    for (int i = 0; i < 12; ++i)
        lon.push_back(5.0 * i);
    file.add("lat", {"lat"}, lat, {text("units", "degrees_north")});
    file.add("lon", {"lon"}, lon, {text("units", "degrees_east")});
    std::vector<double> u;
    std::vector<double> t;
    // The loops follow the dimension order. For example, step 2 and level 1 give u = 13, and t
    // runs from 13 to 24 as p % 12 goes from 0 to 11.
    for (int step = 0; step < 3; ++step)
        for (int level = 0; level < 2; ++level)
            for (int p = 0; p < 96; ++p) {
                u.push_back(1 + step + 10 * level);
                t.push_back(1 + step + 10 * level + p % 12);
            }
    const std::vector<std::string> dims = {"time", "lev", "lat", "lon"};
    file.add("u", dims, u, {text("standard_name", "eastward_wind")});
    // v is zero everywhere, so each point's speed equals its u.
    file.add("v", dims, std::vector<double>(u.size(), 0.0), {text("standard_name", "northward_wind")});
    // The second pair is a constant 5 with no standard names; the question test chooses it and
    // expects a maximum speed of 5.
    if (secondPair) {
        file.add("u10", dims, std::vector<double>(u.size(), 5.0));
        file.add("v10", dims, std::vector<double>(u.size(), 0.0));
    }
    file.add("t", dims, t, {text("units", "K")});
    return file;
}

class NetCDFGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file is written before the frame exists, so every test can load it straight away.
        ASSERT_TRUE(writeNetCDF(path, series()));
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    // The frame is given the answer to its file question, then File > Load (position 0) is fired.
    // Output is captured only while the handler runs.
    void load(const std::string& file)
    {
        frame->answer = file;
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        frame->ProcessWindowEvent(event);
    }
    // The slider let go at `index`, as GTK reports the end of a drag.
    void moveTime(int index)
    {
        frame->timeSlider->SetValue(index);
        StreamCapture out(std::cout);
        for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
            wxScrollEvent event(type, frame->timeSlider->GetId(), index);
            event.SetEventObject(frame->timeSlider);
            frame->timeSlider->ProcessWindowEvent(event);
        }
    }
    // The choice is set and the event carries the same index in its int, as a real selection
    // would.
    void chooseLevel(int index)
    {
        frame->levelChoice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, frame->levelChoice->GetId());
        event.SetInt(index);
        event.SetEventObject(frame->levelChoice);
        StreamCapture out(std::cout);
        frame->levelChoice->ProcessWindowEvent(event);
    }

    // files is declared before path, so the temporary directory exists when path is initialized.
    TempDir files;
    std::string path = files.file("series.nc");
    AnsweringFrame* frame = nullptr;
    // Collects logged errors so the tests can check refusals and a clean paint.
    LogCapture log;
};

TEST_F(NetCDFGuiTest, LoadShowsTimeAndLevelControlsLabelledWithTheirValues)
{
    load(path);
    ASSERT_NE(frame->dataset, nullptr);
    EXPECT_EQ(frame->GetTitle(), wxString(L"Orvanel \u2014 series.nc"));
    EXPECT_TRUE(frame->timeSlider->IsEnabled());
    // Three time steps give a slider range of 0 to 2.
    EXPECT_EQ(frame->timeSlider->GetMax(), 2);
    EXPECT_EQ(frame->timeLabel->GetLabel(), "Time: 1996-01-05 00:00");
    ASSERT_EQ(frame->levelChoice->GetCount(), 2u);
    EXPECT_EQ(frame->levelChoice->GetString(1), "850 hPa");
    EXPECT_EQ(frame->levelChoice->GetSelection(), 0);
    // Step 0 at level 0 has u = 1, so the maximum speed is 1.
    EXPECT_NEAR(frame->dataset->velocity->maxMagnitude, 1.0f, 1e-5f);
    EXPECT_TRUE(frame->velocityQuestions.empty());  // one pair: no question
}

TEST_F(NetCDFGuiTest, TimeAndLevelChangeKeepSettingsColourMapsAndSeeds)
{
    load(path);
    ASSERT_NE(frame->dataset, nullptr);
    // The user's state: channel 1 shown with an edited colour map, a custom line, arrows on.
    frame->channelChoice->SetSelection(1);
    wxCommandEvent select(wxEVT_CHOICE, frame->channelChoice->GetId());
    select.SetInt(1);
    select.SetEventObject(frame->channelChoice);
    frame->channelChoice->ProcessWindowEvent(select);
    TransferFunction* edited = frame->tfPanel->transferFunction;
    ASSERT_EQ(edited, &frame->dataset->channels[0]->transferFunction);
    // Changing the last point's green value gives a mark that must survive the plane change.
    edited->points.back().g = 0.25f;
    const std::vector<TFPoint> points = edited->points;
    frame->canvas->makeCurrent();
    // A custom line seeded at (100, 100, 0); addStreamline reports a negative value on failure.
    ASSERT_GE(frame->canvas->scene->customStreamlines->addStreamline({100.0f, 100.0f, 0.0f}), 0);
    frame->showCustomLines();
    const size_t customPoints = frame->canvas->scene->customStreamlines->line(0)->points.size();
    frame->arrowsEnableCheck->SetValue(true);
    frame->canvas->scene->arrowPlot->enabled = true;

    // At step 2, level 0: u = 3 everywhere, and t runs from 3 to 14 (3 plus longitude index 0 to
    // 11).
    moveTime(2);
    EXPECT_EQ(frame->dataset->time.index, 2);
    EXPECT_EQ(frame->timeLabel->GetLabel(), "Time: 1996-01-07 00:00");
    EXPECT_NEAR(frame->dataset->velocity->maxMagnitude, 3.0f, 1e-5f);
    EXPECT_EQ(frame->dataset->channels[0]->minValue, 3.0f);
    EXPECT_EQ(frame->dataset->channels[0]->maxValue, 14.0f);
    EXPECT_EQ(frame->canvas->scene->arrowPlot->velocityMax, frame->dataset->velocity->maxMagnitude);

    // At level 1, step 2: u = 1 + 2 + 10 = 13, and the time index stays 2.
    chooseLevel(1);
    EXPECT_EQ(frame->dataset->level.index, 1);
    EXPECT_EQ(frame->dataset->time.index, 2);
    EXPECT_NEAR(frame->dataset->velocity->maxMagnitude, 13.0f, 1e-4f);

    // Everything the user set is still there, and points at the new objects.
    EXPECT_EQ(frame->viewSettings().channel, 1);
    EXPECT_EQ(frame->channelChoice->GetSelection(), 1);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->channels[0]->transferFunction);
    ASSERT_EQ(frame->tfPanel->transferFunction->points.size(), points.size());
    EXPECT_EQ(frame->tfPanel->transferFunction->points.back().g, 0.25f);
    EXPECT_TRUE(frame->canvas->scene->arrowPlot->enabled);
    ASSERT_EQ(frame->customList->GetCount(), 1u);
    const CustomStreamline* traced = frame->canvas->scene->customStreamlines->line(0);
    ASSERT_NE(traced, nullptr);
    EXPECT_EQ(traced->seed.x, 100.0f);
    EXPECT_EQ(traced->velocity, frame->dataset->velocity);
    EXPECT_EQ(traced->points.size(), customPoints);  // a uniform flow: the same path
    for (const Streamline* line : frame->canvas->scene->streamlines->lines)
        EXPECT_EQ(line->velocity, frame->dataset->velocity);
    paintNow(frame->canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(NetCDFGuiTest, SeveralVelocityPairsAskWhichOne)
{
    ASSERT_TRUE(writeNetCDF(path, series(true)));
    frame->velocityAnswer = VelocityPair{"u10", "v10"};
    load(path);
    ASSERT_EQ(frame->velocityQuestions.size(), 1u);
    // u and v are preselected because they carry the eastward and northward standard names.
    EXPECT_EQ(frame->preselected[0], (VelocityPair{"u", "v"}));
    const std::vector<std::string>& candidates = frame->velocityQuestions[0].candidates;
    // All five data variables are offered in file order, while the coordinate variables are left
    // out.
    EXPECT_EQ(candidates, (std::vector<std::string>{"u", "v", "u10", "v10", "t"}));
    ASSERT_NE(frame->dataset, nullptr);
    EXPECT_EQ(frame->dataset->uName, "u10");
    EXPECT_NEAR(frame->dataset->velocity->maxMagnitude, 5.0f, 1e-5f);

    // Cancelling the question keeps the dataset shown.
    const FlowData* shown = frame->dataset;
    // With no answer the question counts as cancelled, and the dataset pointer must not change.
    frame->velocityAnswer.reset();
    load(path);
    EXPECT_EQ(frame->dataset, shown);
}

TEST_F(NetCDFGuiTest, RefusedFileKeepsTheDatasetShown)
{
    load(path);
    const FlowData* shown = frame->dataset;
    ASSERT_NE(shown, nullptr);
    const std::string broken = files.file("broken.nc");
    // The file starts like a classic NetCDF header but the rest cannot be read.
    writeText(broken, "CDF\x01 not really");
    load(broken);
    EXPECT_EQ(frame->dataset, shown);
    ASSERT_FALSE(log.errors().empty());
    EXPECT_NE(log.errors().back().find("broken.nc"), std::string::npos) << log.errors().back();
    // The time slider still describes the kept three-step dataset.
    EXPECT_EQ(frame->timeSlider->GetMax(), 2);
}

TEST_F(NetCDFGuiTest, DroppedNetCDFFileOpens)
{
    wxArrayString names;
    names.Add(wxString::FromUTF8(path));
    auto* target = dynamic_cast<wxFileDropTarget*>(frame->canvas->GetDropTarget());
    ASSERT_NE(target, nullptr);
    StreamCapture out(std::cout);
    // The drop is accepted at once, but the dataset appears only after events run, so the test
    // pumps until it is set.
    EXPECT_TRUE(target->OnDropFiles(0, 0, names));
    ASSERT_TRUE(pumpUntil([this] { return frame->dataset != nullptr; }));
    EXPECT_EQ(frame->dataset->uName, "u");
}

}  // namespace
}  // namespace Orv::Testing
