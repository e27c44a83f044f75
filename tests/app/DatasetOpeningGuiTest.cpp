// Other ways into a dataset than the file dialog, in the real main window: the path given at
// start-up, a file dropped on the window, and the keyboard shortcuts of the menus.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"
#include "app/GLCanvas.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/dnd.h>

#include <string>

namespace Orv::Testing {
namespace {

FlowDatasetContent smallDataset(int numChannels)
{
    return datasetContent(evenly(16, 0.0f, 0.1f), evenly(8, 0.0f, 0.1f), false, numChannels,
                          [](int i, int j, int e) {
                              return e == 0 ? 1.0f : e == 1 ? 0.1f * static_cast<float>(i - j) : 0.5f;
                          });
}

class DatasetOpeningGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDataset(files.file("first"), smallDataset(0));
        writeDataset(files.file("second"), smallDataset(2));
        frame = new AnsweringFrame();
        frame->disableSettings();
    }
    void TearDown() override { destroyAndWait(frame); }

    void showAndStart()
    {
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }

    wxFileDropTarget* dropTarget(wxWindow* window)
    {
        return dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    LogCapture log;
};

TEST_F(DatasetOpeningGuiTest, PathGivenAtStartUpOpensOnceTheCanvasHasStarted)
{
    // Before the window is shown, as the application does with its argument.
    frame->openAtStart(files.file("second.gri"));
    StreamCapture out(std::cout);
    showAndStart();
    ASSERT_TRUE(pumpUntil([this] { return frame->dataset != nullptr; }));
    EXPECT_EQ(frame->channelChoice->GetCount(), 3u);
    EXPECT_TRUE(frame->streamlinesPage->IsEnabled());
    EXPECT_EQ(frame->GetTitle(), wxString(L"Orvanel \u2014 second.gri"));
}

TEST_F(DatasetOpeningGuiTest, BadPathAtStartUpLeavesTheEmptyWindow)
{
    frame->openAtStart(files.file("missing.gri"));
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    showAndStart();
    ASSERT_TRUE(pumpUntil([&] { return err.text().find("missing.gri") != std::string::npos; }));
    EXPECT_EQ(frame->dataset, nullptr);
    EXPECT_FALSE(frame->channelPage->IsEnabled());
    EXPECT_FALSE(frame->fileMenu->FindItemByPosition(1)->IsEnabled());
    EXPECT_EQ(frame->GetTitle(), "Orvanel");
}

TEST_F(DatasetOpeningGuiTest, DroppedGridFileOpensAsTheMenuDoes)
{
    showAndStart();
    // The canvas takes most of the window; the rest of the window takes drops as well.
    for (wxWindow* window : {static_cast<wxWindow*>(frame->canvas), static_cast<wxWindow*>(frame)}) {
        ASSERT_NE(dropTarget(window), nullptr);
        // Nothing that is not a grid file is opened.
        wxArrayString others;
        others.Add(files.file("first.dat"));
        others.Add(files.file("notes.txt"));
        EXPECT_FALSE(dropTarget(window)->OnDropFiles(5, 5, others));
    }
    pumpEvents();
    EXPECT_EQ(frame->dataset, nullptr);

    StreamCapture out(std::cout);
    wxArrayString names;
    names.Add(files.file("notes.txt"));
    // Any case of the extension: the loader reads <base>.gri and <base>.dat.
    names.Add(files.file("first.GRI"));
    EXPECT_TRUE(dropTarget(frame->canvas)->OnDropFiles(20, 20, names));
    ASSERT_TRUE(pumpUntil([this] { return frame->dataset != nullptr; }));
    EXPECT_EQ(frame->channelChoice->GetCount(), 1u);
    // The title names the file as it was dropped.
    EXPECT_EQ(frame->GetTitle(), wxString(L"Orvanel \u2014 first.GRI"));

    // A second drop replaces the dataset as a second menu load does.
    wxArrayString second;
    second.Add(files.file("second.gri"));
    EXPECT_TRUE(dropTarget(frame)->OnDropFiles(20, 20, second));
    ASSERT_TRUE(pumpUntil([this] { return frame->channelChoice->GetCount() == 3u; }));
    EXPECT_EQ(frame->GetTitle(), wxString(L"Orvanel \u2014 second.gri"));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(DatasetOpeningGuiTest, MenusHaveMnemonicsAndShortcuts)
{
    EXPECT_EQ(frame->menuBar->GetMenuLabel(0), "&File");
    EXPECT_EQ(frame->menuBar->GetMenuLabel(1), "&Transfer function");
    struct Case {
        wxMenu* menu;
        int position;
        const char* text;
        int key;  // 0: no shortcut
        int flags = wxACCEL_CTRL;
    };
    for (const Case& c :
         {Case{frame->fileMenu, 0, "Load", 'O'}, Case{frame->fileMenu, 1, "Export image", 'E'},
          Case{frame->fileMenu, 2, "Quit", 'Q'},
          Case{frame->fileMenu, 3, "Open view\u2026", 'O', wxACCEL_CTRL | wxACCEL_SHIFT},
          Case{frame->fileMenu, 4, "Save view\u2026", 'S'},
          Case{frame->tfMenu, 0, "New", 0}, Case{frame->tfMenu, 1, "Load", 0},
          Case{frame->tfMenu, 2, "Save", 0}}) {
        SCOPED_TRACE(c.text);
        wxMenuItem* item = c.menu->FindItemByPosition(static_cast<size_t>(c.position));
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(c.text));
        EXPECT_TRUE(item->GetItemLabel().StartsWith("&")) << item->GetItemLabel();
        wxAcceleratorEntry* accel = item->GetAccel();
        if (c.key == 0) {
            EXPECT_EQ(accel, nullptr);
        } else {
            ASSERT_NE(accel, nullptr);
            EXPECT_EQ(accel->GetFlags(), c.flags);
            EXPECT_EQ(accel->GetKeyCode(), c.key);
        }
        delete accel;
    }
}

}  // namespace
}  // namespace Orv::Testing
