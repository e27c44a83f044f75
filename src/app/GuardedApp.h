// The application base that keeps exceptions inside the event handler that raised them: a
// handler is a command's border, so whatever it throws (a file system error, memory that runs
// short) is reported in one line and the window goes on with what it shows.
#pragma once

#include <wx/app.h>

namespace Orv {

class GuardedApp : public wxApp {
public:
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                          wxEvent& event) const override;
};

}  // namespace Orv
