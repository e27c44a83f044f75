#include "render/OpenGL.h"

#include "scene/ArrowPlot.h"

#include "render/Effect.h"
#include "render/EffectManager.h"
#include "render/OverlayBlending.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Orv {

ArrowPlot::ArrowPlot(const std::string& texturePath) : texturePath(texturePath) {}

ArrowPlot::~ArrowPlot()
{
    delete arrowTexture;
    delete effect;
    delete arrowPoints;
}

void ArrowPlot::initialize()
{
    if (initialized)
        return;
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    // Sprite coordinates start at the lower left, so the effect's y runs up like the world's.
    glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    arrowTexture = new Texture2D();
    textureLoaded = loadTexture2D(*arrowTexture, texturePath);
    setTexture2DParameters(*arrowTexture, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR,
                           GL_LINEAR_MIPMAP_LINEAR);
    setDensity(1.0f);
    effect = EffectManager::createEffect("VelocityPlot.cgfx", EffectManager::getContext());
    initialized = true;
}

std::vector<VertexPA> arrowSamplePositions(float aspectRatio, float density)
{
    const double perSide = static_cast<double>(density) * 50.0;
    const double columnCount = static_cast<double>(aspectRatio) * perSide;
    // A NaN or huge density would make the conversion undefined: no arrows then.
    if (!(perSide >= 1.0) || !(columnCount >= 1.0) || perSide > 1.0e5 || columnCount > 1.0e5)
        return {};
    const int columns = static_cast<int>(std::trunc(columnCount));
    const int rows = static_cast<int>(std::trunc(perSide));
    const float stepX = static_cast<float>(1.0 / columns);
    const float stepY = static_cast<float>(1.0 / rows);
    const float halfX = stepX * 0.5f;
    const float halfY = stepY * 0.5f;
    std::vector<VertexPA> positions;
    positions.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            VertexPA vertex;
            vertex.x = static_cast<float>(j) * stepX + halfX;
            vertex.y = static_cast<float>(i) * stepY + halfY;
            positions.push_back(vertex);
        }
    }
    return positions;
}

void ArrowPlot::setDensity(float newDensity)
{
    density = newDensity;
    delete arrowPoints;
    arrowPoints = nullptr;
    std::vector<VertexPA> positions = arrowSamplePositions(aspectRatio, density);
    if (positions.empty())
        return;
    arrowPoints = new VertexBufferPA();
    arrowPoints->vertices = std::move(positions);
    arrowPoints->indices.resize(arrowPoints->vertices.size());
    for (std::size_t k = 0; k < arrowPoints->indices.size(); ++k)
        arrowPoints->indices[k] = static_cast<uint32_t>(k);
    arrowPoints->upload();
    arrowPoints->mode = GL_POINTS;
}

float ArrowPlot::glyphLength(float magnitude, float pixelScale) const
{
    const float sprite = (arrowSize * 0.4f + 20.0f) * pixelScale;
    const float range = velocityMax - velocityMin;
    const float relative = range > 0.0f ? std::clamp((magnitude - velocityMin) / range, 0.0f, 1.0f)
                                        : 1.0f;
    const float grown = 0.2f + 0.8f * relative;
    const float factor = std::clamp(magnitudeFactor, 0.0f, 1.0f);
    return 0.82f * sprite * (1.0f + (grown - 1.0f) * factor);
}

void ArrowPlot::renderArrows(const Texture2D& velocityTexture, float pixelScale)
{
    // Without its glyph an arrow would be a solid square: no arrows then.
    if (!initialized || arrowPoints == nullptr || !textureLoaded)
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glEnable(GL_POINT_SPRITE);
    glPointSize((arrowSize * 0.4f + 20.0f) * pixelScale);

    CGtechnique technique = cgGetNamedTechnique(effect->cgEffect, "ArrowPlot");
    if (cgValidateTechnique(technique) != CG_FALSE)
        effect->technique = technique;
    cgGLSetupSampler(effect->parameters["SamplerVel"], velocityTexture.id);
    cgGLSetupSampler(effect->parameters["SamplerArrow"], arrowTexture->id);
    cgGLSetStateMatrixParameter(effect->parameters["ModelViewProj"],
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
    cgGLSetParameter1f(effect->parameters["ArrowOpacity"], opacity);
    cgGLSetParameter3f(effect->parameters["ArrowColor"], color[0], color[1], color[2]);
    cgGLSetParameter3f(effect->parameters["ArrowLengthRange"], velocityMin, velocityMax,
                       magnitudeFactor);

    effect->pass = cgGetFirstPass(effect->technique);
    cgSetPassState(effect->pass);
    // The effect blends the colour; the alpha gathers what is drawn, as for every overlay.
    overlayBlending();
    arrowPoints->bind();
    arrowPoints->draw(0, static_cast<int>(arrowPoints->indices.size()));
    arrowPoints->unbind();
    cgResetPassState(effect->pass);

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SPRITE);
}

}  // namespace Orv
