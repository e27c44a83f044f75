// Menu shortcuts and mnemonics typed as real key presses (XTest, through wx's input
// simulator) while the view has the keyboard focus, as it has after start-up, after every load
// and after any click in it. GUI tests run one at a time, so nothing else takes the keys.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "app/GLCanvas.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <string>

namespace Orv::Testing {
namespace {

// The window with "File" > "Quit" counted instead of ending the program.
class CountingFrame : public AnsweringFrame {
public:
    void OnQuit(wxCommandEvent&) override { ++quits; }
    int quits = 0;
};

class KeyboardGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<float> xs = evenly(16, 0.0f, 1.0f / 15.0f);
        writeDataset(files.file("plain"), datasetContent(xs, xs, false, 0, [](int, int, int e) {
                         return e == 0 ? 1.0f : 0.0f;
                     }));
        frame = new CountingFrame();
        frame->disableSettings();
        frame->Show(true);
        frame->Raise();
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
        {
            StreamCapture out(std::cout);
            frame->loadDataset(files.file("plain.gri"));
        }
        ASSERT_NE(frame->dataset, nullptr);
        frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            openedMenus.push_back(event.GetMenu());
            event.Skip();
        });
        // The pointer over the view, where a user clicks; X gives the keys to the window under
        // it when no window manager runs.
        const wxRect view = frame->canvas->GetScreenRect();
        input.MouseMove(view.x + view.width / 2, view.y + view.height / 2);
        focusView();
    }
    void TearDown() override { destroyAndWait(frame); }

    void focusView()
    {
        frame->canvas->SetFocus();
        ASSERT_TRUE(pumpUntil([this] { return wxWindow::FindFocus() == frame->canvas; }));
    }

    // One key with modifiers, pressed and released, then the window's answer to it.
    void press(int key, int modifiers)
    {
        input.Char(key, modifiers);
        pumpEvents();
    }

    TempDir files;
    CountingFrame* frame = nullptr;
    wxUIActionSimulator input;
    std::vector<wxMenu*> openedMenus;
    LogCapture log;
};

TEST_F(KeyboardGuiTest, ShortcutsReachTheMenuCommandsFromTheView)
{
    press('o', wxMOD_CONTROL);
    ASSERT_TRUE(pumpUntil([this] { return frame->requests.size() == 1; }, 3000));
    EXPECT_EQ(frame->requests[0].message, "Load flow dataset");
    // Once: the key is not handled a second time on its way up.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(frame->requests.size(), 1u);

    focusView();
    press('e', wxMOD_CONTROL);
    ASSERT_TRUE(pumpUntil([this] { return frame->requests.size() == 2; }, 3000));
    EXPECT_EQ(frame->requests[1].message, "Export as image");

    focusView();
    press('q', wxMOD_CONTROL);
    EXPECT_TRUE(pumpUntil([this] { return frame->quits == 1; }, 3000));
    EXPECT_EQ(frame->requests.size(), 2u);
}

TEST_F(KeyboardGuiTest, MnemonicsOpenTheMenusFromTheView)
{
    struct Case {
        int key;
        wxMenu* menu;
    };
    for (const Case& c :
         {Case{'f', frame->fileMenu}, Case{'t', frame->tfMenu}, Case{'v', frame->viewMenu}}) {
        SCOPED_TRACE(static_cast<char>(c.key));
        openedMenus.clear();
        focusView();
        press(c.key, wxMOD_ALT);
        EXPECT_TRUE(pumpUntil([&] { return !openedMenus.empty(); }, 3000));
        if (!openedMenus.empty()) {
            EXPECT_EQ(openedMenus.front(), c.menu);
        }
        // Escape closes the menu again.
        press(WXK_ESCAPE, wxMOD_NONE);
        pumpUntil([] { return false; }, 200);
    }
}

} // namespace
} // namespace Orv::Testing
