// The figure controls in the real main window: the "View" menu's annotations and title, the
// Channel page's colour range and Reverse box, and the editor's axis labels. Each test opens a
// view of a ramp (one scalar channel growing from 0 at the left edge to 10 at the right)
// through a straight blue-to-yellow map, sends the controls' own events and reads the canvas
// back: a pixel's colour is the map's colour at the value the range says it has there.
#include "render/OpenGL.h"

#include "../flow/FlowTestData.h"
#include "AnsweringFrame.h"
#include "CanvasPicture.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"
#include "app/TFPanel.h"
#include "view/ViewFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Orv::Testing {
namespace {

constexpr double rampTop = 10.0; // the channel's value at the right edge

// x 0 .. 2, y 0 .. 1; the velocity is uniform, the channel 5 x.
FlowDatasetContent rampDataset()
{
    const std::vector<float> xs = evenly(41, 0.0f, 0.05f);
    const std::vector<float> ys = evenly(21, 0.0f, 0.05f);
    return datasetContent(xs, ys, false, 1, [&](int i, int, int e) {
        switch (e) {
        case 0:
            return 1.0f;
        case 1:
            return 0.5f;
        case 2:
            return 0.0f;
        default:
            return static_cast<float>(rampTop / 2.0) * xs[static_cast<size_t>(i)];
        }
    });
}

// The map's colour at t (clamped to 0 .. 1): blue to yellow, opaque.
Rgb mapColour(double t)
{
    const auto c = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return {c, c, 1.0f - c};
}

bool near(const Rgb& a, const Rgb& b, float tolerance)
{
    for (size_t k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance)
            return false;
    return true;
}

std::string text(const Rgb& c)
{
    return std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]);
}

// Tolerance of a read-back colour: the table's steps and half a pixel of the ramp.
constexpr float colourTolerance = 0.02f;

class FigureControlsGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("ramp"), rampDataset());
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        canvas = frame->canvas;
        ASSERT_TRUE(pumpUntil([this] { return canvas->initialized; }));
        ASSERT_TRUE(open(rampView()));
    }
    void TearDown() override { destroyAndWait(frame); }

    ViewSettings rampView() const
    {
        ViewSettings view;
        view.dataset.path = files.file("ramp.gri");
        view.channel = 1;
        view.transferFunctions[1] = {{0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
                                     {350, 0, 1.0f, 1.0f, 0.0f, 1.0f}};
        return view;
    }

    bool open(const ViewSettings& view)
    {
        std::string reason;
        const std::string path = files.file("view" + std::to_string(++views) + ".orv");
        EXPECT_TRUE(writeViewFile(path, view, reason)) << reason;
        StreamCapture quiet(std::cout);
        return frame->openView(path);
    }

    ViewSettings shown() const { return canvas->scene->view(); }

    // A check item set as the user leaves it, then the menu event wx sends for it.
    void tickItem(wxMenuItem* item, bool checked)
    {
        item->Check(checked);
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetInt(checked ? 1 : 0);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    void selectItem(wxMenuItem* item)
    {
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    // Typed text, then Enter (or, with leave, the focus moving elsewhere).
    void type(wxTextCtrl* field, const std::string& typed, bool leave = false)
    {
        field->ChangeValue(wxString::FromUTF8(typed));
        finish(field, leave);
    }

    // Both fields typed, then Enter in the second or the focus leaving it.
    void typeRange(const std::string& min, const std::string& max, bool leave = false)
    {
        frame->rangeMinText->ChangeValue(wxString::FromUTF8(min));
        type(frame->rangeMaxText, max, leave);
    }

    void finish(wxTextCtrl* field, bool leave)
    {
        if (leave) {
            wxFocusEvent event(wxEVT_KILL_FOCUS, field->GetId());
            event.SetEventObject(field);
            field->ProcessWindowEvent(event);
        } else {
            wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
            event.SetString(field->GetValue());
            event.SetEventObject(field);
            field->ProcessWindowEvent(event);
        }
    }

    static bool red(const wxTextCtrl* field)
    {
        return field->UseBackgroundColour() &&
               field->GetBackgroundColour() == MainFrameEvt::invalidFieldColour();
    }

    static double fieldNumber(const wxTextCtrl* field)
    {
        double value = 0.0;
        EXPECT_TRUE(field->GetValue().ToCDouble(&value)) << field->GetValue();
        return value;
    }

    // The canvas shows the ramp through range [low, high] at a few points across the domain.
    void expectRampThrough(double low, double high, bool reversed = false)
    {
        const CanvasPicture picture = readCanvas(*canvas);
        for (float u : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            const double t = (rampTop * u - low) / (high - low);
            const Rgb expected = mapColour(reversed ? 1.0 - t : t);
            const Rgb seen = picture.atDomain(u, 0.5f);
            EXPECT_TRUE(near(seen, expected, colourTolerance))
                << "u " << u << ": " << text(seen) << ", expected " << text(expected);
        }
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    GLCanvas* canvas = nullptr;
    int views = 0;
    LogCapture log;
};

// Rows right of the domain where the legend's bar shows the map's ends, topmost first.
struct LegendEnds {
    int blueRow = -1;
    int yellowRow = -1;
};

LegendEnds legendEnds(const CanvasPicture& picture)
{
    LegendEnds ends;
    for (int y = 0; y < picture.height; ++y)
        for (int x = picture.domain.right(); x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            if (ends.blueRow < 0 && near(c, mapColour(0.0), 0.05f))
                ends.blueRow = y;
            if (ends.yellowRow < 0 && near(c, mapColour(1.0), 0.05f))
                ends.yellowRow = y;
        }
    return ends;
}

TEST_F(FigureControlsGuiTest, ViewMenuChecksAreTheSettingsAndMakeRoomAroundTheDomain)
{
    struct Item {
        const char* name;
        wxMenuItem* item;
        std::function<bool(const ViewSettings&)> setting;
        bool withArrows; // the arrow key is shown with the arrows only
    };
    const Item items[] = {
        {"legend", frame->legendItem, [](const ViewSettings& v) { return v.legend; }, false},
        {"axes", frame->axesItem, [](const ViewSettings& v) { return v.axes; }, false},
        {"title", frame->titleItem, [](const ViewSettings& v) { return v.title; }, false},
        {"arrow key", frame->arrowKeyItem, [](const ViewSettings& v) { return v.arrowKey; },
         true},
    };
    const CanvasPicture bare = readCanvas(*canvas);
    EXPECT_EQ(bare.domain.width, bare.width);
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_TRUE(item.item->IsEnabled());
        EXPECT_TRUE(item.item->IsCheckable());
        tick(frame->arrowsEnableCheck, item.withArrows);
        tickItem(item.item, true);
        EXPECT_TRUE(item.setting(shown()));
        const CanvasPicture with = readCanvas(*canvas);
        EXPECT_LT(static_cast<long>(with.domain.width) * with.domain.height,
                  static_cast<long>(bare.domain.width) * bare.domain.height);
        // The domain still shows the ramp where its room now is (the arrows cover it).
        if (!item.withArrows) {
            EXPECT_TRUE(near(with.atDomain(0.5f, 0.5f), mapColour(0.5), colourTolerance))
                << text(with.atDomain(0.5f, 0.5f));
        }
        tickItem(item.item, false);
        EXPECT_FALSE(item.setting(shown()));
        EXPECT_EQ(readCanvas(*canvas).domain.width, bare.domain.width);
    }
    tick(frame->arrowsEnableCheck, false);

    // The legend's bar right of the narrower domain, the maximum's colour on top.
    tickItem(frame->legendItem, true);
    const CanvasPicture legend = readCanvas(*canvas);
    EXPECT_LT(legend.domain.right(), legend.width);
    const LegendEnds ends = legendEnds(legend);
    ASSERT_GE(ends.blueRow, 0);
    ASSERT_GE(ends.yellowRow, 0);
    EXPECT_LT(ends.yellowRow, ends.blueRow);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(FigureControlsGuiTest, SetTitleAsksForTheTextAndShowsTheTitle)
{
    EXPECT_EQ(frame->setTitleItem->GetItemLabelText(), wxString::FromUTF8("Set title\u2026"));
    // Cancelled: nothing changes.
    selectItem(frame->setTitleItem);
    ASSERT_EQ(frame->titleOffers.size(), 1u);
    EXPECT_EQ(frame->titleOffers[0], "");
    EXPECT_FALSE(shown().title);
    EXPECT_FALSE(frame->titleItem->IsChecked());

    frame->titleAnswer = "  Wind at 850 hPa ";
    selectItem(frame->setTitleItem);
    EXPECT_EQ(shown().titleText, "Wind at 850 hPa");
    EXPECT_TRUE(shown().title);
    EXPECT_TRUE(frame->titleItem->IsChecked());
    const CanvasPicture titled = readCanvas(*canvas);
    EXPECT_GT(titled.domain.y, 0) << "the title takes room above the domain";

    // The dialog opens with the text in force; empty text goes back to the file name.
    frame->titleAnswer = "";
    selectItem(frame->setTitleItem);
    EXPECT_EQ(frame->titleOffers.back(), "Wind at 850 hPa");
    EXPECT_EQ(shown().titleText, "");
    EXPECT_TRUE(shown().title);
    EXPECT_EQ(canvas->scene->figureAnnotations(800, 600, *canvas->camera).title, "ramp.gri");
}

TEST_F(FigureControlsGuiTest, FixedRangeStartsAtTheDataRangeAndRecoloursTheChannel)
{
    EXPECT_EQ(frame->rangeChoice->GetSelection(), 0);
    EXPECT_FALSE(frame->rangeMinText->IsEnabled());
    const auto [dataMin, dataMax] = canvas->scene->colourRange().value();
    expectRampThrough(dataMin, dataMax);

    choose(frame->rangeChoice, 1);
    EXPECT_TRUE(frame->rangeMinText->IsEnabled());
    EXPECT_TRUE(frame->rangeMaxText->IsEnabled());
    EXPECT_EQ(fieldNumber(frame->rangeMinText), dataMin);
    EXPECT_EQ(fieldNumber(frame->rangeMaxText), dataMax);
    EXPECT_EQ(shown().range.mode, RangeMode::fixed);
    EXPECT_EQ(shown().range.min, dataMin);
    EXPECT_EQ(shown().range.max, dataMax);

    // A range that starts at a quarter of the ramp: the left quarter takes the first colour.
    typeRange("2.5", "12.5", true);
    EXPECT_EQ(shown().range.min, 2.5);
    EXPECT_EQ(shown().range.max, 12.5);
    expectRampThrough(2.5, 12.5);
    // The editor's axis reads the range in force, its geometry untouched.
    EXPECT_EQ(frame->tfPanel->axisLabels(), (std::array<wxString, 3>{"2.5", "7.5", "12.5"}));
    EXPECT_EQ(frame->tfPanel->GetSize(), wxSize(370, 170));
    paintNow(frame->tfPanel);

    // Back to the data, and to the fields' range again.
    choose(frame->rangeChoice, 0);
    EXPECT_EQ(shown().range.mode, RangeMode::data);
    expectRampThrough(dataMin, dataMax);
    EXPECT_EQ(frame->tfPanel->axisLabels()[2], wxString::Format("%.4g", dataMax));
    choose(frame->rangeChoice, 1);
    EXPECT_EQ(shown().range.min, 2.5);

    // Another channel: the range goes back to the data, and "fixed" starts from its range.
    choose(frame->channelChoice, 0);
    EXPECT_EQ(shown().range.mode, RangeMode::data);
    EXPECT_EQ(frame->rangeChoice->GetSelection(), 0);
    EXPECT_FALSE(frame->rangeMinText->IsEnabled());
    choose(frame->channelChoice, 1);
    choose(frame->rangeChoice, 1);
    EXPECT_EQ(fieldNumber(frame->rangeMinText), dataMin);
    EXPECT_EQ(fieldNumber(frame->rangeMaxText), dataMax);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(FigureControlsGuiTest, WrongFieldTurnsRedAndKeepsTheRangeInForce)
{
    choose(frame->rangeChoice, 1);
    typeRange("2.5", "12.5");
    ASSERT_EQ(shown().range.min, 2.5);

    struct Case {
        const char* name;
        const char* min;
        const char* max;
        bool minRed;
        bool maxRed;
    };
    const Case cases[] = {
        {"empty min", "", "12.5", true, false},     {"blank max", "2.5", "  ", false, true},
        {"words", "low", "12.5", true, false},      {"trailing text", "2.5", "12.5 K", false, true},
        {"infinite", "2.5", "inf", false, true},    {"not a number", "nan", "12.5", true, false},
        {"overflow", "-1e999", "12.5", true, false}, {"equal", "4", "4", true, true},
        {"reversed", "9", "3", true, true},
    };
    for (const Case& c : cases) {
        for (bool leave : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (leave ? ", focus left" : ", Enter"));
            typeRange(c.min, c.max, leave);
            EXPECT_EQ(red(frame->rangeMinText), c.minRed);
            EXPECT_EQ(red(frame->rangeMaxText), c.maxRed);
            EXPECT_EQ(shown().range.mode, RangeMode::fixed);
            EXPECT_EQ(shown().range.min, 2.5);
            EXPECT_EQ(shown().range.max, 12.5);
        }
    }
    expectRampThrough(2.5, 12.5);

    // Put right: both fields back to normal and their range in force.
    typeRange(" -5 ", "5");
    EXPECT_FALSE(red(frame->rangeMinText));
    EXPECT_FALSE(red(frame->rangeMaxText));
    EXPECT_EQ(shown().range.min, -5.0);
    EXPECT_EQ(shown().range.max, 5.0);
    expectRampThrough(-5.0, 5.0);
}

TEST_F(FigureControlsGuiTest, ReverseFlipsTheChannelAndTheLegend)
{
    tickItem(frame->legendItem, true);
    const auto [low, high] = canvas->scene->colourRange().value();
    tick(frame->reverseCheck, true);
    EXPECT_TRUE(shown().reverse);
    expectRampThrough(low, high, true);
    const LegendEnds ends = legendEnds(readCanvas(*canvas));
    ASSERT_GE(ends.blueRow, 0);
    ASSERT_GE(ends.yellowRow, 0);
    EXPECT_LT(ends.blueRow, ends.yellowRow) << "the first colour now at the maximum, on top";

    tick(frame->reverseCheck, false);
    EXPECT_FALSE(shown().reverse);
    expectRampThrough(low, high);
}

TEST_F(FigureControlsGuiTest, OpenedViewSetsTheChecksAndTheRangeControls)
{
    ViewSettings view = rampView();
    view.legend = true;
    view.title = true;
    view.titleText = "Ramp";
    view.arrowKey = true;
    view.reverse = true;
    // Numbers whose shortest texts differ from their "%g" texts.
    view.range = {RangeMode::fixed, 0.1, 12345678.9};
    ASSERT_TRUE(open(view));
    EXPECT_TRUE(frame->legendItem->IsChecked());
    EXPECT_FALSE(frame->axesItem->IsChecked());
    EXPECT_TRUE(frame->titleItem->IsChecked());
    EXPECT_TRUE(frame->arrowKeyItem->IsChecked());
    EXPECT_TRUE(frame->reverseCheck->GetValue());
    EXPECT_EQ(frame->rangeChoice->GetSelection(), 1);
    EXPECT_TRUE(frame->rangeMinText->IsEnabled());
    EXPECT_EQ(fieldNumber(frame->rangeMinText), 0.1);
    EXPECT_EQ(fieldNumber(frame->rangeMaxText), 12345678.9);
    // Leaving the fields as they were keeps the view's very numbers.
    type(frame->rangeMinText, std::string(frame->rangeMinText->GetValue().utf8_str()), true);
    type(frame->rangeMaxText, std::string(frame->rangeMaxText->GetValue().utf8_str()));
    EXPECT_EQ(shown().range.min, 0.1);
    EXPECT_EQ(shown().range.max, 12345678.9);

    // A view without any of them clears the controls again.
    ASSERT_TRUE(open(rampView()));
    for (wxMenuItem* item :
         {frame->legendItem, frame->axesItem, frame->titleItem, frame->arrowKeyItem})
        EXPECT_FALSE(item->IsChecked()) << item->GetItemLabelText();
    EXPECT_FALSE(frame->reverseCheck->GetValue());
    EXPECT_EQ(frame->rangeChoice->GetSelection(), 0);
    EXPECT_FALSE(frame->rangeMinText->IsEnabled());
    EXPECT_TRUE(frame->rangeMinText->IsEmpty());
    EXPECT_EQ(shown().range.mode, RangeMode::data);
}

// The pointer readout asks for the domain's place before the next paint; the annotations it
// draws anew for a changed view must reach the screen all the same.
TEST_F(FigureControlsGuiTest, AnnotationsDrawnForThePointerStillReachThePaint)
{
    ViewSettings view = rampView();
    view.axes = true;
    ASSERT_TRUE(open(view));
    const CanvasPicture before = readCanvas(*canvas);
    canvas->scene->camera.zoom = 3.0f;
    canvas->scene->domainRect(before.width, before.height);
    const CanvasPicture after = readCanvas(*canvas);
    // The left axis's labels name other values at zoom 3 (the domain moves a little with
    // their width).
    int changed = 0;
    const int left = std::min(before.domain.x, after.domain.x);
    for (int y = before.domain.y; y < before.domain.bottom(); ++y)
        for (int x = 0; x < left; ++x)
            changed += before.at(x, y) != after.at(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20);
}

}  // namespace
}  // namespace Orv::Testing
