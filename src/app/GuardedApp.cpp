/*
 * Wraps every event handler call so that an exception it throws is logged as one error line
 * instead of leaving the event loop.
 */
#include "app/GuardedApp.h"

#include <wx/log.h>

#include <exception>
#include <new>

namespace Orv {

void GuardedApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                                  wxEvent& event) const
{
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (const std::bad_alloc&) {
        wxLogError("The command was stopped: there is not enough memory for it.");
    } catch (const std::exception& error) {
        wxLogError("%s", wxString::FromUTF8(std::string("The command was stopped: ") + error.what()));
    } catch (...) {
        wxLogError("The command was stopped by an unexpected error.");
    }
}

}  // namespace Orv
