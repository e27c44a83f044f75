// Costs of the effect runtime on the channel effect "FlowChannelValue.cgfx": reading its
// technique blocks and parameters, a whole load (read, parse, compile and link both programs),
// and one channel-value frame (parameters, pass, the domain polygon into a 1024 × 512 target
// sampling a 512 × 256 half-float channel texture), finished with glFinish.
#include "render/OpenGL.h"

#include "HeadlessGLTest.h"
#include "TexturedRectangle.h"

#include "render/HeadlessGLContext.h"
#include "render/cg/CgRuntime.h"
#include "render/cg/EffectFileParser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Orv;

// The effect is read from the source tree through ORVANEL_SOURCE_DIR, so every case loads the same
// file whatever the working directory.
const char* const channelEffectPath = ORVANEL_SOURCE_DIR "/src/shader/FlowChannelValue.cgfx";

// The function-local statics create one headless GL context per process on first call, shared by
// every case; each case still gets its own skip when creation failed.
bool haveContext(benchmark::State& state)
{
    static HeadlessGLContext context;
    static const bool created = context.create();
    if (!created)
        state.SkipWithError(("no OpenGL context: " + context.error()).c_str());
    return created;
}

// One Cg context is made lazily and reused by every load: registered GL states let the effect's
// state assignments resolve, deferred setting sends parameter values when a pass is set, and
// managed texture parameters let cgSetPassState bind the sampler textures.
CGcontext sharedContext()
{
    static CGcontext context = [] {
        CGcontext created = cgCreateContext();
        cgGLRegisterStates(created);
        cgSetParameterSettingMode(created, CG_DEFERRED_PARAMETER_SETTING);
        cgGLSetManageTextureParameters(created, CG_TRUE);
        return created;
    }();
    return context;
}

// Walks the effect's parameters linearly on each call and returns null when no name matches;
// called inside the frame loop, so the lookups are part of the timed frame.
CGparameter named(CGeffect effect, const std::string& name)
{
    for (CGparameter p = cgGetFirstEffectParameter(effect); p != nullptr; p = cgGetNextParameter(p))
        if (name == cgGetParameterName(p))
            return p;
    return nullptr;
}

// The channel effect loaded into the shared context; null, and the case failed with the
// runtime's reason, when it cannot be read, parsed or compiled (a case would time nothing).
CGeffect loadChannelEffect(benchmark::State& state)
{
    cgGetLastErrorString(nullptr);  // an earlier case's error is not this one's
    CGeffect effect = cgCreateEffectFromFile(sharedContext(), channelEffectPath, nullptr);
    // An effect that came back together with an error string counts as failed and is destroyed
    // below.
    const char* reason = cgGetLastErrorString(nullptr);
    if (effect != nullptr && reason == nullptr)
        return effect;
    state.SkipWithError(reason != nullptr ? reason : "the channel effect did not load");
    if (effect != nullptr)
        cgDestroyEffect(effect);
    return nullptr;
}

void BM_ParseChannelEffect(benchmark::State& state)
{
    std::ifstream file(channelEffectPath);
    std::stringstream text;
    text << file.rdbuf();
    const std::string source = text.str();
    Cg::EffectDescription parsed;
    // One untimed parse checks the text first, so a broken file skips the case instead of timing
    // failures.
    if (!file || !Cg::EffectFileParser(channelEffectPath).parse(source, parsed)) {
        state.SkipWithError((std::string("cannot read and parse ") + channelEffectPath).c_str());
        return;
    }
    // The source is already in memory and a fresh parser and description are made per iteration,
    // so no disk read is timed.
    for (auto _ : state) {
        Cg::EffectFileParser parser(channelEffectPath);
        Cg::EffectDescription description;
        benchmark::DoNotOptimize(parser.parse(source, description));
    }
}
BENCHMARK(BM_ParseChannelEffect)->Unit(benchmark::kMicrosecond);

void BM_LoadChannelEffect(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    // One untimed load checks that the effect loads; the loop then times creation and destruction
    // together.
    CGeffect first = loadChannelEffect(state);
    if (first == nullptr)
        return;
    cgDestroyEffect(first);
    for (auto _ : state) {
        CGeffect effect = cgCreateEffectFromFile(sharedContext(), channelEffectPath, nullptr);
        benchmark::DoNotOptimize(effect);
        cgDestroyEffect(effect);
    }
}
BENCHMARK(BM_LoadChannelEffect)->Unit(benchmark::kMillisecond);

void BM_ChannelValueFrame(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    CGeffect effect = loadChannelEffect(state);
    if (effect == nullptr)
        return;
    const int width = 512;
    const int height = 256;
    // 512 × 256 × 3 = 393216 floats, cycling through 0, 0.01 … 0.96.
    std::vector<float> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<float>(i % 97) * 0.01f;
    GLuint textures[2];
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    // Only the min filter is set, to linear, because the default min filter wants mipmaps and a
    // texture with only level 0 would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGB, GL_FLOAT, rgb.data());
    // A 4096-entry table with every RGBA component 0.5.
    std::vector<float> table(4096 * 4, 0.5f);
    glBindTexture(GL_TEXTURE_1D, textures[1]);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA16F, 4096, 0, GL_RGBA, GL_FLOAT, table.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    Testing::OffscreenTarget target(1024, 512);
    target.bind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The -2…2 by -1…1 view has the same 2:1 aspect as the 1024 × 512 target.
    gluOrtho2D(-2, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    CGtechnique technique = cgGetNamedTechnique(effect, "VelocityValue");
    for (auto _ : state) {
        // Parameters are set before cgSetPassState because deferred setting applies them there;
        // glFinish makes the GPU's work part of each timed frame.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cgGLSetParameter1f(named(effect, "ChannelMin"), 0.0f);
        cgGLSetParameter1f(named(effect, "ChannelRange"), 1.6f);
        cgGLSetupSampler(named(effect, "SamplerTF"), textures[1]);
        cgGLSetupSampler(named(effect, "SamplerChannel"), textures[0]);
        cgGLSetStateMatrixParameter(named(effect, "ModelViewProj"),
                                    CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
        CGpass pass = cgGetFirstPass(technique);
        cgSetPassState(pass);
        Orv::Testing::drawTexturedRectangle(2.0f);
        cgResetPassState(pass);
        glFinish();
    }
    // Projection and modelview are left as identity, and the textures and effect freed, so later
    // cases start from the same state.
    target.unbind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDeleteTextures(2, textures);
    cgDestroyEffect(effect);
}
BENCHMARK(BM_ChannelValueFrame)->Unit(benchmark::kMillisecond);

}  // namespace
