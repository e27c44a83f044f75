#include "render/OpenGL.h"

#include "scene/ArrowPlot.h"

#include "render/Effect.h"
#include "render/EffectManager.h"
#include "render/OverlayBlending.h"
#include "render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

// The glyph's texels reach 0.82 of the texture's half side along the arrow, 0.47 across it.
constexpr float glyphReach = 0.82f;
// How far across the arrow its quad reaches, in the texture's half sides: the glyph with room
// for the blur of the smaller mipmap levels, which small arrows are drawn from.
constexpr float acrossReach = 0.75f;

// The grid of setDensity; false (and 0 × 0) when it has no row or no column.
bool arrowGrid(float aspectRatio, float density, int& columns, int& rows)
{
    columns = 0;
    rows = 0;
    const double perSide = static_cast<double>(density) * 50.0;
    const double columnCount = static_cast<double>(aspectRatio) * perSide;
    // A NaN or huge density would make the conversion undefined: no arrows then.
    if (!(perSide >= 1.0) || !(columnCount >= 1.0) || perSide > 1.0e5 || columnCount > 1.0e5)
        return false;
    columns = static_cast<int>(std::trunc(columnCount));
    rows = static_cast<int>(std::trunc(perSide));
    return true;
}

}  // namespace

ArrowPlot::ArrowPlot(const std::string& texturePath) : texturePath(texturePath) {}

ArrowPlot::~ArrowPlot()
{
    delete arrowTexture;
    delete effect;
    delete arrowQuads;
}

void ArrowPlot::initialize()
{
    if (initialized)
        return;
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
    int columns = 0;
    int rows = 0;
    if (!arrowGrid(aspectRatio, density, columns, rows))
        return {};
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
    delete arrowQuads;
    arrowQuads = nullptr;
    int gridColumns = 0;
    int gridRows = 0;
    arrowGrid(aspectRatio, density, gridColumns, gridRows);
    columns = static_cast<std::size_t>(gridColumns);
    rows = static_cast<std::size_t>(gridRows);
    const std::vector<VertexPA> positions = arrowSamplePositions(aspectRatio, density);
    if (positions.empty())
        return;
    arrowQuads = new VertexBufferPA();
    arrowQuads->vertices.reserve(positions.size() * 4);
    arrowQuads->indices.reserve(positions.size() * 6);
    for (const VertexPA& position : positions) {
        const auto first = static_cast<uint32_t>(arrowQuads->vertices.size());
        for (int corner = 0; corner < 4; ++corner)
            arrowQuads->vertices.push_back({position.x, position.y, static_cast<float>(corner)});
        for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u})
            arrowQuads->indices.push_back(first + k);
    }
    arrowQuads->upload();
    arrowQuads->mode = GL_TRIANGLES;
}

float ArrowPlot::gridSpacing() const
{
    if (columns == 0 || rows == 0)
        return 0.0f;
    return std::min(aspectRatio / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
}

float ArrowPlot::glyphFrame(float pixelsPerDomainHeight) const
{
    const float sizeFraction = (arrowSize * 0.4f + 20.0f) / 60.0f;
    return gridSpacing() * sizeFraction / glyphReach * pixelsPerDomainHeight;
}

float ArrowPlot::glyphLength(float magnitude, float pixelsPerDomainHeight) const
{
    const float range = velocityMax - velocityMin;
    const float relative = range > 0.0f ? std::clamp((magnitude - velocityMin) / range, 0.0f, 1.0f)
                                        : 1.0f;
    const float grown = 0.2f + 0.8f * relative;
    const float factor = std::clamp(magnitudeFactor, 0.0f, 1.0f);
    return glyphReach * glyphFrame(pixelsPerDomainHeight) * (1.0f + (grown - 1.0f) * factor);
}

void ArrowPlot::renderArrows(const Texture2D& velocityTexture)
{
    // Without its glyph an arrow would be a solid rectangle: no arrows then.
    if (!initialized || arrowQuads == nullptr || !textureLoaded)
        return;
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
    // glyphFrame(1) is the frame's side in domain heights.
    cgGLSetParameter3f(effect->parameters["ArrowFrame"], aspectRatio, 0.5f * glyphFrame(1.0f),
                       acrossReach);

    effect->pass = cgGetFirstPass(effect->technique);
    cgSetPassState(effect->pass);
    // The effect blends the colour; the alpha gathers what is drawn, as for every overlay.
    overlayBlending();
    arrowQuads->bind();
    arrowQuads->draw(0, static_cast<int>(arrowQuads->indices.size()));
    arrowQuads->unbind();
    cgResetPassState(effect->pass);
}

}  // namespace Orv
