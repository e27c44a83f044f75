#include "render/OpenGL.h"

#include "scene/SceneRenderer.h"

#include "features/StreamlineSet.h"
#include "flow/FlowData.h"
#include "render/Effect.h"
#include "scene/ArrowPlot.h"
#include "scene/CustomStreamlines.h"
#include "scene/OverlayLayer.h"
#include "scene/ParticleLayer.h"

#include <cstring>
#include <utility>

namespace Orv {

namespace {

// What the channel pass feeds the effect for one channel.
struct ChannelInput {
    const char* technique;
    GLuint channelTexture;
    float minimum;
    float maximum;
    GLuint transferTexture;
};

ChannelInput channelInput(FlowData& data, int selectedChannel)
{
    // The main window keeps selectedChannel within the dataset's channels; anything outside
    // shows the velocity rather than reading past the list.
    const GLuint transferTexture = data.shownTransferFunction(selectedChannel).texture.id;
    if (!data.isScalarChannel(selectedChannel)) {
        const VelocityField& velocity = *data.velocity;
        return {"VelocityValue", velocity.texture.id, velocity.minMagnitude, velocity.maxMagnitude,
                transferTexture};
    }
    const ChannelData& channel = *data.channels[static_cast<size_t>(selectedChannel - 1)];
    return {"ChannelValue", channel.texture.id, channel.minValue, channel.maxValue,
            transferTexture};
}

float aspectOf(const FlowData& data)
{
    return data.grid->extentX / data.grid->extentY;
}

// Appends the bytes of a plain value to a key.
template <typename T>
void append(std::string& key, const T& value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

void SceneRenderer::setUpGLState()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearStencil(0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_STENCIL_TEST);
}

void SceneRenderer::render() const
{
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The canvas keeps it on from its first paint; another target may not have it on yet.
    glEnable(GL_STENCIL_TEST);
    renderChannel();
    if (overlayLayer != nullptr && overlaysShown()) {
        overlayLayer->update(overlayKey(), [this] { renderOverlays(); });
        overlayLayer->composite();
    } else {
        renderOverlays();
    }
    // Above the others and never kept: they move with every frame.
    renderParticles();
    if (seedingFrame)
        renderSeedingFrame();
}

void SceneRenderer::renderChannel() const
{
    glEnable(GL_TEXTURE_2D);
    // Every pixel of the domain gets a stencil value of at least 1, so the overlays can be
    // clipped to the domain (where the target has stencil bits).
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);

    ChannelInput input = channelInput(*flowData, selectedChannel);
    if (fixedRange) {
        input.minimum = rangeMin;
        input.maximum = rangeMax;
    }
    if (reverse)
        std::swap(input.minimum, input.maximum);
    CGtechnique technique = cgGetNamedTechnique(channelEffect->cgEffect, input.technique);
    if (cgValidateTechnique(technique) != CG_FALSE)
        channelEffect->technique = technique;
    // Zero for a constant channel, which the effect shows in one defined colour; negative for
    // a reversed colour map.
    float range = input.maximum - input.minimum;
    cgGLSetParameter1f(channelEffect->parameters["ChannelMin"], input.minimum);
    cgGLSetParameter1f(channelEffect->parameters["ChannelRange"], range);
    cgGLSetupSampler(channelEffect->parameters["SamplerTF"], input.transferTexture);
    cgGLSetupSampler(channelEffect->parameters["SamplerChannel"], input.channelTexture);
    cgGLSetStateMatrixParameter(channelEffect->parameters["ModelViewProj"],
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);

    channelEffect->pass = cgGetFirstPass(channelEffect->technique);
    cgSetPassState(channelEffect->pass);
    // Raster row 0 holds the grid row with the largest file y (the grid reverses y), so it
    // lies along the top edge: the picture keeps the file's y axis pointing up, as a map or a
    // plot of the field would show it.
    const float a = aspectOf(*flowData);
    // The effect draws places without data in the polygon's colour.
    glColor3f(noDataColour[0], noDataColour[1], noDataColour[2]);
    glBegin(GL_POLYGON);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-a, -1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(a, -1.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(a, 1.0f, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-a, 1.0f, 0.0f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    cgResetPassState(channelEffect->pass);
    glDisable(GL_TEXTURE_2D);
}

void SceneRenderer::renderOverlays() const
{
    // Only where the channel pass counted the pixel: 0 < stored value.
    glStencilFunc(GL_LESS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (streamlines != nullptr && streamlines->enabled)
        streamlines->renderStreamlines(pixelScale);
    if (customStreamlines != nullptr && customStreamlines->active)
        customStreamlines->renderCustomLines();
    if (arrowPlot != nullptr && arrowPlot->enabled) {
        // The arrows are placed in the unit square, mapped here onto the domain rectangle.
        const float a = aspectOf(*flowData);
        glPushMatrix();
        glTranslatef(-a, -1.0f, 0.0f);
        glScalef(2.0f * a, 2.0f, 1.0f);
        arrowPlot->renderArrows(flowData->velocity->texture);
        glPopMatrix();
    }
    glStencilFunc(GL_ALWAYS, 0, ~0u);
}

void SceneRenderer::renderParticles() const
{
    if (particles == nullptr)
        return;
    glStencilFunc(GL_LESS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    particles->render(pixelScale);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
}

bool SceneRenderer::overlaysShown() const
{
    return (streamlines != nullptr && streamlines->enabled) ||
           (customStreamlines != nullptr && customStreamlines->active) ||
           (arrowPlot != nullptr && arrowPlot->enabled);
}

std::string SceneRenderer::overlayKey() const
{
    std::string key;
    GLfloat matrix[16];
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    append(key, matrix);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    append(key, matrix);
    append(key, flowData);
    append(key, pixelScale);
    append(key, overlayRevision);
    append(key, streamlines);
    if (streamlines != nullptr && streamlines->enabled) {
        const StreamlineSet& set = *streamlines;
        append(key, set.color);
        append(key, set.lineWidth);
        append(key, set.tapering);
        append(key, set.lines.size());
    }
    append(key, customStreamlines);
    if (customStreamlines != nullptr && customStreamlines->active) {
        append(key, customStreamlines->textureLoaded);
        for (const auto& line : customStreamlines->lines) {
            append(key, line.get());
            append(key, line->color);
            append(key, line->opacity);
            append(key, line->width);
            append(key, line->points.size());
        }
    }
    append(key, arrowPlot);
    if (arrowPlot != nullptr && arrowPlot->enabled) {
        const ArrowPlot& arrows = *arrowPlot;
        append(key, arrows.arrowQuads);
        append(key, arrows.density);
        append(key, arrows.aspectRatio);
        append(key, arrows.arrowSize);
        append(key, arrows.opacity);
        append(key, arrows.color);
        append(key, arrows.magnitudeFactor);
        append(key, arrows.velocityMin);
        append(key, arrows.velocityMax);
        append(key, flowData->velocity->texture.id);
    }
    return key;
}

void SceneRenderer::renderSeedingFrame() const
{
    const float a = aspectOf(*flowData);
    glLineWidth(3.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(-a, -1.0f, 0.0f);
    glVertex3f(a, -1.0f, 0.0f);
    glVertex3f(a, 1.0f, 0.0f);
    glVertex3f(-a, 1.0f, 0.0f);
    glEnd();
}

}  // namespace Orv
