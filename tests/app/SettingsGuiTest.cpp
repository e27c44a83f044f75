// The settings pages in the real main window: each test sets a control's value and sends the
// control's own event, as wx does when the user moves it, and checks what the view then holds.
#include "render/OpenGL.h"

#include "../flow/FlowTestData.h"
#include "AnsweringFrame.h"
#include "BatchRun.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"
#include "app/TFPanel.h"
#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <wx/app.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// A vortex about the centre of x 0..2, y 0..1 (48 × 24 points) with one scalar channel: the
// lines curve, so step size and method change where they go.
FlowDatasetContent vortexDataset(float spin)
{
    // Evenly spaced points, 48 of them 2/47 apart, run from 0 to 2 across 47 gaps. The 24 y points
    // are 1/23 apart and run from 0 to 1.
    std::vector<float> xs = evenly(48, 0.0f, 2.0f / 47.0f);
    std::vector<float> ys = evenly(24, 0.0f, 1.0f / 23.0f);
    // Components 0 to 2 are the velocity and the default branch is the one scalar channel. The
    // flow is a rotation about the grid's centre plus a 0.2 drift in x. With spin 1, the corner i
    // = 0, j = 0 (x = −1, y = −0.5) gets velocity (0.5 + 0.2, −1, 0) = (0.7, −1, 0) and scalar 1 −
    // 0.5 = 0.5.
    return datasetContent(xs, ys, false, 1, [&](int i, int j, int e) {
        // Shifting by the centre (1, 0.5) puts the rotation's axis in the middle of the grid.
        const float x = xs[static_cast<size_t>(i)] - 1.0f;
        const float y = ys[static_cast<size_t>(j)] - 0.5f;
        switch (e) {
        case 0:
            return -spin * y + 0.2f;
        case 1:
            return spin * x;
        case 2:
            return 0.0f;
        default:
            return x * x + y;
        }
    });
}

// Flattens a set into x, y pairs, dropping z and keeping line and point order. Two placements then
// compare with == point for point, so any difference in any coordinate shows.
std::vector<std::vector<std::array<float, 2>>> linePoints(const StreamlineSet& set)
{
    std::vector<std::vector<std::array<float, 2>>> lines;
    for (const Streamline* line : set.lines) {
        std::vector<std::array<float, 2>> points;
        for (const Point3& p : line->points)
            points.push_back({p.x, p.y});
        lines.push_back(std::move(points));
    }
    return lines;
}

// Counts overlapping matches, because each search restarts one character after the last hit. For
// example, "aa" occurs twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test gets a fresh shown main window with the vortex dataset loaded. Its controls are driven
// only through the events wx would send.
class SettingsGuiTest : public ::testing::Test {
protected:
    // The order matters. The datasets are written before the window exists, and the load waits for
    // the canvas to report initialized. An ASSERT failing here ends the test before its body runs.
    void SetUp() override
    {
        writeDataset(files.file("vortex"), vortexDataset(1.0f));
        // Spin −1.5 turns the other way and faster, so lines placed for it cannot match the
        // vortex's by accident.
        writeDataset(files.file("reverse"), vortexDataset(-1.5f));
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        // Streamlines are off at this point, so the load places none;
        // HiddenLinesArePlacedWhenEnableIsTicked relies on that.
        load("vortex.gri");
        ASSERT_NE(frame->dataset, nullptr);
    }
    // destroyAndWait handles the window, so each test needs no cleanup of its own.
    void TearDown() override { destroyAndWait(frame); }

    // The frame's file dialog returns `answer`, and the first File menu item is sent as if
    // clicked. Everything the load prints is swallowed.
    void load(const std::string& name)
    {
        frame->answer = files.file(name);
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
    }

    // The slider at `value`, then the scroll event it sends when the user lets go of it.
    // Returns what the handler printed.
    std::string slide(wxSlider* slider, int value, wxEventType type = wxEVT_SCROLL_CHANGED)
    {
        // The value is both set on the control and carried in the event, so a handler reading
        // either one sees the same number.
        slider->SetValue(value);
        // wxEVT_SCROLL_CHANGED stands for the thumb being let go; pass wxEVT_SCROLL_THUMBTRACK to
        // act as a drag in progress.
        wxScrollEvent event(type, slider->GetId(), value, wxHORIZONTAL);
        event.SetEventObject(slider);
        // The capture opens before the event is processed and is read before it closes, so
        // everything the handler prints is returned.
        StreamCapture out(std::cout);
        slider->ProcessWindowEvent(event);
        return out.text();
    }

    // Mirrors what a wx choice sends: the control's selection, plus the event's index and string.
    // Returns what the handler printed.
    std::string choose(wxChoice* choice, int selection)
    {
        choice->SetSelection(selection);
        // The event holds the same selection as the control, so the handler sees one value
        // whichever it reads.
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(selection);
        event.SetString(choice->GetString(static_cast<unsigned>(selection)));
        event.SetEventObject(choice);
        StreamCapture out(std::cout);
        choice->ProcessWindowEvent(event);
        return out.text();
    }

    // Sends only the click event. Anything a button does, such as opening a colour dialog, comes
    // from its handler.
    void press(wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    // A custom streamline seeded at the unit-square point (u, v), as a click in seeding mode.
    void seed(float u, float v)
    {
        // The unit square maps onto the raster with v flipped: (0.3, 0.4) on a W × H raster lands
        // at (0.3·W, 0.6·H). v counts up from the bottom, while the raster row counts down.
        const FlowGrid& grid = *frame->dataset->grid;
        StreamCapture out(std::cout);
        // The canvas's GL context is made current before the scene adds a line, because adding one
        // may build GL state.
        canvas->makeCurrent();
        canvas->scene->addCustomLine(
            {u * static_cast<float>(grid.rasterWidth), (1.0f - v) * static_cast<float>(grid.rasterHeight), 0.0f});
        // This notification is what adds the entry to the frame's custom list; the tests count
        // that list after each seed.
        canvas->customLineAdded();
    }

    // Holds the dataset files that SetUp writes and that the file dialog answers with.
    TempDir files;
    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    // Collects logged errors. Tests that paint require it to stay empty.
    LogCapture log;
};

// The lines are enabled first, because with them off a slider places nothing (see the next test).
TEST_F(SettingsGuiTest, StepSizePlacesTheLinesOnceAndShowsTheValue)
{
    // A slider value of 25 becomes step 2.5, since the step is the slider value divided by 10.
    tick(frame->streamlinesEnableCheck, true);
    const std::string printed = slide(frame->stepSizeSlider, 25);
    EXPECT_EQ(canvas->scene->streamlines->stepSize, 2.5f);
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (2.50)");
    // Letting go must place the lines exactly once. A second pass would print "process
    // streamlines" twice.
    EXPECT_EQ(occurrences(printed, "process streamlines"), 1u) << printed;
    const std::string status = frame->statusBar->GetStatusText().ToStdString();
    size_t points = 0;
    for (const Streamline* line : canvas->scene->streamlines->lines)
        points += line->points.size();
    // rfind(prefix, 0) == 0 tests that the status starts with "N streamlines, P points, ". Both
    // counts come from the set that was just placed.
    EXPECT_EQ(status.rfind(std::to_string(canvas->scene->streamlines->lines.size()) + " streamlines, " +
                               std::to_string(points) + " points, ",
                           0),
              0u)
        << status;
    // The placement time closes the status.
    EXPECT_EQ(status.substr(status.size() - 3), " ms");
    // A drag in progress does not place: the slider acts when the thumb is let go.
    EXPECT_EQ(slide(frame->stepSizeSlider, 30, wxEVT_SCROLL_THUMBTRACK), "");
    EXPECT_EQ(canvas->scene->streamlines->stepSize, 2.5f);
}

// The lines are placed only while shown: the load and a slider let go with them off place
// nothing, "Enable" places them then, as a placement with the values in force always placed
// them, and the status bar reports that placement.
TEST_F(SettingsGuiTest, HiddenLinesArePlacedWhenEnableIsTicked)
{
    // The set is held by reference, so linesVersion is re-read after each action. It counts
    // placements.
    const StreamlineSet& set = *canvas->scene->streamlines;
    EXPECT_EQ(set.linesVersion, 0u) << "placed at the load";
    // With lines off, the handler prints nothing, yet the label still shows the new step.
    EXPECT_EQ(slide(frame->stepSizeSlider, 25), "");
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (2.50)");
    EXPECT_EQ(set.linesVersion, 0u) << "placed for the slider";
    EXPECT_EQ(frame->statusBar->GetStatusText().Find("streamlines"), wxNOT_FOUND);

    tick(frame->streamlinesEnableCheck, true);
    EXPECT_EQ(set.linesVersion, 1u);
    ASSERT_FALSE(set.lines.empty());
    // A placement built straight from the same dataset with the same step must match the GUI's
    // lines point for point. That shows ticking Enable used the step set while the lines were
    // hidden.
    StreamlineSet direct(frame->dataset);
    direct.stepSize = 2.5f;
    {
        StreamCapture out(std::cout);
        direct.computeStreamlines();
    }
    EXPECT_EQ(linePoints(set), linePoints(direct));
    EXPECT_TRUE(frame->statusBar->GetStatusText().StartsWith(
        wxString::Format("%zu streamlines, ", set.lines.size())))
        << frame->statusBar->GetStatusText();
    // Painting must log no error. The streamed errors()[0] is evaluated only when the expectation
    // fails, which is when the list is non-empty.
    paintNow(canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(SettingsGuiTest, ZeroStepFromTheSliderPlacesNothingAndSeedsHarmlessly)
{
    tick(frame->streamlinesEnableCheck, true);
    // Slider 0 gives step 0.0, which places no line at all.
    slide(frame->stepSizeSlider, 0);
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (0.00)");
    EXPECT_TRUE(canvas->scene->streamlines->lines.empty());
    // Everything before the last comma is checked; the time follows that comma.
    EXPECT_EQ(frame->statusBar->GetStatusText().BeforeLast(','), "0 streamlines, 0 points");
    // The custom colour and width controls act only in seeding mode, so seeding needs Enable and
    // then the activate button.
    tick(frame->customEnableCheck, true);
    press(frame->activateButton);
    seed(0.3f, 0.4f);
    // A seed with step 0 still makes a list entry, and painting it must log no error.
    ASSERT_EQ(frame->customList->GetCount(), 1u);
    paintNow(canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(SettingsGuiTest, SeparationSetsDsepWithItsFloorAndRelabels)
{
    // The separation slider gives dsep = value / 4 with a floor of 1. Values 0 and 4 both give
    // 1.00, 5 gives 1.25 and 100 gives 25.00.
    struct Case {
        int value;
        float dsep;
        const char* label;
    };
    for (const Case& c : {Case{0, 1.0f, "Separation (dsep: 1.00)"}, Case{4, 1.0f, "Separation (dsep: 1.00)"},
                          Case{5, 1.25f, "Separation (dsep: 1.25)"},
                          Case{100, 25.0f, "Separation (dsep: 25.00)"}}) {
        SCOPED_TRACE(c.value);
        slide(frame->separationSlider, c.value);
        EXPECT_EQ(canvas->scene->streamlines->dsep, c.dsep);
        EXPECT_EQ(frame->separationLabel->GetLabel(), c.label);
    }
    // Separation 40 gives dsep 10. Distance 50 is a factor of 0.5, so dtest = 0.5 · 10 = 5.
    slide(frame->separationSlider, 40);
    slide(frame->distanceSlider, 50);
    EXPECT_EQ(canvas->scene->streamlines->dtest, 5.0f);
    EXPECT_EQ(frame->distanceLabel->GetLabel(), "Distance (dtest: 5.00)");
}

TEST_F(SettingsGuiTest, ValueLabelsShowTheValuesInForce)
{
    // From the load on, before any slider moved.
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (1.00)");
    // These initial labels come from the values in force at the load. Their dtest of 10 with dsep
    // 12.5 is a factor of 0.8.
    EXPECT_EQ(frame->separationLabel->GetLabel(), "Separation (dsep: 12.50)");
    EXPECT_EQ(frame->distanceLabel->GetLabel(), "Distance (dtest: 10.00)");
    // The cases run in order, and each starts from the sliders the previous case left. Distance 50
    // gives 0.5 · 12.5 = 6.25. Separation 80 gives 0.5 · 20 = 10. Separation 2 gives dsep 1 and
    // dtest 0.5, shown as 1.00. Distance 0 gives 0, also shown as 1.00.
    struct Case {
        const char* name;
        wxSlider* slider;
        int value;
        const char* separation;
        const char* distance;
    };
    // dtest = factor · dsep follows either slider; below 1 the placement uses 1.
    for (const Case& c : {Case{"distance mid-way", frame->distanceSlider, 50,
                               "Separation (dsep: 12.50)", "Distance (dtest: 6.25)"},
                          Case{"separation after it", frame->separationSlider, 80,
                               "Separation (dsep: 20.00)", "Distance (dtest: 10.00)"},
                          Case{"separation at its floor", frame->separationSlider, 2,
                               "Separation (dsep: 1.00)", "Distance (dtest: 1.00)"},
                          Case{"distance at 0", frame->distanceSlider, 0, "Separation (dsep: 1.00)",
                               "Distance (dtest: 1.00)"}}) {
        SCOPED_TRACE(c.name);
        slide(c.slider, c.value);
        EXPECT_EQ(frame->separationLabel->GetLabel(), c.separation);
        EXPECT_EQ(frame->distanceLabel->GetLabel(), c.distance);
        // The label must show what the placement uses, including its floor of 1, not the raw
        // factor times dsep.
        EXPECT_EQ(
            frame->distanceLabel->GetLabel(),
            wxString::Format("Distance (dtest: %.2f)", canvas->scene->streamlines->placementDtest()));
    }
    // Neither slider touches the step.
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (1.00)");
}

TEST_F(SettingsGuiTest, ValueLabelsHaveTheirRoomFromTheStart)
{
    // Page 2 is the Streamlines tab, which holds the three sliders. Pumping events lets it lay out
    // before the positions are read.
    frame->notebook->SetSelection(2);
    pumpEvents();
    wxSlider* sliders[] = {frame->stepSizeSlider, frame->separationSlider, frame->distanceSlider};
    std::vector<wxPoint> before;
    for (wxSlider* slider : sliders)
        before.push_back(slider->GetPosition());
    // The longest values the three labels show: every slider at its right end.
    for (wxSlider* slider : sliders)
        slide(slider, 100);
    // Pumping lets any relayout the longer labels would cause happen before the positions are
    // compared again.
    pumpEvents();
    EXPECT_EQ(frame->stepSizeLabel->GetLabel(), "Stepsize (10.00)");
    EXPECT_EQ(frame->separationLabel->GetLabel(), "Separation (dsep: 25.00)");
    // Distance at 100 is a factor of 1, so dtest equals dsep, 25.
    EXPECT_EQ(frame->distanceLabel->GetLabel(), "Distance (dtest: 25.00)");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(sliders[i]->GetPosition(), before[i]) << i;
    // If the labels had grown, the sliders beside them would have moved. Each label must also be
    // at least as wide as its text needs.
    for (wxStaticText* label : {frame->stepSizeLabel, frame->separationLabel, frame->distanceLabel})
        EXPECT_GE(label->GetSize().x, label->GetBestSize().x) << label->GetLabel();
}

TEST_F(SettingsGuiTest, SlidersWriteTheirScaledValuesWhileTheThumbMoves)
{
    struct Case {
        const char* name;
        wxSlider* slider;
        int value;
        // The field is read through a closure after the slide, so each case sees the member's
        // value after the event.
        std::function<float()> field;
        float expected;
    };
    ArrowPlot* arrows = canvas->scene->arrowPlot;
    StreamlineSet* lines = canvas->scene->streamlines;
    CustomStreamlines* custom = canvas->scene->customStreamlines;
    // The scales are opacity / 100, arrow size unchanged, magnitude / 100, line width / 10 with a
    // floor of 0.1 (0 and 1 both give 0.1), and custom width · 0.06 (40 gives 2.4).
    const std::vector<Case> cases = {
        {"arrow opacity", frame->arrowOpacitySlider, 30, [=] { return arrows->opacity; }, 0.3f},
        {"arrow size, unscaled", frame->arrowSizeSlider, 37, [=] { return arrows->arrowSize; }, 37.0f},
        {"magnitude factor", frame->arrowMagnitudeSlider, 45, [=] { return arrows->magnitudeFactor; }, 0.45f},
        {"streamline opacity", frame->streamlineOpacitySlider, 65, [=] { return lines->color[3]; }, 0.65f},
        {"line width 0", frame->lineWidthSlider, 0, [=] { return lines->lineWidth; }, 0.1f},
        {"line width 1", frame->lineWidthSlider, 1, [=] { return lines->lineWidth; }, 0.1f},
        {"line width 20", frame->lineWidthSlider, 20, [=] { return lines->lineWidth; }, 2.0f},
        {"line width 100", frame->lineWidthSlider, 100, [=] { return lines->lineWidth; }, 10.0f},
        {"custom opacity", frame->customOpacitySlider, 55, [=] { return custom->opacity; }, 0.55f},
        {"custom width", frame->customLineWidthSlider, 40, [=] { return custom->width; }, 2.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // THUMBTRACK is used here to show that these sliders write during a drag, unlike the step
        // slider.
        slide(c.slider, c.value, wxEVT_SCROLL_THUMBTRACK);
        EXPECT_EQ(c.field(), c.expected);
    }
    // The density slider rebuilds the arrow grid for the dataset's extent ratio.
    slide(frame->arrowDensitySlider, 50, wxEVT_SCROLL_THUMBTRACK);
    // Density 50 is 0.5, and the arrow count must equal the sample positions for the camera's
    // dataset aspect at that density.
    ASSERT_NE(arrows->arrowQuads, nullptr);
    EXPECT_EQ(arrows->arrowCount(),
              arrowSamplePositions(canvas->camera->datasetAspect, 0.5f).size());
    // At density 0.5 this dataset's grid has more than 25 · 48 = 1200 arrows.
    EXPECT_GT(arrowSamplePositions(canvas->camera->datasetAspect, 0.5f).size(), 25u * 48u);
}

TEST_F(SettingsGuiTest, EachMethodChoicePlacesTheLinesAgain)
{
    tick(frame->streamlinesEnableCheck, true);
    // The method in force at this point is Euler. Its lines are kept to compare after switching
    // back.
    const auto euler = linePoints(*canvas->scene->streamlines);
    // Entry 1 selects the non-Euler method, and the lines must move.
    std::string printed = choose(frame->interpolationChoice, 1);
    EXPECT_FALSE(canvas->scene->streamlines->useEuler);
    EXPECT_EQ(occurrences(printed, "process streamlines"), 1u);
    EXPECT_NE(linePoints(*canvas->scene->streamlines), euler);
    printed = choose(frame->interpolationChoice, 0);
    EXPECT_TRUE(canvas->scene->streamlines->useEuler);
    EXPECT_EQ(occurrences(printed, "process streamlines"), 1u);
    // Switching back to entry 0 must reproduce the Euler lines exactly, so placement depends only
    // on the settings.
    EXPECT_EQ(linePoints(*canvas->scene->streamlines), euler);
}

TEST_F(SettingsGuiTest, ColourDialogsWriteTheChosenColourOrNothing)
{
    struct Case {
        const char* name;
        wxButton* button;
        std::function<std::array<float, 3>()> colour;
    };
    ArrowPlot* arrows = canvas->scene->arrowPlot;
    StreamlineSet* lines = canvas->scene->streamlines;
    CustomStreamlines* custom = canvas->scene->customStreamlines;
    // The custom colour button is enabled only in seeding mode (see
    // CustomPageMovesBetweenOffEnabledAndSeeding).
    tick(frame->customEnableCheck, true);
    press(frame->activateButton);
    // Opacity 40 gives alpha 0.4. The last check shows that no colour choice overwrites it.
    slide(frame->streamlineOpacitySlider, 40);
    const std::vector<Case> cases = {
        {"arrows", frame->arrowColourButton, [=] { return arrows->color; }},
        {"streamlines", frame->streamlineColourButton,
         [=] { return std::array<float, 3>{lines->color[0], lines->color[1], lines->color[2]}; }},
        {"custom", frame->customColourButton, [=] { return custom->color; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs three dialogs in turn: cancelled, red, then (51, 102, 255). The last
        // divides by 255 to give (0.2, 0.4, 1.0).
        const std::array<float, 3> before = c.colour();
        press(c.button);  // no answer: the dialog is cancelled
        EXPECT_EQ(c.colour(), before);
        frame->colourAnswers.push_back(*wxRED);
        press(c.button);
        EXPECT_EQ(c.colour(), (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
        frame->colourAnswers.push_back(wxColour(51, 102, 255));
        press(c.button);
        EXPECT_EQ(c.colour(), (std::array<float, 3>{0.2f, 0.4f, 1.0f}));
    }
    EXPECT_EQ(lines->color[3], 0.4f);
    // 3 presses in each of 3 cases make 9 requests, because cancelled dialogs count too.
    EXPECT_EQ(frame->colourRequests, 9);
}

TEST_F(SettingsGuiTest, ColourDialogsOpenAtTheColourTheyChange)
{
    struct Case {
        const char* name;
        wxButton* button;
        std::function<void(const ViewColour&)> set;
    };
    tick(frame->customEnableCheck, true);
    press(frame->activateButton);
    const std::vector<Case> cases = {
        {"arrows", frame->arrowColourButton,
         [this](const ViewColour& c) { frame->changeView([&](ViewSettings& v) { v.arrows.colour = c; }); }},
        {"streamlines", frame->streamlineColourButton,
         [this](const ViewColour& c) {
             frame->changeView([&](ViewSettings& v) { v.streamlines.colour = c; });
         }},
        {"custom", frame->customColourButton,
         [this](const ViewColour& c) {
             canvas->scene->customStreamlines->color = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                                        static_cast<float>(c[2])};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // (0.5, 0.25, 1.0) times 255 is (127.5, 63.75, 255), which rounds to the offered (128, 64,
        // 255).
        c.set({0.5, 0.25, 1.0});
        // Offers left from an earlier case are cleared, so indices 0 and 1 belong to this case's
        // two presses.
        frame->colourOffers.clear();
        // Only one answer is queued: the first press takes it, and the second finds none and is
        // cancelled.
        frame->colourAnswers.push_back(wxColour(51, 102, 7));
        press(c.button);
        press(c.button); // cancelled
        ASSERT_EQ(frame->colourOffers.size(), 2u);
        EXPECT_EQ(frame->colourOffers[0], wxColour(128, 64, 255));
        // The colour chosen last, exactly as it was chosen.
        EXPECT_EQ(frame->colourOffers[1], wxColour(51, 102, 7));
    }
}

// The lines are ticked on before the loads, so each load places them and reports in the status
// bar.
TEST_F(SettingsGuiTest, StatusSaysWhenLinesStopAtTheStepBudget)
{
    // A uniform diagonal flow over a square: a line seeded near a corner runs further than
    // max(width, height) / step before it reaches the opposite edge.
    tick(frame->streamlinesEnableCheck, true);
    // A 16 × 16 square grid.
    std::vector<float> xs = evenly(16, 0.0f, 1.0f / 15.0f);
    // Components 0 and 1 are 1 and the rest are 0: a uniform flow along the diagonal, with no
    // scalar channel.
    writeDataset(files.file("diagonal"), datasetContent(xs, xs, false, 0, [](int, int, int e) {
                     return e < 2 ? 1.0f : 0.0f;
                 }));
    struct Case {
        const char* name;
        const char* dataset;
    };
    for (const Case& c : {Case{"diagonal", "diagonal.gri"}, Case{"vortex", "vortex.gri"}}) {
        SCOPED_TRACE(c.name);
        frame->answer = files.file(c.dataset);
        // The load is sent inline rather than through load(), because its printed output is needed
        // here.
        wxCommandEvent event(wxEVT_MENU, frame->fileMenu->FindItemByPosition(0)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
        // Each direction that spends its budget says so on standard output.
        const size_t cut = occurrences(out.text(), "maxcnt reached");
        const wxString status = frame->statusBar->GetStatusText();
        const FlowGrid& grid = *frame->dataset->grid;
        // At step 1, the budget is one less than the larger raster side.
        const int budget = std::max(grid.rasterWidth, grid.rasterHeight) - 1; // step 1
        if (std::string(c.name) == "diagonal") {
            ASSERT_GT(cut, 0u);
            // No line here is long enough to spend the budget both ways.
            EXPECT_TRUE(status.EndsWith(
                wxString::Format(" ms; %zu %s stopped at the step budget (%d steps)", cut,
                                 cut == 1 ? "line" : "lines", budget)))
                << status;
        } else {
            // In the vortex no line spends its budget, and the status then ends right at the time.
            EXPECT_EQ(cut, 0u);
            EXPECT_TRUE(status.EndsWith(" ms")) << status;
        }
    }
}

TEST_F(SettingsGuiTest, CustomPageMovesBetweenOffEnabledAndSeeding)
{
    struct State {
        bool box;
        bool button;
        const char* label;
        bool list;
        bool seedingControls;
        bool navigation;
    };
    auto expectState = [&](const State& s) {
        EXPECT_EQ(frame->customEnableCheck->GetValue(), s.box);
        EXPECT_EQ(frame->activateButton->IsEnabled(), s.button);
        EXPECT_EQ(frame->activateButton->GetLabel(), s.label);
        EXPECT_EQ(frame->customList->IsEnabled(), s.list);
        EXPECT_EQ(frame->customColourButton->IsEnabled(), s.seedingControls);
        EXPECT_EQ(frame->customOpacitySlider->IsEnabled(), s.seedingControls);
        EXPECT_EQ(frame->customLineWidthSlider->IsEnabled(), s.seedingControls);
        EXPECT_EQ(canvas->navigationEnabled, s.navigation);
        EXPECT_EQ(canvas->scene->customStreamlines->active, s.box);
    };
    // The fields are: box ticked, button enabled, button label, list enabled, colour and width
    // controls enabled, canvas navigation. The scene's custom set is active exactly when the box
    // is ticked.
    const State off{false, false, "activate", false, false, true};
    const State enabled{true, true, "activate", true, false, true};
    const State seeding{true, true, "deactivate", true, true, false};
    expectState(off);
    tick(frame->customEnableCheck, true);
    expectState(enabled);

    CameraViewport& camera = *canvas->camera;
    // An off-centre view is set, so the reset that entering seeding performs shows in every field.
    camera.zoom = 2.5f;
    camera.panX = 0.3f;
    camera.panY = -0.2f;
    camera.dragX = 0.1f;
    camera.dragY = 0.05f;
    press(frame->activateButton);
    expectState(seeding);
    EXPECT_EQ(camera.zoom, 1.0f);
    EXPECT_EQ((std::array<float, 4>{camera.panX, camera.panY, camera.dragX, camera.dragY}),
              (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));

    // Leaving seeding keeps the view as it is.
    camera.zoom = 1.5f;
    // A second press leaves seeding, which restores navigation and locks the colour and width
    // controls again.
    press(frame->activateButton);
    expectState(enabled);
    EXPECT_EQ(camera.zoom, 1.5f);

    // Seeding is entered again before unticking, to show that the box turns everything off even
    // from seeding.
    press(frame->activateButton);
    tick(frame->customEnableCheck, false);
    expectState(off);
    // Ticking again enables the button and the list only.
    tick(frame->customEnableCheck, true);
    expectState(enabled);
}

TEST_F(SettingsGuiTest, DeleteRemovesTheSelectedEntriesAndTheirLines)
{
    tick(frame->customEnableCheck, true);
    press(frame->activateButton);
    std::vector<const CustomStreamline*> made;
    // Five seeds at distinct points along a diagonal give five list entries, in seeding order.
    for (int k = 0; k < 5; ++k) {
        seed(0.15f + 0.15f * static_cast<float>(k), 0.3f + 0.1f * static_cast<float>(k));
        made.push_back(canvas->scene->customStreamlines->line(static_cast<unsigned>(k)));
    }
    ASSERT_EQ(frame->customList->GetCount(), 5u);
    // Both SetSelection calls count, so entries 1 and 3 end up selected together.
    frame->customList->SetSelection(1);
    frame->customList->SetSelection(3);
    press(frame->deleteButton);
    ASSERT_EQ(frame->customList->GetCount(), 3u);
    // The survivors keep their order, and they are the same objects, compared by pointer.
    EXPECT_EQ((std::vector<const CustomStreamline*>{canvas->scene->customStreamlines->line(0),
                                                    canvas->scene->customStreamlines->line(1),
                                                    canvas->scene->customStreamlines->line(2)}),
              (std::vector<const CustomStreamline*>{made[0], made[2], made[4]}));
    // Nothing selected: nothing deleted.
    press(frame->deleteButton);
    EXPECT_EQ(frame->customList->GetCount(), 3u);
    paintNow(canvas);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(SettingsGuiTest, ChannelChoiceShowsTheChannelAndItsTransferFunction)
{
    // Entry 0 is velocity, and entry k ≥ 1 is dataset channel k − 1. Entry 1 therefore shows
    // channels[0]'s transfer function.
    choose(frame->channelChoice, 1);
    EXPECT_EQ(canvas->scene->view().channel, 1);
    EXPECT_EQ(frame->tfPanel->channelIndex, 1);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->channels[0]->transferFunction);
    choose(frame->channelChoice, 0);
    EXPECT_EQ(canvas->scene->view().channel, 0);
    EXPECT_EQ(frame->tfPanel->transferFunction, &frame->dataset->velocity->transferFunction);
}

TEST_F(SettingsGuiTest, SettingsMadeBeforeALoadShapeTheNewDatasetsView)
{
    // These settings are made on the vortex before the next load: step 2.5, the non-Euler method,
    // dsep 30 / 4 = 7.5, dtest 0.5 · 7.5 = 3.75, line width 3.5 and custom width 70 · 0.06 = 4.2.
    slide(frame->stepSizeSlider, 25);
    choose(frame->interpolationChoice, 1);
    slide(frame->separationSlider, 30);
    slide(frame->distanceSlider, 50);
    slide(frame->lineWidthSlider, 35);
    slide(frame->customLineWidthSlider, 70);
    tick(frame->streamlinesEnableCheck, true);
    tick(frame->arrowsEnableCheck, true);
    tick(frame->customEnableCheck, true);
    slide(frame->arrowSizeSlider, 12);

    load("reverse.gri");
    const StreamlineSet& set = *canvas->scene->streamlines;
    EXPECT_EQ(set.stepSize, 2.5f);
    EXPECT_FALSE(set.useEuler);
    EXPECT_EQ(set.dsep, 7.5f);
    EXPECT_EQ(set.dtest, 3.75f);
    EXPECT_EQ(set.lineWidth, 3.5f);
    EXPECT_TRUE(set.enabled);
    EXPECT_TRUE(canvas->scene->arrowPlot->enabled);
    EXPECT_EQ(canvas->scene->arrowPlot->arrowSize, 12.0f);
    // The same width as the slider gives when it moves.
    EXPECT_EQ(canvas->scene->customStreamlines->width, 4.2f);
    EXPECT_TRUE(canvas->scene->customStreamlines->active);
    // After the load, the list has one entry for each custom line the scene holds.
    EXPECT_EQ(frame->customList->GetCount(), canvas->scene->customStreamlines->lines.size());

    // The lines drawn are the ones the controls say, as orvanel-batch places them.
    const BatchRun run = runBatch("streamlines " + files.file("reverse.gri") +
                                  " --step 2.5 --rk2 --dsep 7.5 --dtest-factor 0.5 --json -");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json batch = nlohmann::json::parse(run.out);
    std::vector<std::vector<std::array<float, 2>>> expected;
    for (const auto& line : batch["lines"]) {
        std::vector<std::array<float, 2>> points;
        for (const auto& point : line)
            points.push_back({point[0].get<float>(), point[1].get<float>()});
        expected.push_back(std::move(points));
    }
    // More than 3 lines ensures the comparison is not over an empty or trivial placement.
    EXPECT_GT(expected.size(), 3u);
    EXPECT_EQ(linePoints(set), expected);
}

TEST_F(SettingsGuiTest, QuitWithCustomLinesEndsTheEventLoop)
{
    // Custom lines exist at quit time, so they must go away with the window.
    tick(frame->customEnableCheck, true);
    press(frame->activateButton);
    seed(0.3f, 0.4f);
    seed(0.6f, 0.7f);
    ASSERT_EQ(frame->customList->GetCount(), 2u);
    // "File" > "Quit" inside a running main loop, as in the program.
    frame->CallAfter([this] {
        wxCommandEvent quit(wxEVT_MENU, frame->fileMenu->FindItemByPosition(2)->GetId());
        quit.SetEventObject(frame);
        frame->ProcessWindowEvent(quit);
    });
    // This returns only after the quit has run. A hang here means the loop was never ended.
    wxTheApp->MainLoop();
    // The lines and their display lists go with the window, in its canvas's context.
    EXPECT_EQ(frame->customList->GetCount(), 2u);
    // TearDown then deletes the window, the canvas and the dataset as wx does after the loop.
}

}  // namespace
}  // namespace Orv::Testing
