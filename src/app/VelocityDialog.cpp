/*
 * Builds the velocity question: both choices list the same candidate names in the same order and
 * start at the given pair, and pair() reads back whatever the user left selected, with names
 * passed to and from the toolkit as UTF-8.
 */
#include "app/VelocityDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace Orv {

VelocityDialog::VelocityDialog(wxWindow* parent, const std::string& fileName,
                               const VelocityChoice& choice, const VelocityPair& pair)
    : wxDialog(parent, wxID_ANY, "Velocity components")
{
    wxArrayString names;
    for (const std::string& name : choice.candidates)
        names.Add(wxString::FromUTF8(name));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                wxString::FromUTF8(fileName +
                                                   " holds more than one velocity.\n"
                                                   "Which variables are its components?")),
               0, wxALL, 10);
    // Two columns, a label then its choice, with 5 pixels between the rows and 10 between the
    // columns; each choice takes the spare width.
    auto* grid = new wxFlexGridSizer(2, 2, 5, 10);
    grid->Add(new wxStaticText(this, wxID_ANY, "x (eastward) component"), 0, wxALIGN_CENTER_VERTICAL);
    uChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    grid->Add(uChoice, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "y (northward) component"), 0, wxALIGN_CENTER_VERTICAL);
    vChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    grid->Add(vChoice, 1, wxEXPAND);
    sizer->Add(grid, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    // A name that is not among the candidates selects nothing, and pair() then returns an empty
    // string for that component.
    uChoice->SetStringSelection(wxString::FromUTF8(pair.u));
    vChoice->SetStringSelection(wxString::FromUTF8(pair.v));
    // Comes after every control is added, so the dialog is sized to hold them all.
    SetSizerAndFit(sizer);
    Centre();
}

VelocityPair VelocityDialog::pair() const
{
    return {std::string(uChoice->GetStringSelection().utf8_str()),
            std::string(vChoice->GetStringSelection().utf8_str())};
}

}  // namespace Orv
