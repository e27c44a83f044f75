/*
 * Checks the main window as the application builds it: its menus, notebook pages, control texts,
 * names and start values, which parts are enabled before and after enableSettings, the empty
 * transfer function panel, and how the layout shares out extra space. The fixture makes a fresh
 * frame for each test, switches its settings off, shows it and pumps events until the canvas
 * reports it is initialized. TearDown destroys the frame and waits. RecordingFrame overrides every
 * handler to push a slot number, so one test can send synthetic events and check that each one
 * reaches exactly one handler. The last test binds handlers on the frame to see which events carry
 * on after their handler has run.
 */
#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include "app/MainFrameEvt.h"
#include "app/GLCanvas.h"
#include "app/TFPanel.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/statbox.h>

#include <functional>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// The main window as the application opens it.
class MainFrameGuiTest : public ::testing::Test {
protected:
    // Every fixture test starts from a shown frame whose settings are off and whose GL canvas is
    // ready.
    void SetUp() override
    {
        frame = new MainFrameEvt("Orvanel", wxSize(1024, 768));
        frame->disableSettings();
        frame->Show(true);
        // The tests read canvas and layout state, so if the canvas never reports initialized the
        // ASSERT stops the test here instead of letting it run on a half-built window.
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    // These are the Custom Streamline controls that stay disabled even after enableSettings, as
    // the enable test checks.
    std::vector<wxWindow*> customControls() const
    {
        return {frame->activateButton, frame->customList, frame->customColourButton,
                frame->customOpacitySlider, frame->customLineWidthSlider};
    }
    // These are the transfer function panel and the five notebook pages that enableSettings
    // switches on.
    std::vector<wxWindow*> settingsWindows() const
    {
        return {frame->tfPanel,        frame->channelPage, frame->arrowsPage,
                frame->streamlinesPage, frame->customPage,  frame->particlesPage};
    }

    MainFrameEvt* frame = nullptr;
};

TEST_F(MainFrameGuiTest, OpensWithOnlyLoadAndQuitUsable)
{
    EXPECT_EQ(frame->GetTitle(), "Orvanel");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetMinSize(), wxSize(640, 480));
    EXPECT_EQ(frame->GetMaxSize(), wxDefaultSize);

    // ASSERT rather than EXPECT, so the label reads for indexes 0 to 2 never run against a shorter
    // menu bar.
    ASSERT_EQ(frame->menuBar->GetMenuCount(), 3u);
    EXPECT_EQ(frame->menuBar->GetMenuLabelText(0), "File");
    EXPECT_EQ(frame->menuBar->GetMenuLabelText(1), "Transfer function");
    EXPECT_EQ(frame->menuBar->GetMenuLabelText(2), "View");
    // The kind defaults to a normal item; only the four View toggles in the table are check items.
    struct Item {
        wxMenu* menu;
        size_t position;
        const char* label;
        bool enabled;
        wxItemKind kind = wxITEM_NORMAL;
    };
    // Position 4 of the View menu is left out of the table, so its label and state are not checked
    // here.
    const Item items[] = {
        {frame->fileMenu, 0, "Load", true},   {frame->fileMenu, 1, "Export image", false},
        {frame->fileMenu, 2, "Quit", true},   {frame->fileMenu, 3, "Open view\u2026", true},
        {frame->fileMenu, 4, "Save view\u2026", false},
        {frame->fileMenu, 5, "Export animation\u2026", false}, {frame->tfMenu, 0, "New", false},
        {frame->tfMenu, 1, "Load", false},    {frame->tfMenu, 2, "Save", false},
        {frame->viewMenu, 0, "Legend", false, wxITEM_CHECK},
        {frame->viewMenu, 1, "Axes", false, wxITEM_CHECK},
        {frame->viewMenu, 2, "Title", false, wxITEM_CHECK},
        {frame->viewMenu, 3, "Arrow key", false, wxITEM_CHECK},
        {frame->viewMenu, 5, "Set title\u2026", false},
    };
    // The counts are checked on their own because the loop only visits listed positions, so an
    // extra item would otherwise go unnoticed.
    EXPECT_EQ(frame->fileMenu->GetMenuItemCount(), 6u);
    EXPECT_EQ(frame->tfMenu->GetMenuItemCount(), 3u);
    EXPECT_EQ(frame->viewMenu->GetMenuItemCount(), 6u);
    for (const auto& item : items) {
        SCOPED_TRACE(item.label);
        wxMenuItem* menuItem = item.menu->FindItemByPosition(item.position);
        // The label is converted explicitly from UTF-8 so the ellipsis in three of the labels
        // compares as a single character.
        EXPECT_EQ(menuItem->GetItemLabelText(), wxString::FromUTF8(item.label));
        EXPECT_EQ(menuItem->IsEnabled(), item.enabled);
        EXPECT_EQ(menuItem->GetKind(), item.kind);
        EXPECT_EQ(menuItem->GetHelp(), "");
    }

    // IsThisEnabled reads the window's own flag rather than the state it inherits from its parent,
    // so each page must have been disabled directly.
    for (wxWindow* window : settingsWindows())
        EXPECT_FALSE(window->IsThisEnabled()) << window->GetName();
    // Disabled on their own account too, not only through the page.
    for (wxWindow* window : customControls())
        EXPECT_FALSE(window->IsThisEnabled()) << window->GetName();

    // No dataset is loaded at start, so the channel choice is empty and the dataset pointer is
    // null.
    EXPECT_EQ(frame->channelChoice->GetCount(), 0u);
    EXPECT_EQ(frame->dataset, nullptr);
    // ASSERT so that the loop over five pages below never indexes a missing page.
    ASSERT_EQ(frame->notebook->GetPageCount(), 5u);
    EXPECT_EQ(frame->notebook->GetSelection(), 0);
    const char* titles[] = {"Channel", "Arrows", "Streamlines", "Custom Streamline", "Particles"};
    // Comparing the page pointers confirms that the notebook holds these exact panels, in this
    // order.
    const wxPanel* pages[] = {frame->channelPage, frame->arrowsPage, frame->streamlinesPage,
                              frame->customPage, frame->particlesPage};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(frame->notebook->GetPageText(i), titles[i]);
        EXPECT_EQ(frame->notebook->GetPage(i), pages[i]);
        EXPECT_EQ(pages[i]->GetName(), "panel");
    }
    EXPECT_EQ(frame->statusBar->GetFieldsCount(), 1);
    EXPECT_EQ(frame->statusBar->GetName(), "status_line");
    EXPECT_EQ(frame->notebook->GetName(), "notebook");
}

TEST_F(MainFrameGuiTest, ControlsCarryTheirTextsNamesAndStartValues)
{
    struct Text {
        wxWindow* window;
        const char* label;
        const char* name;
    };
    const Text texts[] = {
        {frame->channelLabel, "Channel", "staticText"},
        {frame->rangeLabel, "Range", "staticText"},
        {frame->reverseCheck, "Reverse", "check"},
        {frame->arrowsEnableCheck, "Enable", "check"},
        {frame->arrowOpacityLabel, "Opacity", "staticText"},
        {frame->arrowDensityLabel, "Density", "staticText"},
        {frame->arrowSizeLabel, "Size", "staticText"},
        {frame->arrowMagnitudeLabel, "Magnitude factor", "staticText"},
        {frame->arrowColourLabel, "Color", "staticText"},
        {frame->arrowColourButton, "choose color", "button"},
        {frame->streamlinesEnableCheck, "Enable", "check"},
        {frame->interpolationLabel, "Interpolation", "staticText"},
        {frame->stepSizeLabel, "Stepsize (1.00)", "staticText"},
        {frame->streamlineOpacityLabel, "Opacity", "staticText"},
        {frame->separationLabel, "Separation (dsep: 12.50)", "staticText"},
        {frame->distanceLabel, "Distance (dtest: 10.00)", "staticText"},
        {frame->lineWidthLabel, "Line width", "staticText"},
        {frame->streamlineColourLabel, "Color", "staticText"},
        {frame->streamlineColourButton, "choose color", "button"},
        {frame->taperingCheck, "Tapering", "check"},
        {frame->customEnableCheck, "Enable", "check"},
        {frame->drawStreamlineLabel, "Draw Streamline", "staticText"},
        {frame->activateButton, "activate", "button"},
        {frame->customOpacityLabel, "Opacity", "staticText"},
        {frame->customLineWidthLabel, "Line Width", "staticText"},
        {frame->customColourLabel, "Color", "staticText"},
        {frame->customColourButton, "choose color", "button"},
        {frame->deleteButton, "delete", "button"},
    };
    // SCOPED_TRACE adds the expected label to any failure inside this pass of the loop.
    for (const auto& text : texts) {
        SCOPED_TRACE(text.label);
        EXPECT_EQ(text.window->GetLabel(), text.label);
        EXPECT_EQ(text.window->GetName(), text.name);
    }
    // All five check boxes start unchecked, including Reverse on the channel page.
    for (wxCheckBox* check : {frame->arrowsEnableCheck, frame->streamlinesEnableCheck,
                              frame->taperingCheck, frame->customEnableCheck,
                              frame->reverseCheck})
        EXPECT_FALSE(check->GetValue()) << check->GetLabel();

    struct Slider {
        wxSlider* slider;
        int value;
    };
    // Each slider runs from 0 to 100; only the start values differ. For example, the step size
    // starts at 10 and the separation at 50.
    const Slider sliders[] = {
        {frame->arrowOpacitySlider, 100},     {frame->arrowDensitySlider, 100},
        {frame->arrowSizeSlider, 100},        {frame->arrowMagnitudeSlider, 100},
        {frame->stepSizeSlider, 10},          {frame->streamlineOpacitySlider, 100},
        {frame->separationSlider, 50},        {frame->distanceSlider, 80},
        {frame->lineWidthSlider, 20},         {frame->customOpacitySlider, 100},
        {frame->customLineWidthSlider, 40},
    };
    // The index is traced because sliders have no label of their own to identify them.
    for (size_t i = 0; i < std::size(sliders); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sliders[i].slider->GetValue(), sliders[i].value);
        EXPECT_EQ(sliders[i].slider->GetMin(), 0);
        EXPECT_EQ(sliders[i].slider->GetMax(), 100);
        EXPECT_EQ(sliders[i].slider->GetName(), "slider");
    }

    // ASSERT so that GetString(1) below is always in range.
    ASSERT_EQ(frame->interpolationChoice->GetCount(), 2u);
    EXPECT_EQ(frame->interpolationChoice->GetString(0), "Euler");
    EXPECT_EQ(frame->interpolationChoice->GetString(1), "Runge Kutta");
    EXPECT_EQ(frame->interpolationChoice->GetSelection(), 0);
    EXPECT_EQ(frame->channelChoice->GetName(), "choice");
    EXPECT_EQ(frame->customList->GetCount(), 0u);
    EXPECT_EQ(frame->customList->GetName(), "listBox");
    // wxLB_EXTENDED lets the user select several entries at once with Shift and Ctrl.
    EXPECT_TRUE(frame->customList->HasFlag(wxLB_EXTENDED));
    // Room for its entries and for the scroll bar that is always shown.
    EXPECT_GE(frame->customList->GetSize().x, 120);
    EXPECT_GE(frame->customList->GetSize().y, 100);
}

// enableSettings opens the pages, the panel and the menus, but the custom streamline controls stay
// off.
TEST_F(MainFrameGuiTest, EnableSettingsOpensPagesPanelAndMenusButLeavesCustomControls)
{
    frame->enableSettings();
    for (wxWindow* window : settingsWindows())
        EXPECT_TRUE(window->IsThisEnabled()) << window->GetName();
    // Positions 0 to 2 are Load, Export image and Quit in File, and New, Load and Save in Transfer
    // function. The last three File items are not checked here.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(frame->fileMenu->FindItemByPosition(i)->IsEnabled()) << i;
        EXPECT_TRUE(frame->tfMenu->FindItemByPosition(i)->IsEnabled()) << i;
    }
    // Separators are skipped; every other View item, including the check items, must now be
    // enabled.
    for (wxMenuItem* item : frame->viewMenu->GetMenuItems())
        EXPECT_TRUE(item->IsSeparator() || item->IsEnabled()) << item->GetItemLabelText();
    // Each custom control is still disabled on its own account after enableSettings.
    for (wxWindow* window : customControls())
        EXPECT_FALSE(window->IsThisEnabled()) << window->GetName();
}

TEST_F(MainFrameGuiTest, TransferFunctionPanelIsEmptyWhiteAndLinkedToTheCanvas)
{
    TFPanel* panel = frame->tfPanel;
    // The panel has a fixed size of 370 by 170 and sits directly in the frame, not in a notebook
    // page.
    EXPECT_EQ(panel->GetSize(), wxSize(370, 170));
    EXPECT_EQ(panel->GetParent(), frame);
    EXPECT_EQ(panel->GetName(), "panel");
    // The panel shares the frame's canvas pointer; with no data loaded, its data and transfer
    // function pointers are null.
    EXPECT_EQ(panel->canvas, frame->canvas);
    EXPECT_EQ(panel->flowData, nullptr);
    EXPECT_EQ(panel->transferFunction, nullptr);
    // The start values checked here are -1 for dragIndex and menuIndex and 0 for channelIndex.
    EXPECT_EQ(panel->dragIndex, -1);
    EXPECT_EQ(panel->menuIndex, -1);
    EXPECT_EQ(panel->channelIndex, 0);
    // wxBG_STYLE_CUSTOM means the toolkit does not erase the background, so the panel paints all
    // of it itself.
    EXPECT_EQ(panel->GetBackgroundStyle(), wxBG_STYLE_CUSTOM);
    struct Picture {
        // A reference to the bitmap is held; it stays valid only while the panel lives, which
        // covers this test.
        const wxBitmap& bitmap;
        wxSize size;
    };
    const Picture pictures[] = {{panel->background, wxSize(350, 150)},
                                {panel->colorBar, wxSize(350, 10)}};
    for (const auto& picture : pictures) {
        // ASSERT per picture so the pixel reads below stay inside the bitmap.
        ASSERT_EQ(picture.bitmap.GetSize(), picture.size);
        wxImage image = picture.bitmap.ConvertToImage();
        // Three pixels are sampled: the top-left corner, the bottom-right corner and an inner
        // point. For the 350 by 10 colour bar these are (0,0), (349,9) and (175,5).
        for (auto [x, y] : {std::pair{0, 0}, {349, picture.size.y - 1}, {175, 5}}) {
            EXPECT_EQ(image.GetRed(x, y), 255);
            EXPECT_EQ(image.GetGreen(x, y), 255);
            EXPECT_EQ(image.GetBlue(x, y), 255);
        }
    }
}

TEST_F(MainFrameGuiTest, ExtraSpaceGoesToTheCanvasAndTheNotebook)
{
    // This finds the window labelled "Transfer Function", the box that frames the panel in the
    // left column.
    wxWindow* tfBox = wxWindow::FindWindowByLabel("Transfer Function", frame);
    ASSERT_NE(tfBox, nullptr);
    EXPECT_GE(tfBox->GetSize().x, 360);
    EXPECT_GE(tfBox->GetSize().y, 170);

    const wxSize frameBefore = frame->GetSize();
    const wxSize canvasBefore = frame->canvas->GetSize();
    const wxSize notebookBefore = frame->notebook->GetSize();
    const wxSize boxBefore = tfBox->GetSize();
    // The frame is grown by 150 by 100; the expected sizes below are derived from this growth.
    const wxSize growth(150, 100);
    frame->SetSize(frameBefore + growth);
    // The resize arrives through events, so the test waits until the canvas size changes, then
    // pumps once more so any remaining layout settles.
    ASSERT_TRUE(pumpUntil([&] { return frame->canvas->GetSize() != canvasBefore; }));
    pumpEvents();
    // The canvas takes all of the growth, 150 wider and 100 taller. The notebook only grows 100
    // taller and the box keeps its size, so the left column keeps its width.
    EXPECT_EQ(frame->canvas->GetSize(), canvasBefore + growth);
    EXPECT_EQ(frame->notebook->GetSize(), notebookBefore + wxSize(0, growth.y));
    EXPECT_EQ(tfBox->GetSize(), boxBefore);
    // The canvas fills everything right of the left column, full height.
    EXPECT_EQ(frame->canvas->GetRect().GetRight(), frame->GetClientSize().x - 1);
    EXPECT_EQ(frame->canvas->GetPosition().y, 0);
    EXPECT_EQ(frame->canvas->GetSize().y, frame->GetClientSize().y);

    // Shrinking below the minimum size checked in the first test leaves the frame at 640 by 480 or
    // more.
    frame->SetSize(wxSize(300, 200));
    pumpEvents();
    EXPECT_GE(frame->GetSize().x, 640);
    EXPECT_GE(frame->GetSize().y, 480);
}

// Records which handler slot an event reached. Close and command events are consumed here;
// the size event goes on to the canvas as in the program.
class RecordingFrame : public MainFrameEvt {
public:
    // The title and size are the same as in the fixture, but disableSettings is not called, since
    // only routing is tested.
    RecordingFrame() : MainFrameEvt("Orvanel", wxSize(1024, 768)) {}
    // Holds the slot numbers that were reached, in order; the test clears it before each event.
    std::vector<int> calls;

// Each generated override records its slot and does not Skip, so the event stops at this handler.
#define RECORD(slot, handler, Event)                                                            \
    void handler(Event&) override { calls.push_back(slot); }
    // Slots 1 to 43 number the handlers; 32 is left for OnCanvasSize below.
    RECORD(1, OnCloseFrame, wxCloseEvent)
    RECORD(2, OnLoadDataset, wxCommandEvent)
    RECORD(3, OnExportImage, wxCommandEvent)
    RECORD(4, OnQuit, wxCommandEvent)
    RECORD(5, OnNewTransferFunction, wxCommandEvent)
    RECORD(6, OnLoadTransferFunction, wxCommandEvent)
    RECORD(7, OnSaveTransferFunction, wxCommandEvent)
    RECORD(8, OnPageChanged, wxNotebookEvent)
    RECORD(9, OnChannelSelected, wxCommandEvent)
    RECORD(10, OnArrowsEnable, wxCommandEvent)
    RECORD(11, OnArrowOpacity, wxScrollEvent)
    RECORD(12, OnArrowDensity, wxScrollEvent)
    RECORD(13, OnArrowSize, wxScrollEvent)
    RECORD(14, OnArrowMagnitude, wxScrollEvent)
    RECORD(15, OnArrowColour, wxCommandEvent)
    RECORD(16, OnStreamlinesEnable, wxCommandEvent)
    RECORD(17, OnInterpolation, wxCommandEvent)
    RECORD(18, OnStepSize, wxScrollEvent)
    RECORD(19, OnStreamlineOpacity, wxScrollEvent)
    RECORD(20, OnSeparation, wxScrollEvent)
    RECORD(21, OnDistance, wxScrollEvent)
    RECORD(22, OnLineWidth, wxScrollEvent)
    RECORD(23, OnStreamlineColour, wxCommandEvent)
    RECORD(24, OnTapering, wxCommandEvent)
    RECORD(25, OnCustomEnable, wxCommandEvent)
    RECORD(26, OnCustomActivate, wxCommandEvent)
    RECORD(27, OnCustomOpacity, wxScrollEvent)
    RECORD(28, OnCustomLineWidth, wxScrollEvent)
    RECORD(29, OnCustomColour, wxCommandEvent)
    RECORD(30, OnCustomListSelect, wxCommandEvent)
    RECORD(31, OnCustomDelete, wxCommandEvent)
    RECORD(33, OnOpenView, wxCommandEvent)
    RECORD(34, OnSaveView, wxCommandEvent)
    RECORD(35, OnLegendToggle, wxCommandEvent)
    RECORD(36, OnAxesToggle, wxCommandEvent)
    RECORD(37, OnTitleToggle, wxCommandEvent)
    RECORD(38, OnArrowKeyToggle, wxCommandEvent)
    RECORD(39, OnSetTitle, wxCommandEvent)
    RECORD(40, OnRangeMode, wxCommandEvent)
    RECORD(41, OnRangeEntered, wxCommandEvent)
    RECORD(42, OnRangeFocusLost, wxFocusEvent)
    RECORD(43, OnReverse, wxCommandEvent)
#undef RECORD
    void OnCanvasSize(wxSizeEvent& event) override
    {
        calls.push_back(32);
        // Skip lets the canvas's own size handling run after the slot is recorded.
        event.Skip();
    }
};

// These are all nine scroll event types a slider can send, used to test which of them each slider
// handler listens to.
const wxEventType allScrollEvents[] = {
    wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,     wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};

// The event is built as a real control would send it: it has the control's id and the control as
// its object, and processing starts at the control, so command events travel up to the frame.
void sendCommand(wxWindow* source, wxEventType type)
{
    wxCommandEvent event(type, source->GetId());
    event.SetEventObject(source);
    source->ProcessWindowEvent(event);
}

// The same as sendCommand for a slider. wxScrollEvent is a command event, so it also travels to
// the parent windows.
void sendScroll(wxWindow* slider, wxEventType type)
{
    wxScrollEvent event(type, slider->GetId());
    event.SetEventObject(slider);
    slider->ProcessWindowEvent(event);
}

TEST(MainFrameBindingGuiTest, EveryEventReachesItsHandlerSlotThroughTheOverride)
{
    auto* frame = new RecordingFrame();
    frame->Show(true);
    pumpUntil([frame] { return frame->canvas->initialized; });
    // Captures standard output so that lines printed by handlers, such as the canvas size line, do
    // not reach the test log.
    StreamCapture out(std::cout);

    struct Binding {
        int slot;
        std::function<void()> send;
    };
    // Builds a sender for the menu item at a position. The menu event gets that item's id and is
    // processed by the frame, where menu events are delivered.
    auto menu = [frame](wxMenu* m, size_t position) {
        return [frame, m, position] {
            wxCommandEvent event(wxEVT_MENU, m->FindItemByPosition(position)->GetId());
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
        };
    };
    // Builds a sender that fires the given command event from the given control.
    auto command = [](wxWindow* source, wxEventType type) {
        return [source, type] { sendCommand(source, type); };
    };
    const Binding bindings[] = {
        {1,
         [frame] {
             // The close event is sent to the frame itself; only slot 1 may record it.
             wxCloseEvent event(wxEVT_CLOSE_WINDOW, frame->GetId());
             event.SetEventObject(frame);
             frame->ProcessWindowEvent(event);
         }},
        {2, menu(frame->fileMenu, 0)},
        {3, menu(frame->fileMenu, 1)},
        {4, menu(frame->fileMenu, 2)},
        {33, menu(frame->fileMenu, 3)},
        {34, menu(frame->fileMenu, 4)},
        {5, menu(frame->tfMenu, 0)},
        {6, menu(frame->tfMenu, 1)},
        {7, menu(frame->tfMenu, 2)},
        {8,
         [frame] {
             // The page change reports page 1 as the new selection and page 0 as the old one.
             wxNotebookEvent event(wxEVT_NOTEBOOK_PAGE_CHANGED, frame->notebook->GetId(), 1, 0);
             event.SetEventObject(frame->notebook);
             frame->notebook->ProcessWindowEvent(event);
         }},
        {9, command(frame->channelChoice, wxEVT_CHOICE)},
        {10, command(frame->arrowsEnableCheck, wxEVT_CHECKBOX)},
        {15, command(frame->arrowColourButton, wxEVT_BUTTON)},
        {16, command(frame->streamlinesEnableCheck, wxEVT_CHECKBOX)},
        {17, command(frame->interpolationChoice, wxEVT_CHOICE)},
        {23, command(frame->streamlineColourButton, wxEVT_BUTTON)},
        {24, command(frame->taperingCheck, wxEVT_CHECKBOX)},
        {25, command(frame->customEnableCheck, wxEVT_CHECKBOX)},
        {26, command(frame->activateButton, wxEVT_BUTTON)},
        {29, command(frame->customColourButton, wxEVT_BUTTON)},
        {30, command(frame->customList, wxEVT_LISTBOX)},
        {31, command(frame->deleteButton, wxEVT_BUTTON)},
        {35, menu(frame->viewMenu, 0)},
        {36, menu(frame->viewMenu, 1)},
        {37, menu(frame->viewMenu, 2)},
        {38, menu(frame->viewMenu, 3)},
        {39, menu(frame->viewMenu, 5)},
        {40, command(frame->rangeChoice, wxEVT_CHOICE)},
        {41, command(frame->rangeMinText, wxEVT_TEXT_ENTER)},
        {41, command(frame->rangeMaxText, wxEVT_TEXT_ENTER)},
        {42,
         [frame] {
             // Focus events do not travel to parent windows, so the kill-focus event is processed
             // on the text control itself.
             wxFocusEvent event(wxEVT_KILL_FOCUS, frame->rangeMinText->GetId());
             event.SetEventObject(frame->rangeMinText);
             frame->rangeMinText->ProcessWindowEvent(event);
         }},
        {42,
         [frame] {
             wxFocusEvent event(wxEVT_KILL_FOCUS, frame->rangeMaxText->GetId());
             event.SetEventObject(frame->rangeMaxText);
             frame->rangeMaxText->ProcessWindowEvent(event);
         }},
        {43, command(frame->reverseCheck, wxEVT_CHECKBOX)},
        {32,
         [frame] {
             // The size event carries the canvas's current size and starts at the canvas, where
             // slot 32 records it and then skips.
             wxSizeEvent event(frame->canvas->GetSize(), frame->canvas->GetId());
             event.SetEventObject(frame->canvas);
             frame->canvas->ProcessWindowEvent(event);
         }},
    };
    // Exactly one slot must be recorded per event, so a handler bound twice, or an event reaching
    // two slots, fails the check.
    for (const auto& binding : bindings) {
        frame->calls.clear();
        binding.send();
        EXPECT_EQ(frame->calls, std::vector<int>{binding.slot}) << "slot " << binding.slot;
    }

    struct SliderBinding {
        int slot;
        wxSlider* slider;
        bool followsThumb;  // all nine scroll events, else only the end of a scroll action
    };
    const SliderBinding sliders[] = {
        {11, frame->arrowOpacitySlider, true},      {12, frame->arrowDensitySlider, true},
        {13, frame->arrowSizeSlider, true},         {14, frame->arrowMagnitudeSlider, true},
        {18, frame->stepSizeSlider, false},         {19, frame->streamlineOpacitySlider, true},
        {20, frame->separationSlider, false},       {21, frame->distanceSlider, false},
        {22, frame->lineWidthSlider, true},         {27, frame->customOpacitySlider, true},
        {28, frame->customLineWidthSlider, true},
    };
    for (const auto& binding : sliders) {
        for (wxEventType type : allScrollEvents) {
            frame->calls.clear();
            sendScroll(binding.slider, type);
            // For example, the step size slider (slot 18, followsThumb false) records only on
            // wxEVT_SCROLL_CHANGED and nothing for the other eight types. Opacity sliders record
            // on all nine.
            bool expected = binding.followsThumb || type == wxEVT_SCROLL_CHANGED;
            EXPECT_EQ(frame->calls, expected ? std::vector<int>{binding.slot} : std::vector<int>{})
                << "slot " << binding.slot << " event " << type;
        }
    }
    // The frame is destroyed by hand because this test has no fixture TearDown.
    destroyAndWait(frame);
}

TEST_F(MainFrameGuiTest, HandlersWithoutOverrideSkipAndTheListSelectionIsConsumed)
{
    // A command event that a handler skips travels on to the frame's own handlers.
    std::vector<wxEventType> reachedFrame;
    // A wxNotebookEvent is a command event, so one lambda can record both event types.
    auto seen = [&reachedFrame](wxCommandEvent& event) { reachedFrame.push_back(event.GetEventType()); };
    frame->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, seen);
    frame->Bind(wxEVT_LISTBOX, seen);

    wxNotebookEvent pageChanged(wxEVT_NOTEBOOK_PAGE_CHANGED, frame->notebook->GetId(), 1, 0);
    pageChanged.SetEventObject(frame->notebook);
    frame->notebook->ProcessWindowEvent(pageChanged);
    sendCommand(frame->customList, wxEVT_LISTBOX);
    // Only the page change reaches the frame: its handler skips, while the list selection handler
    // consumes its event.
    EXPECT_EQ(reachedFrame, std::vector<wxEventType>{wxEVT_NOTEBOOK_PAGE_CHANGED});

    // The canvas size slot skips, so the canvas's own size handling runs.
    StreamCapture out(std::cout);
    // The size event is sent to the canvas; the check below expects the single line "size w: … y:
    // …" on standard output, built from the canvas's client size.
    wxSizeEvent resized(frame->canvas->GetSize(), frame->canvas->GetId());
    resized.SetEventObject(frame->canvas);
    frame->canvas->ProcessWindowEvent(resized);
    wxSize client = frame->canvas->GetClientSize();
    EXPECT_EQ(out.lines(), std::vector<std::string>{"size w: " + std::to_string(client.x) +
                                                    " y: " + std::to_string(client.y)});
}

}  // namespace
}  // namespace Orv::Testing
