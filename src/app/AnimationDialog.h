// The modal dialog of "File" > "Export animation…": the first and last time step of the
// series (listed by their time labels), every how many steps a frame is made, and the frames
// per second of the movie.
#pragma once

#include "flow/NetCDFField.h"
#include "view/ViewSettings.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/spinctrl.h>


namespace Orv {

class AnimationDialog : public wxDialog {
public:
    // steps: the dataset's time axis, whose labels the choices list; the controls start at
    // `time` (its `to` of -1: the last step).
    AnimationDialog(wxWindow* parent, const PlaneAxis& steps, const ViewTime& time);

    // The series the controls show (`loop` as given); a last step before the first is the
    // first.
    ViewTime time() const;

    wxChoice* fromChoice = nullptr;
    wxChoice* toChoice = nullptr;
    wxSpinCtrl* stepSpin = nullptr;
    wxSpinCtrl* fpsSpin = nullptr;

private:
    bool loop = false;
};

}  // namespace Orv
