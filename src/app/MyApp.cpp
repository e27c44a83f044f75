#include "app/MyApp.h"

#include "app/MainFrameEvt.h"
#include "base/Folders.h"

#include <wx/image.h>
#include <wx/log.h>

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
    // Told once, now, rather than as an effect error at every paint of a dataset.
    const std::string missingEffects = Orv::missingEffectFilesMessage();
    if (!missingEffects.empty())
        wxLogError("%s", wxString::FromUTF8(missingEffects));
    return true;
}
