/*
 * Passes the path of the first dropped name with a dataset or view-file extension to the open
 * callback.
 */
#include "app/DatasetDropTarget.h"

#include "flow/FlowData.h"
#include "view/ViewFile.h"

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
        const std::string path(name.fn_str());
        // The .gri extension is compared in lower case; any names after the first match are not
        // looked at.
        if (wxFileName(name).GetExt().Lower() == "gri" || FlowData::isNetCDFPath(path) ||
            isViewFilePath(path)) {
            open(path);
            return true;
        }
    }
    return false;
}

}  // namespace Orv
