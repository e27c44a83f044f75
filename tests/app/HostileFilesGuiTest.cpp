// Names that are no regular file, and view files made to hurt, through every door of the real
// main window (the File menu, the path given at start-up, a drop): each is refused in one
// message while the window goes on, and a FIFO is never opened, so nothing waits for a writer.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "WaitingFifo.h"

#include "app/GLCanvas.h"
#include "app/MainFrameEvt.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Orv::Testing {
namespace {

class HostileFilesGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new AnsweringFrame();
        frame->disableSettings();
        frame->Show(true);
        ASSERT_TRUE(pumpUntil([this] { return frame->canvas->initialized; }));
    }
    void TearDown() override { destroyAndWait(frame); }

    TempDir files;
    AnsweringFrame* frame = nullptr;
    LogCapture log;
};

TEST_F(HostileFilesGuiTest, EveryDoorRefusesInOneMessageWithoutOpeningAFifo)
{
    struct Door {
        const char* name;
        std::function<void(const std::string& path)> open;
    };
    const Door doors[] = {
        {"File menu",
         [this](const std::string& path) {
             frame->answer = path;
             wxCommandEvent event(wxEVT_MENU, 0);
             if (path.size() > 4 && path.substr(path.size() - 4) == ".orv")
                 frame->OnOpenView(event);
             else
                 frame->OnLoadDataset(event);
         }},
        {"path at start-up", [this](const std::string& path) { frame->openAtStart(path); }},
        {"drop",
         [this](const std::string& path) {
             wxArrayString names;
             names.Add(path);
             auto* target = dynamic_cast<wxFileDropTarget*>(frame->canvas->GetDropTarget());
             ASSERT_NE(target, nullptr);
             EXPECT_TRUE(target->OnDropFiles(10, 10, names));
         }},
    };
    const std::string notRegular = "not a regular file (a device, a pipe or a socket)";
    std::string deep = "{\"orvanelView\": ";
    deep += std::string(100000, '[') + std::string(100000, ']') + "}";
    writeText(files.file("deep.orv"), deep);
    std::filesystem::create_directory(files.file("folder.nc"));
    int made = 0;
    for (const Door& door : doors) {
        // Each case makes its file and names the message it is refused with.
        struct Case {
            const char* name;
            std::function<std::string(std::unique_ptr<WaitingFifo>& fifo)> make;
            std::function<std::string(const std::string& path)> message;
            // A view file is opened without waiting and refused on the open file; a dataset
            // (or a view's dataset) is looked at by its name only.
            bool fifoMayBeOpened = false;
        };
        const auto fifoNamed = [&](const std::string& extension) {
            return [&, extension](std::unique_ptr<WaitingFifo>& fifo) {
                fifo = std::make_unique<WaitingFifo>(
                    files.file("pipe" + std::to_string(++made) + extension));
                EXPECT_TRUE(fifo->created());
                return fifo->path();
            };
        };
        const Case cases[] = {
            {"FIFO named .nc", fifoNamed(".nc"),
             [&](const std::string& path) {
                 return "The dataset was not loaded: " + path + ": " + notRegular;
             }},
            {"folder named .nc", [&](auto&) { return files.file("folder.nc"); },
             [](const std::string& path) {
                 return "The dataset was not loaded: " + path + ": a folder, not a dataset";
             }},
            {"FIFO named .orv", fifoNamed(".orv"),
             [&](const std::string& path) {
                 return "The view was not opened: " + path + ": " + notRegular;
             },
             true},
            {"view nested 100 000 deep", [&](auto&) { return files.file("deep.orv"); },
             [](const std::string& path) {
                 return "The view was not opened: " + path +
                        ": orvanelView: nested more than 64 levels deep";
             }},
            {"view of a FIFO",
             [&](std::unique_ptr<WaitingFifo>& fifo) {
                 fifo = std::make_unique<WaitingFifo>(files.file("data.nc"));
                 EXPECT_TRUE(fifo->created());
                 writeText(files.file("of-fifo.orv"),
                           R"({"orvanelView": 1, "dataset": {"path": "data.nc"}})");
                 return files.file("of-fifo.orv");
             },
             [&](const std::string& path) {
                 return "The view was not opened: " + path + ": dataset.path: '" +
                        files.file("data.nc") + "': " + notRegular;
             }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(door.name) + ", " + c.name);
            std::unique_ptr<WaitingFifo> fifo;
            const std::string path = c.make(fifo);
            log.clear();
            door.open(path);
            EXPECT_TRUE(pumpUntil([&] { return !log.errors().empty(); }));
            pumpEvents();
            ASSERT_EQ(log.errors().size(), 1u);
            EXPECT_EQ(log.errors()[0], c.message(path));
            EXPECT_TRUE(frame->velocityQuestions.empty());
            EXPECT_EQ(frame->dataset, nullptr);
            if (fifo && !c.fifoMayBeOpened) {
                EXPECT_FALSE(fifo->metReader()) << "the FIFO was opened";
            }
            fifo.reset();
            std::filesystem::remove(files.file("data.nc"));
        }
    }
}

} // namespace
} // namespace Orv::Testing
