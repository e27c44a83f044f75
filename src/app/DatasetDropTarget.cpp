#include "app/DatasetDropTarget.h"

#include <wx/filename.h>

#include <utility>

namespace Orv {

DatasetDropTarget::DatasetDropTarget(std::function<void(const std::string&)> open)
    : open(std::move(open))
{
}

bool DatasetDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names)
{
    for (const wxString& name : names) {
        if (wxFileName(name).GetExt().Lower() == "gri") {
            open(std::string(name.fn_str()));
            return true;
        }
    }
    return false;
}

}  // namespace Orv
