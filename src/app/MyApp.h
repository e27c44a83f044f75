// The application object: registers the image codecs and opens the main window. Everything
// that needs OpenGL waits for the canvas's first paint.
#pragma once

#include <wx/app.h>

class MyApp : public wxApp {
public:
    bool OnInit() override;
};
