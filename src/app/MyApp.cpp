#include "app/MyApp.h"

#include "app/MainFrameEvt.h"
#include "base/ErrorReport.h"

#include <string>

std::string MyApp::pathAtStart;

bool MyApp::OnInit()
{
    // Errors found below the window (OpenGL, effects) go to the window's error log.
    Orv::setErrorSink([](const std::string& message) {
        // Literal text: paths and compiler logs may hold '%'.
        wxLogError("%s", wxString::FromUTF8(message));
    });
    auto* frame = new Orv::MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->disableSettings();
    // "orvanel FILE.gri" opens that dataset as "File" > "Load" would, "orvanel FILE.orv" that
    // view as "File" > "Open view…" would.
    if (!pathAtStart.empty())
        frame->openAtStart(pathAtStart);
    frame->Show(true);
    return true;
}
