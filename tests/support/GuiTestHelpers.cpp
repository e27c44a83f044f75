#include "GuiTestHelpers.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <chrono>
#include <thread>

namespace Orv::Testing {

void pumpEvents()
{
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
    pumpUntil([] { return wxTopLevelWindows.empty(); });
}

}  // namespace Orv::Testing
