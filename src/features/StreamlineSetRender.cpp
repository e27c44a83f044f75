// Drawing of the evenly spaced streamlines, kept apart from placement so that placement needs
// no OpenGL. Every line goes into one buffer of triangle strips (features/StreamlineStrips.h),
// built when the lines or the tapering change and drawn in one call by the effect
// "LineStrips.cgfx", which gives the strips their width in pixels; width and colour are
// parameters of the draw.
#include "render/OpenGL.h"

#include "features/StreamlineDrawing.h"
#include "features/StreamlineSet.h"
#include "features/StreamlineStrips.h"
#include "flow/FlowData.h"
#include "render/Effect.h"
#include "render/EffectManager.h"
#include "render/OverlayBlending.h"
#include "render/StripBuffer.h"

namespace Orv {

StreamlineDrawing::StreamlineDrawing()
    : effect(EffectManager::createEffect("LineStrips.cgfx", EffectManager::getContext()))
{
}

StreamlineDrawing::~StreamlineDrawing()
{
    delete effect;
}

namespace {

void releaseDrawing(StreamlineDrawing* drawing)
{
    delete drawing;
}

}  // namespace

void StreamlineSet::renderStreamlines(float pixelScale) const
{
    if (drawing == nullptr) {
        drawing = new StreamlineDrawing();
        drawingRelease = releaseDrawing;
    }
    StreamlineDrawing& state = *drawing;
    if (!state.built || state.linesVersion != linesVersion || state.lineCount != lines.size() ||
        state.tapering != tapering) {
        StripList list;
        for (const Streamline* line : lines)
            appendStreamlineStrips(*line, tapering, list);
        uploadStrips(state.strips, list);
        state.built = true;
        state.linesVersion = linesVersion;
        state.lineCount = lines.size();
        state.tapering = tapering;
    }
    Effect& effect = *state.effect;
    CGtechnique technique = cgGetNamedTechnique(effect.cgEffect, "WideLines");
    if (cgValidateTechnique(technique) == CG_FALSE)
        return;
    effect.technique = technique;

    // Raster units to the canvas world: the domain spans [−a, a] × [−1, 1], a = extentX / extentY.
    // Raster row 0 is the grid row with the largest file y and is drawn along the top edge, like
    // the channel picture: raster (x, y) lands at world (−a + s·x, 1 − s·y).
    const FlowGrid& grid = *flowData->grid;
    const float halfWidth = grid.extentX / grid.extentY;
    const float scale = static_cast<float>(2.0 / grid.rasterHeight);
    glPushMatrix();
    glTranslatef(-halfWidth, 1.0f, 0.0f);
    glScalef(scale, -scale, 1.0f);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    cgGLSetStateMatrixParameter(effect.parameters["ModelViewProj"],
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
    cgGLSetParameter3f(effect.parameters["LineWidthViewport"], lineWidth * pixelScale,
                       0.5f * static_cast<float>(viewport[2]),
                       0.5f * static_cast<float>(viewport[3]));
    cgGLSetParameter3f(effect.parameters["LineColor"], color[0], color[1], color[2]);
    cgGLSetParameter1f(effect.parameters["LineOpacity"], color[3]);
    effect.pass = cgGetFirstPass(effect.technique);
    cgSetPassState(effect.pass);
    // The effect blends the colour; the alpha gathers what is drawn, as for every overlay.
    overlayBlending();
    drawStrips(state.strips, false);
    cgResetPassState(effect.pass);
    glPopMatrix();
}

}  // namespace Orv
