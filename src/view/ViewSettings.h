// Everything that decides the picture, as plain data: which dataset and plane, the channel
// shown and its colour map, the arrows, the streamlines, the custom lines, the particles, the
// camera and the no-data colour. No window and no GL: the window, orvanel-batch and view files (.orv) all
// speak it.
//
// Values are in the units of orvanel-batch's options, which are the main window's controls
// scaled: step 0.1 .. 10 (0 places no lines), dsep 0 .. 25, dtestFactor 0 .. 1, opacities,
// arrow density and magnitude factor 0 .. 1, arrow size 0 .. 100 (the Size slider), streamline
// width 0.1 .. 10 pixels, custom line width 0 .. 6 (the custom page's width slider / 100 × 6).
// The defaults are what the window starts with. Numbers are doubles so that a view file reads
// back to the very numbers it was written from.
#pragma once

#include "tf/TFPoint.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace Orv {

using ViewColour = std::array<double, 3>; // r, g, b from 0 to 1

struct ViewDataset {
    std::string path; // as the program opens it (a view file stores it relative where it can)
    std::string u;    // NetCDF velocity components; empty: found by name
    std::string v;
    int time = 0; // NetCDF plane indices, 0-based; 0 where the file has none
    int level = 0;
};

struct ViewArrows {
    bool enabled = false;
    double opacity = 1.0;
    double density = 1.0;
    double size = 100.0;
    double magnitudeFactor = 1.0;
    ViewColour colour = {0.0, 1.0, 0.0};
};

enum class StreamlineMethod { euler, rk2 };

struct ViewStreamlines {
    bool enabled = false;
    StreamlineMethod method = StreamlineMethod::euler;
    double step = 1.0;
    double dsep = 12.5;
    double dtestFactor = 0.8;
    double opacity = 1.0;
    double width = 2.0;
    ViewColour colour = {1.0, 1.0, 1.0};
    bool taper = false;
};

// Particles moving with the flow, each with a fading trail (see ParticleSystem for the speed
// unit and the respawn rules). count 100 .. 20000, speed 0 .. 10, trail 2 .. 60 positions;
// the seed makes the same particles for the same settings.
struct ViewParticles {
    bool enabled = false;
    int count = 5000;
    double speed = 1.0;
    int trail = 12;
    ViewColour colour = {1.0, 1.0, 1.0};
    double opacity = 1.0;
    int seed = 1; // 0 .. 2^31 − 1
};

struct ViewCustomLine {
    std::array<double, 2> seed = {0.0, 0.0}; // raster units
    ViewColour colour = {1.0, 1.0, 1.0};
    double opacity = 1.0;
    double width = 2.4; // the window's width slider starts at 40
};

struct ViewCamera {
    // The window's canvas at start-up on a common desktop: the size a view without its own
    // canvas size is drawn for.
    static constexpr int startCanvasWidth = 542;
    static constexpr int startCanvasHeight = 721;

    double zoom = 1.0; // at least 0.1
    double panX = 0.0; // world units
    double panY = 0.0;
    // The canvas size in pixels the view was made on. Line widths and arrow sizes are pixels
    // of that canvas: a picture of another size scales them with the domain, so it shows the
    // same picture at another resolution.
    int width = startCanvasWidth;
    int height = startCanvasHeight;
};

enum class RangeMode { data, fixed, allSteps };

// The values the colour map spans: the shown channel's own minimum and maximum, a fixed pair
// (min < max, both finite), so that several pictures share one scale, or the span of the
// channel's own ranges over every time step (allSteps: min and max hold it once the scene has
// read the steps), so that colours stay put while the steps play; values outside a fixed
// range or span take the colours at its ends.
struct ViewRange {
    RangeMode mode = RangeMode::data;
    double min = 0.0;
    double max = 1.0;
};

// A series of time steps of a NetCDF dataset: what an animation export writes (and playback
// runs through), the steps from `from` to `to` (both included) every `step`-th, `fps` frames
// a second; `loop` starts playback over at the end.
struct ViewTime {
    int from = 0;
    int to = -1;   // -1: the last step of the file
    int step = 1;  // at least 1
    int fps = 10;  // 1 … 60
    bool loop = false;
};

struct ViewSettings {
    ViewDataset dataset;
    int channel = 0; // 0 the velocity magnitude, K scalar channel K
    // Channel number to its transfer-function points (.tf units); a channel not named keeps
    // the function the dataset starts with.
    std::map<int, std::vector<TFPoint>> transferFunctions;
    ViewArrows arrows;
    ViewStreamlines streamlines;
    std::vector<ViewCustomLine> customLines;
    ViewParticles particles;
    ViewCamera camera;
    ViewColour noDataColour = {64.0 / 255.0, 64.0 / 255.0, 64.0 / 255.0};
    ViewRange range;
    bool reverse = false;  // the colour map runs from its last colour to its first
    // Figure annotations around the domain, which shrinks to leave them room.
    bool legend = false;
    bool axes = false;
    bool arrowKey = false;  // shown only with the arrows
    bool title = false;
    std::string titleText;  // empty: the dataset's file name, and the time shown
    ViewTime time;
};

} // namespace Orv
