// The main window's figure controls: the "View" menu's annotations and title, and the Channel
// page's colour range and Reverse box.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"

#include <wx/log.h>
#include <wx/textdlg.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace Orv {
namespace {

// A field's number: its whole text (spaces around it aside) read in the C locale, finite.
std::optional<double> fieldValue(const wxTextCtrl* field)
{
    wxString text = field->GetValue();
    text.Trim(true).Trim(false);
    double value = 0.0;
    if (text.empty() || !text.ToCDouble(&value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back as value, in any locale: a field that is shown and then
// left unchanged applies exactly the number it was filled with.
template <typename Real> wxString shortestText(Real value)
{
    char text[64];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    return wxString(text, static_cast<size_t>(end.ptr - text));
}

void markField(wxTextCtrl* field, bool valid)
{
    // wxNullColour gives the field the theme's own background back.
    field->SetBackgroundColour(valid ? wxNullColour : MainFrameEvt::invalidFieldColour());
    field->Refresh();
}

}  // namespace

wxColour MainFrameEvt::invalidFieldColour()
{
    return wxColour(255, 128, 128);
}

bool MainFrameEvt::chooseTitle(std::string& text)
{
    wxTextEntryDialog dialog(this, "Title above the picture (empty: the dataset's file name)",
                             "Set title", wxString::FromUTF8(text));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    text = std::string(dialog.GetValue().utf8_str());
    return true;
}

void MainFrameEvt::OnLegendToggle(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.legend = legendItem->IsChecked(); });
}

void MainFrameEvt::OnAxesToggle(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.axes = axesItem->IsChecked(); });
}

void MainFrameEvt::OnTitleToggle(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.title = titleItem->IsChecked(); });
}

void MainFrameEvt::OnArrowKeyToggle(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.arrowKey = arrowKeyItem->IsChecked(); });
}

void MainFrameEvt::OnSetTitle(wxCommandEvent&)
{
    if (dataset == nullptr)
        return;
    std::string text = viewSettings().titleText;
    if (!chooseTitle(text))
        return;
    // Spaces alone would draw an empty band above the domain.
    const wxString trimmed = wxString::FromUTF8(text).Trim(true).Trim(false);
    titleItem->Check(true);
    changeView([&trimmed](ViewSettings& v) {
        v.titleText = std::string(trimmed.utf8_str());
        v.title = true;
    });
}

void MainFrameEvt::OnRangeMode(wxCommandEvent&)
{
    const int selection = rangeChoice->GetSelection();
    const bool fixed = selection == 1;
    rangeMinText->Enable(fixed);
    rangeMaxText->Enable(fixed);
    if (!fixed) {
        // The fields keep their text for the next "fixed"; only the fixed range says so.
        markField(rangeMinText, true);
        markField(rangeMaxText, true);
        const RangeMode mode = selection == 2 ? RangeMode::allSteps : RangeMode::data;
        changeView([mode](ViewSettings& v) { v.range.mode = mode; });
        // The span read shows in the fields; a reading that was stopped goes back to "data".
        if (mode == RangeMode::allSteps)
            showRange(viewSettings());
        return;
    }
    // A channel without data at the step shown has no range to start from: the fields stay
    // empty for the user's values.
    const auto range = canvas->scene->colourRange();
    if (rangeMinText->IsEmpty() && rangeMaxText->IsEmpty() && range) {
        // The data's values are single precision: their shortest float text is exact.
        rangeMinText->ChangeValue(shortestText(static_cast<float>(range->first)));
        rangeMaxText->ChangeValue(shortestText(static_cast<float>(range->second)));
    }
    applyRangeFields();
}

void MainFrameEvt::OnRangeEntered(wxCommandEvent&)
{
    applyRangeFields();
}

void MainFrameEvt::OnRangeFocusLost(wxFocusEvent& event)
{
    // The focus moves on as usual (GTK draws the field unfocused).
    event.Skip();
    applyRangeFields();
}

void MainFrameEvt::applyRangeFields()
{
    if (dataset == nullptr || rangeChoice->GetSelection() != 1)
        return;
    const std::optional<double> low = fieldValue(rangeMinText);
    const std::optional<double> high = fieldValue(rangeMaxText);
    // A pair in the wrong order marks both fields: either may be the one to change.
    const bool ordered = !low || !high || *low < *high;
    markField(rangeMinText, low && ordered);
    markField(rangeMaxText, high && ordered);
    if (!low || !high || !ordered)
        return;
    const ViewRange range{RangeMode::fixed, *low, *high};
    const ViewRange now = viewSettings().range;
    if (now.mode == range.mode && now.min == range.min && now.max == range.max)
        return;
    changeView([&range](ViewSettings& v) { v.range = range; });
}

void MainFrameEvt::OnReverse(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.reverse = reverseCheck->GetValue(); });
}

void MainFrameEvt::reportRangeProblem()
{
    const std::string& problem = canvas->scene->rangeProblem;
    if (problem.empty())
        return;
    showRange(viewSettings());
    const wxString text =
        wxString::FromUTF8("The range over all steps was not read (" + problem + "): the colours " +
                           "span the step shown.");
    if (problem == "stopped")
        SetStatusText(text);
    else
        wxLogError("%s", text);
}

void MainFrameEvt::showRange(const ViewSettings& view)
{
    const bool fixed = view.range.mode == RangeMode::fixed;
    const bool allSteps = view.range.mode == RangeMode::allSteps;
    rangeChoice->SetSelection(fixed ? 1 : allSteps ? 2 : 0);
    // The span over all steps shows in the fields, which "fixed" then starts from; it was read
    // from single-precision values, whose shortest text is exact.
    if (allSteps) {
        rangeMinText->ChangeValue(shortestText(static_cast<float>(view.range.min)));
        rangeMaxText->ChangeValue(shortestText(static_cast<float>(view.range.max)));
    } else {
        rangeMinText->ChangeValue(fixed ? shortestText(view.range.min) : wxString());
        rangeMaxText->ChangeValue(fixed ? shortestText(view.range.max) : wxString());
    }
    rangeMinText->Enable(fixed);
    rangeMaxText->Enable(fixed);
    markField(rangeMinText, true);
    markField(rangeMaxText, true);
}

}  // namespace Orv
