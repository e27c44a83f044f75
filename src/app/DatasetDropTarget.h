// Dropping a dataset's grid file (.gri) or a NetCDF file (.nc, .nc4, .cdf) on the main window
// opens it as "File" > "Load" does; a view file (.orv) opens as "File" > "Open view…" does.
#pragma once

#include <wx/dnd.h>

#include <functional>
#include <string>

namespace Orv {

class DatasetDropTarget : public wxFileDropTarget {
public:
    // open: called with the dropped file's path (file-name encoding).
    explicit DatasetDropTarget(std::function<void(const std::string&)> open);

    // Opens the first dropped name that ends in ".gri", ".nc", ".nc4", ".cdf" or ".orv" (any
    // case);
    // false, and nothing opened, when there is none.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override;

private:
    std::function<void(const std::string&)> open;
};

}  // namespace Orv
