#include "app/MyApp.h"

#include "app/MainFrameEvt.h"

#include <wx/image.h>

bool MyApp::OnInit()
{
    // PNG reads the arrow and streamline textures; BMP, JPEG, PNG and TIFF write exports.
    wxInitAllImageHandlers();
    auto* frame = new Orv::MainFrameEvt("Orvanel", wxSize(1024, 768));
    frame->disableSettings();
    frame->Show(true);
    return true;
}
