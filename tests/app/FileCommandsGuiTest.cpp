// The main window's file commands through their menus: "File" > "Export image" and the
// "Transfer function" menu's "New", "Load" and "Save", with their dialogs answered by the test,
// and the real file dialog created as an open or a save dialog as asked.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "../flow/FlowTestData.h"

#include "app/MainFrameEvt.h"
#include "flow/FlowData.h"
#include "app/GLCanvas.h"
#include "render/ImageExport.h"
#include "app/TFPanel.h"
#include "tf/TransferFunction.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>

#include <string>
#include <vector>

#include <dlfcn.h>

namespace Orv::Testing {
namespace {

// 32 × 16 points over x 0..2, y 0..1 with a velocity and one scalar channel.
FlowDatasetContent smallDataset()
{
    // The x positions run 0 to 2 in 31 steps and the y positions 0 to 1 in 15, so the grid spans x
    // 0..2, y 0..1 with both ends included.
    std::vector<float> xs = evenly(32, 0.0f, 2.0f / 31.0f);
    std::vector<float> ys = evenly(16, 0.0f, 1.0f / 15.0f);
    // Element 0 is 1 + i, so it runs 1 at the left column to 32 at the right; element 3, the
    // scalar channel, is the row index j, 0 .. 15; the other elements are zero.
    return datasetContent(xs, ys, false, 1, [](int i, int j, int e) {
        return e == 0 ? 1.0f + static_cast<float>(i) : e == 3 ? static_cast<float>(j) : 0.0f;
    });
}

// Equal only when both lists have the same length and every field of every point matches exactly;
// the save-and-load test relies on the file giving back the very floats.
bool samePoints(const std::vector<TFPoint>& a, const std::vector<TFPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].x != b[k].x || a[k].y != b[k].y || a[k].r != b[k].r || a[k].g != b[k].g ||
            a[k].b != b[k].b || a[k].a != b[k].a)
            return false;
    }
    return true;
}

class FileCommandsGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the image handlers wxImage cannot read the PNG that the export test writes.
        wxInitAllImageHandlers();
        writeDataset(files.file("small"), smallDataset());
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        // Waiting for the canvas to initialise first lets later GL calls and canvas reads find a
        // live context.
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    // Answers the dataset dialog with the grid, then clears the recorded requests so a test's own
    // requests start at index 0, and clears the answer so later dialogs are cancelled unless a
    // test sets one.
    void load()
    {
        frame->answer = files.file("small.gri");
        menu(frame->fileMenu, 0);
        ASSERT_NE(frame->dataset, nullptr);
        frame->requests.clear();
        frame->answer.clear();
    }

    // Chooses item `position` of the menu, as a click on it does.
    void menu(wxMenu* which, size_t position)
    {
        // Menu positions used below: File 0 opens a dataset and 1 exports; Transfer function 0 is
        // New, 1 Load and 2 Save.
        wxCommandEvent event(wxEVT_MENU, which->FindItemByPosition(position)->GetId());
        event.SetEventObject(frame);
        StreamCapture out(std::cout);
        frame->ProcessWindowEvent(event);
        // Events queued by the handler are handled before the caller checks the result.
        pumpEvents();
    }

    std::vector<TFPoint>& velocityPoints()
    {
        // Returned by reference, so tests edit the live function in place.
        return frame->dataset->velocity->transferFunction.points;
    }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    LogCapture log;
};

TEST_F(FileCommandsGuiTest, DialogsAskWithTheirMessagesStylesAndFolders)
{
    // Without a dataset the export asks nothing.
    menu(frame->fileMenu, 1);
    // With no dataset loaded, export returns before any dialog is requested.
    EXPECT_TRUE(frame->requests.empty());

    load();
    menu(frame->fileMenu, 1);
    menu(frame->tfMenu, 1);
    menu(frame->tfMenu, 2);
    // One request per command, in the order chosen: export, load, save.
    ASSERT_EQ(frame->requests.size(), 3u);
    const FileDialogRequest& exportRequest = frame->requests[0];
    EXPECT_EQ(exportRequest.message, "Export as image");
    EXPECT_EQ(exportRequest.wildcard,
              "image files (*.bmp, *.jpg, *.png, *.tif)|*.tif;*.bmp;*.jpg;*.png|All files|*.*");
    EXPECT_EQ(exportRequest.style, wxFD_SAVE);
    EXPECT_EQ(exportRequest.directory, "data/export/");
    const FileDialogRequest& loadRequest = frame->requests[1];
    EXPECT_EQ(loadRequest.message, "Load transfer function");
    EXPECT_EQ(loadRequest.wildcard, "transfer function files|*.tf|All files|*.*");
    EXPECT_EQ(loadRequest.style, wxFD_OPEN);
    EXPECT_EQ(loadRequest.directory, "data/tf/");
    const FileDialogRequest& saveRequest = frame->requests[2];
    EXPECT_EQ(saveRequest.message, "Save transfer function");
    EXPECT_EQ(saveRequest.wildcard, "transfer function files|*.tf|All files|*.*");
    EXPECT_EQ(saveRequest.style, wxFD_SAVE);
    EXPECT_EQ(saveRequest.directory, "data/tf/");
    // Cancelled dialogs leave everything as it was.
    EXPECT_EQ(velocityPoints().size(), 2u);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(FileCommandsGuiTest, ExportWritesTheViewOverAnExistingFile)
{
    load();
    const std::string path = files.file("view.png");
    // The file already exists with unrelated text, so an image can only be read back from it if
    // the export overwrote it.
    writeText(path, "an older picture");
    frame->answer = path;
    menu(frame->fileMenu, 1);
    const wxImage image(path);
    ASSERT_TRUE(image.IsOk());
    const wxSize client = frame->canvas->GetClientSize();
    GLint maxSize = 0;
    frame->canvas->makeCurrent();
    // The context must be current before querying GL; the texture limit feeds exportSize just as
    // it does for the window, so the expected size matches.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const auto [width, height] = exportSize(path, client.x, client.y, maxSize);
    EXPECT_EQ(image.GetWidth(), width);
    EXPECT_EQ(image.GetHeight(), height);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

TEST_F(FileCommandsGuiTest, NewRestoresTheEditedChannelsDefaultOnly)
{
    load();
    // Both functions get an extra point, so the test can tell which one New resets.
    velocityPoints().insert(velocityPoints().begin() + 1, TFPoint{100, 40, 1, 0, 0, 0.7f});
    std::vector<TFPoint>& channelPoints = frame->dataset->channels[0]->transferFunction.points;
    channelPoints.insert(channelPoints.begin() + 1, TFPoint{200, 90, 0, 1, 0, 0.4f});
    const std::vector<TFPoint> channelBefore = channelPoints;

    menu(frame->tfMenu, 0);
    TransferFunction fresh;
    fresh.rebuildColorTable();
    EXPECT_TRUE(samePoints(velocityPoints(), fresh.points));
    // New resets only the velocity's function; the channel's edited points survive untouched.
    EXPECT_TRUE(samePoints(channelPoints, channelBefore));
    // The panel's repaint has uploaded the default table: the velocity's texture ramps again.
    paintNow(frame->tfPanel);
    frame->canvas->makeCurrent();
    // The buffer holds 4096 RGBA texels, one per colour-table entry; texel 2048 is compared by its
    // red value against the default table's middle entry.
    std::vector<float> texels(4096 * 4);
    glBindTexture(GL_TEXTURE_1D, frame->dataset->velocity->transferFunction.texture.id);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_RGBA, GL_FLOAT, texels.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    EXPECT_NEAR(texels[2048 * 4], fresh.colorTable[2048].r, 1e-3f);
}

TEST_F(FileCommandsGuiTest, SaveThenLoadLeavesTheFunctionAsItWas)
{
    load();
    velocityPoints().insert(velocityPoints().begin() + 1, TFPoint{120, 30, 0.5f, 0.25f, 1, 0.75f});
    const std::vector<TFPoint> edited = velocityPoints();
    const std::string path = files.file("edited.tf");
    frame->answer = path;
    // Save writes to the answered path, New brings back the two default points, and Load reads the
    // same path back, since the answer is still set.
    menu(frame->tfMenu, 2);
    menu(frame->tfMenu, 0);
    ASSERT_EQ(velocityPoints().size(), 2u);
    menu(frame->tfMenu, 1);
    EXPECT_TRUE(samePoints(velocityPoints(), edited));
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
}

// Looks at every modal dialog about to be shown and cancels it unshown, keeping what the GTK
// dialog behind a file dialog really is.
class DialogInspector : public wxModalDialogHook {
public:
    // The hook sees dialogs only while the inspector exists.
    DialogInspector() { Register(); }
    ~DialogInspector() override { Unregister(); }

    struct Seen {
        int action = -1;  // GtkFileChooserAction: 0 open, 1 save
        wxString message;
        wxString wildcard;
        wxString directory;
    };
    std::vector<Seen> seen;

protected:
    // When Enter returns wxID_CANCEL, wx skips the dialog and ShowModal returns that value, so no
    // dialog ever appears.
    int Enter(wxDialog* dialog) override
    {
        if (auto* fileDialog = wxDynamicCast(dialog, wxFileDialog)) {
            using GetAction = int (*)(void*);
            // The GTK function is looked up at run time; if it is absent, the action is recorded
            // as -1, which fails the check against 0 or 1.
            auto getAction =
                reinterpret_cast<GetAction>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_action"));
            seen.push_back({getAction != nullptr ? getAction(fileDialog->GetHandle()) : -1,
                            fileDialog->GetMessage(), fileDialog->GetWildcard(),
                            fileDialog->GetDirectory()});
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// The window's own seam with the real dialog, created as an open or a save dialog as asked.
TEST(FileDialogGuiTest, SaveRequestsOpenRealSaveDialogs)
{
    // These are GTK's values for the open and save chooser actions.
    constexpr int openAction = 0;
    constexpr int saveAction = 1;
    auto* frame = new MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->Show(true);
    pumpEvents();
    DialogInspector inspector;
    for (const FileDialogRequest& request :
         {MainFrameEvt::exportDialogRequest(), MainFrameEvt::saveTransferFunctionDialogRequest(),
          MainFrameEvt::loadTransferFunctionDialogRequest(),
          MainFrameEvt::datasetDialogRequest()}) {
        SCOPED_TRACE(std::string(request.message.utf8_str()));
        inspector.seen.clear();
        std::string path = "unchanged";
        // A cancelled choice returns false and leaves the path as it was.
        EXPECT_FALSE(frame->chooseFile(request, path));
        EXPECT_EQ(path, "unchanged");
        ASSERT_EQ(inspector.seen.size(), 1u);
        const DialogInspector::Seen& dialog = inspector.seen[0];
        // A save dialog is expected only when the request sets a style that includes wxFD_SAVE;
        // every other request should produce an open dialog.
        const bool wantSave = request.setStyle && (request.style & wxFD_SAVE) != 0;
        EXPECT_EQ(dialog.action, wantSave ? saveAction : openAction);
        EXPECT_EQ(dialog.message, request.message);
        EXPECT_EQ(dialog.wildcard, request.wildcard);
    }
    destroyAndWait(frame);
}

}  // namespace
}  // namespace Orv::Testing
