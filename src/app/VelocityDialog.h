// The modal dialog that asks which two variables of a NetCDF file are the velocity's x and y
// components: a choice for each, listing every variable that may be one.
#pragma once

#include "flow/VelocityChoice.h"

#include <wx/choice.h>
#include <wx/dialog.h>

#include <string>

namespace Orv {

class VelocityDialog : public wxDialog {
public:
    // `pair` is preselected; `fileName` is named in the question.
    VelocityDialog(wxWindow* parent, const std::string& fileName, const VelocityChoice& choice,
                   const VelocityPair& pair);

    // The pair the choices show.
    VelocityPair pair() const;

    wxChoice* uChoice = nullptr;
    wxChoice* vChoice = nullptr;
};

}  // namespace Orv
