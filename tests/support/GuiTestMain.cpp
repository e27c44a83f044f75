// Entry point of the GUI test binary: a wx application without its own main loop, inside
// which GoogleTest runs. Tests create windows and pump events themselves.
#include "app/GuardedApp.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/image.h>

#include <cstring>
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

bool onlyListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests must work without a display.
    if (onlyListing(argc, argv))
        return RUN_ALL_TESTS();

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
