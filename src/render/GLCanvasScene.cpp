// The canvas's dataset and its scene pass: the selected channel colour-mapped through its
// transfer function by the channel effect, on the rectangle that covers the domain.
#include "render/OpenGL.h"

#include "render/GLCanvas.h"

#include "flow/FlowData.h"
#include "render/CameraViewport.h"
#include "render/Effect.h"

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

ChannelInput channelInput(const FlowData& data, int selectedChannel)
{
    // The main window keeps selectedChannel within the dataset's channels; anything outside
    // shows the velocity rather than reading past the list.
    bool scalar =
        selectedChannel >= 1 && static_cast<size_t>(selectedChannel) <= data.channels.size();
    if (!scalar) {
        const VelocityField& velocity = *data.velocity;
        return {"VelocityValue", velocity.texture.id, velocity.minMagnitude,
                velocity.maxMagnitude, velocity.transferFunction.texture.id};
    }
    const ChannelData& channel = *data.channels[static_cast<size_t>(selectedChannel - 1)];
    return {"ChannelValue", channel.texture.id, channel.minValue, channel.maxValue,
            channel.transferFunction.texture.id};
}

}  // namespace

void GLCanvas::setDataset(FlowData* data)
{
    if (data == nullptr)
        return;
    flowData = data;
    datasetAspect = data->grid->extentX / data->grid->extentY;
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    camera->setWindowSize(width, height);
    camera->datasetAspect = datasetAspect;
    camera->projectionDirty = true;
    camera->reset();
}

void GLCanvas::clearDataset()
{
    flowData = nullptr;
}

void GLCanvas::render()
{
    camera->apply();
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Every pixel of the domain gets a stencil value of at least 1, so the overlays can be
    // clipped to the domain (where the target has stencil bits).
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);

    ChannelInput input = channelInput(*flowData, selectedChannel);
    CGtechnique technique = cgGetNamedTechnique(channelEffect->cgEffect, input.technique);
    if (cgValidateTechnique(technique) != CG_FALSE)
        channelEffect->technique = technique;
    // Zero for a constant channel; the effect shows such a channel in one defined colour.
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
    const float a = datasetAspect;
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
    cgResetPassState(channelEffect->pass);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace Orv
