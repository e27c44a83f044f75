#include "app/MyApp.h"

#include "app/MainFrameEvt.h"

#include <wx/image.h>

#include <string>

bool MyApp::OnInit()
{
    // PNG reads the arrow and streamline textures; BMP, JPEG, PNG and TIFF write exports.
    wxInitAllImageHandlers();
    auto* frame = new Orv::MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->disableSettings();
    // "orvanel FILE.gri" opens that dataset as "File" > "Load" would.
    if (argc > 1)
        frame->openAtStart(std::string(argv[1].fn_str()));
    frame->Show(true);
    return true;
}
