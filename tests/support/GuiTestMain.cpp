// Entry point of the GUI test binary: a wx application without its own main loop, inside
// which GoogleTest runs. Tests create windows and pump events themselves.
#include "app/GuardedApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

namespace {

// The program's own application base, so handlers are guarded here as in the program.
class GuiTestApp : public Orv::GuardedApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

// A wx assertion would open a modal dialog and hang the run: make it a test failure.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion failed in " << func << ": " << cond << " " << msg;
}

// Under scripts/ctest-displays.sh every GUI test is given an X server of its own, named in the
// resource ctest allots it ("id:d99,slots:1" for display :99); elsewhere DISPLAY stays as set.
void useAllottedDisplay()
{
    const char* allotted = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (allotted == nullptr)
        return;
    const std::string text = allotted;
    const std::string key = "id:d";
    const std::size_t start = text.find(key);
    if (start == std::string::npos)
        return;
    const std::size_t end = text.find(',', start);
    const std::string number = text.substr(start + key.size(), end - start - key.size());
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests must work without a display (GoogleTest has taken the flag out of argv).
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    useAllottedDisplay();

    wxSetAssertHandler(failOnAssert);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx (is DISPLAY set?)\n");
        return 1;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
