/*
 * Exercises the Cg runtime against a headless GL context, using effect text written to temporary
 * files. Each test gets a fresh context with GL states registered, deferred parameter setting and
 * managed textures. TearDown fails a test that leaves an unread error behind. The tests cover
 * several behaviours. Parameters and techniques are listed in declaration order. A compile failure
 * is reported once, with a listing per failing pass. Read and syntax failures yield no effect. The
 * error record is cleared by reading and keeps only the latest error. A pass applies values, GL
 * state and texture bindings on cgSetPassState and gives them back on cgResetPassState.
 */
#include "HeadlessGLTest.h"
#include "TestFiles.h"

#include "render/cg/CgRuntime.h"

#include <string>
#include <utility>
#include <vector>

namespace Orv::Testing {
namespace {

// Two techniques share one vertex program. Flat writes Colour × Level. Ramp samples the ramp at
// 0.75 with additive blending and no depth test, which the pass-state test checks.
const char* const testEffect = R"(uniform float Level;
uniform vec3 Colour;
uniform sampler1D SamplerRamp;
uniform mat4 ModelViewProj;
// Declared, never read: still a parameter.
uniform vec4 Unused;

#ifdef VERTEX
void vertexMain() { gl_Position = ModelViewProj * gl_Vertex; }
#endif
#ifdef FRAGMENT
void flatMain() { gl_FragColor = vec4(Colour * Level, 1.0); }
void rampMain() { gl_FragColor = texture1D(SamplerRamp, 0.75); }
#endif

technique Flat { pass P0 { VertexProgram = vertexMain; FragmentProgram = flatMain; } }
technique Ramp {
    pass P0 {
        VertexProgram = vertexMain;
        FragmentProgram = rampMain;
        BlendEnable = true;
        BlendFunc = int2(One, One);
        DepthTestEnable = false;
    }
}
)";

// Line 6 holds the fault: a vec3 where a vec4 is needed. Every pass compiles the whole
// fragment section, so it breaks both techniques.
const char* const brokenEffect = R"(uniform float Level;
#ifdef VERTEX
void vertexMain() { gl_Position = gl_Vertex; }
#endif
#ifdef FRAGMENT
void brokenMain() { gl_FragColor = vec3(Level); }
void fineMain() { gl_FragColor = vec4(Level); }
#endif
technique Broken { pass P0 { VertexProgram = vertexMain; FragmentProgram = brokenMain; } }
technique Fine { pass P0 { VertexProgram = vertexMain; FragmentProgram = fineMain; } }
)";

// Reading the record also clears it: a second call right after gives CG_NO_ERROR. A null string
// becomes empty so that results compare as pairs.
std::pair<CGerror, std::string> lastError()
{
    CGerror code = CG_NO_ERROR;
    const char* text = cgGetLastErrorString(&code);
    return {code, text != nullptr ? text : ""};
}

class CgRuntimeTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // Discards any error left pending, so each test starts with a clear record.
        lastError();
        context = cgCreateContext();
        // Without registered states, an effect whose passes assign GL state fails to load (see
        // StateAssignmentsNeedRegisteredStates).
        cgGLRegisterStates(context);
        // Deferred mode holds values until the next cgSetPassState, which
        // ValuesReachTheProgramWhenThePassIsSet depends on.
        cgSetParameterSettingMode(context, CG_DEFERRED_PARAMETER_SETTING);
        // With managed textures a pass binds its samplers' textures itself. The last test turns
        // this off.
        cgGLSetManageTextureParameters(context, CG_TRUE);
    }
    void TearDown() override
    {
        cgDestroyContext(context);
        // Any error a test leaves unread shows up here.
        EXPECT_EQ(lastError().first, CG_NO_ERROR);
        HeadlessGLTest::TearDown();
    }
    // Writes the text under the given name and loads it. The result is null on read or syntax
    // failure, but an effect whose programs fail to compile is still returned.
    CGeffect load(const char* text, const std::string& name = "effect.cgfx")
    {
        writeText(files.file(name), text);
        return cgCreateEffectFromFile(context, files.file(name).c_str(), nullptr);
    }
    // A linear search by name that returns null when the name is absent.
    CGparameter parameter(CGeffect effect, const std::string& name)
    {
        for (CGparameter p = cgGetFirstEffectParameter(effect); p != nullptr;
             p = cgGetNextParameter(p)) {
            if (cgGetParameterName(p) == name)
                return p;
        }
        return nullptr;
    }

    TempDir files;
    CGcontext context = nullptr;
};

TEST_F(CgRuntimeTest, ValidEffectHasExactlyItsDeclaredParametersAndValidates)
{
    CGeffect effect = load(testEffect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(lastError().first, CG_NO_ERROR);
    // A clean load leaves no compiler listing.
    EXPECT_EQ(cgGetLastListing(context), nullptr);

    std::vector<std::string> names;
    for (CGparameter p = cgGetFirstEffectParameter(effect); p != nullptr;
         p = cgGetNextParameter(p))
        names.push_back(cgGetParameterName(p));
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Colour", "SamplerRamp", "ModelViewProj",
                                               "Unused"}));

    std::vector<std::string> techniques;
    for (CGtechnique t = cgGetFirstTechnique(effect); t != nullptr; t = cgGetNextTechnique(t)) {
        // Handles are compared with a named lookup because the names themselves are not queried.
        // Flat must come first.
        techniques.push_back(t == cgGetNamedTechnique(effect, "Flat") ? "Flat" : "other");
        EXPECT_EQ(cgValidateTechnique(t), CG_TRUE);
        EXPECT_NE(cgGetFirstPass(t), nullptr);
    }
    EXPECT_EQ(techniques, (std::vector<std::string>{"Flat", "other"}));
    EXPECT_NE(cgGetNamedTechnique(effect, "Ramp"), nullptr);
    // An unknown name is an answer, not an error.
    EXPECT_EQ(cgGetNamedTechnique(effect, "Missing"), nullptr);
    EXPECT_EQ(lastError().first, CG_NO_ERROR);
    cgDestroyEffect(effect);
}

TEST_F(CgRuntimeTest, CompileErrorIsOneCompilerErrorWithTheDriversListing)
{
    CGeffect effect = load(brokenEffect, "broken.cgfx");
    ASSERT_NE(effect, nullptr);
    // A compile failure still gives an effect, together with one compiler error naming the file.
    auto [code, text] = lastError();
    EXPECT_EQ(code, CG_COMPILER_ERROR);
    EXPECT_EQ(text, "The programs of '" + files.file("broken.cgfx") + "' did not compile:");
    // Reported once.
    EXPECT_EQ(lastError().first, CG_NO_ERROR);

    const char* listing = cgGetLastListing(context);
    ASSERT_NE(listing, nullptr);
    std::string log = listing;
    EXPECT_EQ(log.rfind("\n" + files.file("broken.cgfx") +
                            "(9): technique 'Broken', pass 'P0', fragment program 'brokenMain':\n",
                        0),
              0u)
        << log;
    // The driver's line numbers are the file's.
    EXPECT_NE(log.find("0:6("), std::string::npos) << log;
    EXPECT_NE(log.find("(10): technique 'Fine', pass 'P0', fragment program 'fineMain':\n"),
              std::string::npos)
        << log;

    for (CGtechnique t = cgGetFirstTechnique(effect); t != nullptr; t = cgGetNextTechnique(t))
        EXPECT_EQ(cgValidateTechnique(t), CG_FALSE);
    // The broken pass cannot be set.
    cgSetPassState(cgGetFirstPass(cgGetNamedTechnique(effect, "Broken")));
    // Setting a pass that failed to compile records an invalid pass handle.
    EXPECT_EQ(lastError().first, CG_INVALID_PASS_HANDLE_ERROR);

    // A later load that compiles leaves no listing behind.
    CGeffect fine = load(testEffect);
    EXPECT_EQ(cgGetLastListing(context), nullptr);
    cgDestroyEffect(fine);
    cgDestroyEffect(effect);
}

TEST_F(CgRuntimeTest, UnreadableOrMalformedFileGivesNoEffect)
{
    std::string missing = files.file("missing.cgfx");
    EXPECT_EQ(cgCreateEffectFromFile(context, missing.c_str(), nullptr), nullptr);
    // The file that was never written gives no effect and a read error quoting the path.
    EXPECT_EQ(lastError(), std::make_pair(CG_FILE_READ_ERROR,
                                          "Cannot read the effect file '" + missing + "'."));

    EXPECT_EQ(load("uniform float A;\ntechnique T { pass P {\n", "open.cgfx"), nullptr);
    EXPECT_EQ(lastError(), std::make_pair(CG_EFFECT_SYNTAX_ERROR,
                                          files.file("open.cgfx") + "(3): pass 'P' is not closed"));
    // Only compile failures leave a listing; a syntax error does not.
    EXPECT_EQ(cgGetLastListing(context), nullptr);

    // Everything asked of the missing effect fails the same way.
    EXPECT_EQ(cgGetFirstTechnique(nullptr), nullptr);
    EXPECT_EQ(lastError(), std::make_pair(CG_INVALID_EFFECT_HANDLE_ERROR,
                                          std::string("Invalid effect handle.")));
    EXPECT_EQ(cgGetFirstEffectParameter(nullptr), nullptr);
    EXPECT_EQ(lastError().first, CG_INVALID_EFFECT_HANDLE_ERROR);
}

TEST_F(CgRuntimeTest, StateAssignmentsNeedRegisteredStates)
{
    CGcontext bare = cgCreateContext();
    writeText(files.file("states.cgfx"), testEffect);
    EXPECT_EQ(cgCreateEffectFromFile(bare, files.file("states.cgfx").c_str(), nullptr), nullptr);
    EXPECT_EQ(lastError(),
              std::make_pair(CG_EFFECT_SYNTAX_ERROR,
                             files.file("states.cgfx") +
                                 "(18): pass 'P0' assigns GL state, but no states are "
                                 "registered in the context"));
    cgDestroyContext(bare);
}

TEST_F(CgRuntimeTest, FailedCallsRecordTheMostRecentErrorOnce)
{
    CGeffect effect = load(testEffect);
    // Each call is given a null handle and paired with the error it must record.
    const std::vector<std::pair<void (*)(), CGerror>> calls = {
        {[] { cgGLSetParameter1f(nullptr, 1.0f); }, CG_INVALID_PARAM_HANDLE_ERROR},
        {[] { cgGLSetParameter3f(nullptr, 1.0f, 2.0f, 3.0f); }, CG_INVALID_PARAM_HANDLE_ERROR},
        {[] { cgGLSetupSampler(nullptr, 1); }, CG_INVALID_PARAM_HANDLE_ERROR},
        {[] { cgGLSetStateMatrixParameter(nullptr, CG_GL_MODELVIEW_PROJECTION_MATRIX,
                                          CG_GL_MATRIX_IDENTITY); },
         CG_INVALID_PARAM_HANDLE_ERROR},
        {[] { cgGetFirstPass(nullptr); }, CG_INVALID_TECHNIQUE_HANDLE_ERROR},
        {[] { cgValidateTechnique(nullptr); }, CG_INVALID_TECHNIQUE_HANDLE_ERROR},
        {[] { cgSetPassState(nullptr); }, CG_INVALID_PASS_HANDLE_ERROR},
        {[] { cgResetPassState(nullptr); }, CG_INVALID_PASS_HANDLE_ERROR},
        {[] { cgSetParameterSettingMode(nullptr, CG_DEFERRED_PARAMETER_SETTING); },
         CG_INVALID_CONTEXT_HANDLE_ERROR},
        {[] { cgGetFirstEffect(nullptr); }, CG_INVALID_CONTEXT_HANDLE_ERROR},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        calls[i].first();
        EXPECT_EQ(lastError().first, calls[i].second) << "call " << i;
        // The same error must not be readable twice.
        EXPECT_EQ(lastError().first, CG_NO_ERROR) << "call " << i;
    }

    // Setters check the declared type; only the last of two errors is kept.
    cgGLSetParameter3f(parameter(effect, "Level"), 1.0f, 2.0f, 3.0f);
    // The preceding call already failed, but only this second error is kept.
    cgGLSetParameter1f(parameter(effect, "SamplerRamp"), 1.0f);
    EXPECT_EQ(lastError(), std::make_pair(CG_PARAMETER_TYPE_ERROR,
                                          std::string("Parameter 'SamplerRamp' is not a float.")));
    cgGLSetStateMatrixParameter(parameter(effect, "ModelViewProj"),
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, static_cast<CGGLenum>(1));
    EXPECT_EQ(lastError().first, CG_INVALID_ENUMERANT_ERROR);
    // 4132 is not an accepted setting mode.
    cgSetParameterSettingMode(context, static_cast<CGenum>(4132));
    EXPECT_EQ(lastError().first, CG_INVALID_ENUMERANT_ERROR);
    cgDestroyEffect(effect);
}

// Draws the rectangle (-0.5, -0.5)-(0.5, 0.5) with the first pass of the technique.
void drawSquare(CGtechnique technique)
{
    // Setting the pass applies any deferred parameter values before the quad is drawn.
    CGpass pass = cgGetFirstPass(technique);
    cgSetPassState(pass);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, 0.5f, 0.0f);
    glVertex3f(-0.5f, 0.5f, 0.0f);
    glEnd();
    cgResetPassState(pass);
}

TEST_F(CgRuntimeTest, ValuesReachTheProgramWhenThePassIsSet)
{
    CGeffect effect = load(testEffect);
    OffscreenTarget target(40, 20);
    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // World x -2..2, y -1..1 over the 40 × 20 target: 10 pixels per unit. The square moves
    // right by 1 and doubles: it covers x 0..2, y -1..1, the right half of the target.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-2, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 0.0f, 0.0f);
    glScalef(2.0f, 2.0f, 1.0f);
    // The matrix is copied now, so the glLoadIdentity that follows must not move the square.
    cgGLSetStateMatrixParameter(parameter(effect, "ModelViewProj"),
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
    // The matrix was taken at the call: later changes do not move the square.
    glLoadIdentity();
    cgGLSetParameter1f(parameter(effect, "Level"), 0.5f);
    // With Level 0.5, Colour × Level = (1, 0.5, 0.25) × 0.5 = (0.5, 0.25, 0.125), which the pixels
    // below expect.
    cgGLSetParameter3f(parameter(effect, "Colour"), 1.0f, 0.5f, 0.25f);

    CGtechnique flat = cgGetNamedTechnique(effect, "Flat");
    CGpass pass = cgGetFirstPass(flat);
    cgSetPassState(pass);
    // Set while the pass is set: waits for the next cgSetPassState.
    cgGLSetParameter1f(parameter(effect, "Level"), 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, 0.5f, 0.0f);
    glVertex3f(-0.5f, 0.5f, 0.0f);
    glEnd();
    cgResetPassState(pass);
    std::vector<float> pixels = target.readPixels();
    target.unbind();

    using Pixel = std::array<float, 4>;
    // Pixel (30, 10) lies inside the square. Pixel (21, 1) lies just inside its left and bottom
    // edges (world x 0.15). Pixel (18, 10) lies left of x = 0, so it is still clear. All drawn
    // pixels show Level 0.5, so the 1.0 set during the pass was held back.
    EXPECT_EQ(OffscreenTarget::pixel(pixels, 40, 30, 10), (Pixel{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(OffscreenTarget::pixel(pixels, 40, 21, 1), (Pixel{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(OffscreenTarget::pixel(pixels, 40, 18, 10), (Pixel{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(lastError().first, CG_NO_ERROR);

    target.bind();
    // Setting the pass again applies the held Level 1.0, so the square is redrawn at full colour.
    drawSquare(flat);
    pixels = target.readPixels();
    target.unbind();
    EXPECT_EQ(OffscreenTarget::pixel(pixels, 40, 30, 10), (Pixel{1.0f, 0.5f, 0.25f, 1.0f}));
    // Both matrices are reset to identity so later tests do not inherit the projection.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    cgDestroyEffect(effect);
}

TEST_F(CgRuntimeTest, PassSetsItsStateAndTexturesAndResetGivesThemBack)
{
    CGeffect effect = load(testEffect);
    GLuint ramp = 0;
    glGenTextures(1, &ramp);
    glBindTexture(GL_TEXTURE_1D, ramp);
    // Two texels with nearest filtering, so coordinate 0.75 picks the second one, (1, 0.5, 0.25,
    // 1).
    const float texels[8] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f, 1.0f};
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA32F, 2, 0, GL_RGBA, GL_FLOAT, texels);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_1D, 0);
    // The sampler is given the ramp texture; with managed textures the pass binds it on texture
    // unit 0.
    cgGLSetupSampler(parameter(effect, "SamplerRamp"), ramp);
    cgGLSetStateMatrixParameter(parameter(effect, "ModelViewProj"),
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);

    // The GL state is set opposite to what the Ramp pass assigns, so both the change and its reset
    // can be seen.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };

    CGpass pass = cgGetFirstPass(cgGetNamedTechnique(effect, "Ramp"));
    cgSetPassState(pass);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE);
    EXPECT_NE(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), static_cast<GLint>(ramp));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

    // The target is bound while the pass is set. With identity matrices the quad covers all 4 × 4
    // pixels.
    OffscreenTarget target(4, 4);
    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    cgResetPassState(pass);
    std::vector<float> pixels = target.readPixels();
    target.unbind();
    // The ramp's second texel (coordinate 0.75), added to black.
    EXPECT_EQ(OffscreenTarget::pixel(pixels, 4, 2, 2),
              (std::array<float, 4>{1.0f, 0.5f, 0.25f, 1.0f}));

    // Resetting the pass restores the blending and depth state set before it, unbinds the program
    // and unbinds the ramp.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), 0);

    // Without managed textures the pass leaves texture binding to its caller.
    cgGLSetManageTextureParameters(context, CG_FALSE);
    cgSetPassState(pass);
    // With management off, setting the pass no longer binds the ramp.
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_1D), 0);
    cgResetPassState(pass);

    // Resetting the pass turned depth testing back on, so it is turned off here to keep it out of
    // later tests.
    glDisable(GL_DEPTH_TEST);
    glDeleteTextures(1, &ramp);
    cgDestroyEffect(effect);
}

}  // namespace
}  // namespace Orv::Testing
