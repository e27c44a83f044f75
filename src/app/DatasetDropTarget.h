// Dropping a dataset's grid file (.gri) or a NetCDF file (.nc, .nc4, .cdf) on the main window
// opens it as "File" > "Load" does.
#pragma once

#include <wx/dnd.h>

#include <functional>
#include <string>

namespace Orv {

class DatasetDropTarget : public wxFileDropTarget {
public:
    // open: called with the dropped dataset's path (file-name encoding).
    explicit DatasetDropTarget(std::function<void(const std::string&)> open);

    // Opens the first dropped name that ends in ".gri", ".nc", ".nc4" or ".cdf" (any case);
    // false, and nothing opened, when there is none.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    std::function<void(const std::string&)> open;
};

}  // namespace Orv
