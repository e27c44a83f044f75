/*
 * Builds the animation export dialog from a time axis and a starting ViewTime, and reads the
 * chosen series back through time(). Both choices list every step label, the controls start
 * clamped to the axis, and time() reorders the two steps because the user can pick them in any
 * order.
 */
#include "app/AnimationDialog.h"

#include "movie/MovieWriter.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Orv {

AnimationDialog::AnimationDialog(wxWindow* parent, const PlaneAxis& steps, const ViewTime& time)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Export animation"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "animationDialog"),
      loop(time.loop)
{
    wxArrayString entries;
    for (int step = 0; step < steps.count(); ++step)
        entries.Add(wxString::FromUTF8(steps.label(step)));
    // Index of the last step, or 0 for an empty axis, so that every clamp below gets a range whose
    // low end is not above its high end.
    const int last = std::max(0, steps.count() - 1);
    fromChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0,
                              wxDefaultValidator, "fromChoice");
    toChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0,
                            wxDefaultValidator, "toChoice");
    fromChoice->SetSelection(std::clamp(time.from, 0, last));
    // A negative `to` starts at the last step; with 10 steps and to = -1, index 9 is selected.
    toChoice->SetSelection(time.to < 0 ? last : std::clamp(time.to, 0, last));
    // The stride runs from 1 to last, but is never below 1; with 10 steps it can reach 9.
    stepSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, 1, std::max(1, last), std::max(1, time.step),
                              "stepSpin");
    fpsSpin = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, maxMovieFps, std::clamp(time.fps, 1, maxMovieFps),
                             "fpsSpin");

    auto* grid = new wxFlexGridSizer(2, wxSize(12, 6));
    auto row = [this, grid](const char* text, wxWindow* control) {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    };
    row("From", fromChoice);
    row("To", toChoice);
    row("Every Nth step", stepSpin);
    row("Frames per second", fpsSpin);
    grid->AddGrowableCol(1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 12);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(sizer);
}

ViewTime AnimationDialog::time() const
{
    ViewTime chosen;
    // No selection (-1) becomes step 0; a `to` before `from` becomes `from`, so from 5 and to 2
    // give 5 to 5.
    chosen.from = std::max(0, fromChoice->GetSelection());
    chosen.to = std::max(chosen.from, toChoice->GetSelection());
    chosen.step = stepSpin->GetValue();
    chosen.fps = fpsSpin->GetValue();
    chosen.loop = loop;
    return chosen;
}

}  // namespace Orv
