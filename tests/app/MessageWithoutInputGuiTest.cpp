// A refusal of what the command line named shows while the window only runs its event loop:
// no mouse move or key press is needed to bring the message up.
#include "render/OpenGL.h"

#include "AnsweringFrame.h"
#include "GuiTestHelpers.h"
#include "OutputCapture.h"
#include "TestFiles.h"

#include "app/GLCanvas.h"

#include <gtest/gtest.h>

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

// The window's log as the user sees it: like the toolkit's own log window, it holds what is
// logged and shows it (calls shown) only when the event loop flushes the log.
class ShowingLog : public wxLog {
public:
    explicit ShowingLog(std::function<void()> onShown)
        : onShown(std::move(onShown)), previous(wxLog::SetActiveTarget(this))
    {
    }
    ~ShowingLog() override { wxLog::SetActiveTarget(previous); }
    ShowingLog(const ShowingLog&) = delete;
    ShowingLog& operator=(const ShowingLog&) = delete;

    void Flush() override
    {
        wxLog::Flush();
        if (held.empty())
            return;
        shown.insert(shown.end(), held.begin(), held.end());
        held.clear();
        onShown();
    }

    std::vector<std::string> shown;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Error)
            held.push_back(msg.utf8_string());
    }

private:
    std::function<void()> onShown;
    wxLog* previous;
    std::vector<std::string> held;
};

struct StartCase {
    const char* name;
    const char* file;     // named on the command line, in a scratch folder
    const char* content;  // written there first; null: the file does not exist
    const char* refusal;  // how the message shown begins
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageWithoutInputGuiTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(MessageWithoutInputGuiTest, RefusalOfThePathGivenAtStartUpShowsWithoutInput)
{
    TempDir files;
    const std::string path = files.file(GetParam().file);
    if (GetParam().content != nullptr)
        writeText(path, GetParam().content);
    auto* frame = new AnsweringFrame();
    frame->disableSettings();
    frame->openAtStart(path);

    // Only the event loop runs: no simulated input, no yield from the test. The one timer
    // ends the wait should the message never come.
    wxGUIEventLoop loop;
    bool late = false;
    wxTimer deadline;
    deadline.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        late = true;
        loop.Exit();
    });
    bool shownInTime = false;
    ShowingLog log([&] {
        shownInTime = !late;
        if (loop.IsRunning())
            loop.ScheduleExit();
    });
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    frame->Show(true);
    deadline.StartOnce(30000);
    loop.Run();
    deadline.Stop();

    EXPECT_TRUE(shownInTime) << "the message waited for input";
    ASSERT_FALSE(log.shown.empty());
    EXPECT_EQ(log.shown.front().rfind(GetParam().refusal, 0), 0u) << log.shown.front();
    EXPECT_EQ(frame->dataset, nullptr);
    destroyAndWait(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWithoutInputGuiTest,
    ::testing::Values(
        StartCase{"MissingDataset", "missing.gri", nullptr, "The dataset was not loaded: "},
        StartCase{"UnreadableDataset", "short.gri", "not a grid file",
                  "The dataset was not loaded: "},
        StartCase{"BrokenView", "broken.orv", "{\"orvanelView\": ", "The view was not opened: "}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Orv::Testing
