// The particle overlay: the particle model of the dataset shown and one vertex buffer with
// every trail segment, drawn in one call (GL_LINES, each vertex with its own alpha, so a trail
// fades towards its tail). The segments are rebuilt from the model only after it moved or its
// look changed.
//
// The buffer is made on the first render and freed by the destructor: both need the GL context
// the scene draws in current.
#pragma once

#include "render/OpenGL.h"

#include "features/ParticleSystem.h"
#include "view/ViewSettings.h"

#include <vector>

namespace Orv {

class FlowData;

class ParticleLayer {
public:
    // Pixels at the canvas size the view was made on; pictures of other sizes scale it.
    static constexpr float lineWidth = 1.0f;
    // At most this many trail segments a frame: more particles draw their trails through every
    // second (third …) position, so that a software renderer keeps its pace with many of them.
    static constexpr int segmentBudget = 100000;
    // The pace frames are made at where no display sets it (still pictures and movies), and
    // the number of such frames a still picture shows its particles after: trails and ages as
    // they are two seconds after the particles were placed.
    static constexpr double framePace = 1.0 / 30.0;
    static constexpr int stillFrames = 60;

    // data: the dataset shown (not owned, required); particles are placed for settings.
    ParticleLayer(const FlowData& data, const ViewParticles& settings);
    ~ParticleLayer();
    ParticleLayer(const ParticleLayer&) = delete;
    ParticleLayer& operator=(const ParticleLayer&) = delete;

    // The settings in force: count, seed or trail length changed place every particle anew.
    void apply(const ViewParticles& next);
    // Places every particle anew from the settings' seed.
    void restart();
    // The dataset's velocity was replaced (another time or level): the particles go on in it.
    void velocityReplaced();
    // Moves the particles by `seconds` of display time.
    void advance(double seconds);
    // Draws the trails in the canvas world (the domain [−a, a] × [−1, 1]), lines
    // lineWidth × pixelScale pixels wide.
    void render(float pixelScale);

    ParticleSystem system;
    ViewParticles settings;

private:
    const FlowData& flowData;
    GLuint buffer = 0;
    std::vector<ParticleVertex> vertices;
    bool stale = true;  // vertices not built since the model moved or the look changed
};

}  // namespace Orv
