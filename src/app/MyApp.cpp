#include "app/MyApp.h"

#include "app/MainFrameEvt.h"

#include <wx/image.h>

#include <string>

std::string MyApp::pathAtStart;

bool MyApp::OnInit()
{
    // PNG reads the arrow and streamline textures; BMP, JPEG, PNG and TIFF write exports.
    wxInitAllImageHandlers();
    auto* frame = new Orv::MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->disableSettings();
    // "orvanel FILE.gri" opens that dataset as "File" > "Load" would, "orvanel FILE.orv" that
    // view as "File" > "Open view…" would.
    if (!pathAtStart.empty())
        frame->openAtStart(pathAtStart);
    frame->Show(true);
    return true;
}
