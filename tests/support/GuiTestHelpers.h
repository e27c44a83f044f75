// Helpers for tests that drive real wx windows inside the GoogleTest process (under Xvfb).
// The test main has started the wx application; each test creates its own windows.
#pragma once

#include <wx/window.h>

class wxCheckBox;
class wxChoice;

#include <functional>

namespace Orv::Testing {

// Processes pending and queued events until condition() holds or timeoutMs has passed.
// Returns condition()'s last value.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Processes the events that are due now (a few rounds of Yield).
void pumpEvents();

// Repaints the window synchronously, exactly once: Refresh(false) + Update().
void paintNow(wxWindow* window);

// Destroys a top-level window and pumps until wx has really deleted it.
void destroyAndWait(wxWindow* topLevel);

// A user ticking or unticking a check box: its value set and its event sent.
void tick(wxCheckBox* box, bool ticked);

// A user choosing an entry: the selection set and the choice event sent; what the handlers
// print on standard output is dropped.
void choose(wxChoice* choice, int selection);

}  // namespace Orv::Testing
