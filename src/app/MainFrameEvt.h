// Placeholder until the main window lands; replaced by the window's own implementation.
#pragma once

#include <wx/frame.h>

namespace Orv {

class MainFrameEvt : public wxFrame {
public:
    MainFrameEvt(const wxString& title, const wxSize& size) : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size) {}
    void disableSettings() {}
};

}  // namespace Orv
