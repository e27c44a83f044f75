/*
 * Imitates what the wx main loop and a user do, for tests that run without that loop. tick and
 * choose set the control's value before sending its event through the control's own handlers, so
 * those handlers read the new value.
 */
#include "GuiTestHelpers.h"

#include "OutputCapture.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/toplevel.h>

#include <iostream>

#include <chrono>
#include <thread>

namespace Orv::Testing {

void pumpEvents()
{
    // Five rounds, since handling one event may queue another for the next round.
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void paintNow(wxWindow* window)
{
    window->Refresh(false);
    window->Update();
}

void destroyAndWait(wxWindow* topLevel)
{
    topLevel->Destroy();
    // Deletion happens while events are processed, so this pumps until no top-level window is
    // left, for at most five seconds.
    pumpUntil([] { return wxTopLevelWindows.empty(); });
}

void tick(wxCheckBox* box, bool ticked)
{
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(ticked ? 1 : 0);
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

void choose(wxChoice* choice, int selection)
{
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(selection);
    event.SetEventObject(choice);
    StreamCapture quiet(std::cout);
    choice->ProcessWindowEvent(event);
}

}  // namespace Orv::Testing
