// The application object: registers the image codecs and opens the main window. Everything
// that needs OpenGL waits for the canvas's first paint.
#pragma once

#include "app/GuardedApp.h"

#include <string>

class MyApp : public Orv::GuardedApp {
public:
    bool OnInit() override;
    // The dataset given on the command line (empty: none), set by main().
    static std::string pathAtStart;
};
