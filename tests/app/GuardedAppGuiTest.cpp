// An event handler is a command's border: whatever it throws is told to the user in one line
// and the program goes on, the window with it.
#include "GuiTestHelpers.h"
#include "OutputCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Orv::Testing {
namespace {

TEST(GuardedAppGuiTest, AnExceptionFromAHandlerIsReportedAndTheWindowStays)
{
    LogCapture log;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "guarded");
    int thrown = 0;
    // Each id throws a different kind: a filesystem error, an out-of-memory error, or an int that
    // is not a std::exception.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
        ++thrown;
        if (event.GetId() == 1)
            throw std::filesystem::filesystem_error(
                "cannot look at the file", std::filesystem::path("x.gri"),
                std::make_error_code(std::errc::too_many_symbolic_link_levels));
        if (event.GetId() == 2)
            throw std::bad_alloc();
        throw 42;
    });
    for (int id : {1, 2, 3}) {
        wxCommandEvent menu(wxEVT_MENU, id);
        // The exception must be caught inside event processing and never reach the caller.
        EXPECT_NO_THROW(frame->ProcessWindowEvent(menu)) << id;
    }
    EXPECT_EQ(thrown, 3);
    ASSERT_EQ(log.errors().size(), 3u);
    // The filesystem message starts with the fixed prefix and carries the system error's text.
    EXPECT_EQ(log.errors()[0].rfind("The command was stopped: ", 0), 0u) << log.errors()[0];
    EXPECT_NE(log.errors()[0].find("Too many levels of symbolic links"), std::string::npos)
        << log.errors()[0];
    EXPECT_EQ(log.errors()[1], "The command was stopped: there is not enough memory for it.");
    EXPECT_EQ(log.errors()[2], "The command was stopped by an unexpected error.");
    // Every report fits on one line.
    for (const std::string& message : log.errors())
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    destroyAndWait(frame);
}

}  // namespace
}  // namespace Orv::Testing
