/*
 * Loads Cg effects through EffectManager in a headless GL context. It checks what a loaded effect
 * holds, how compile errors, a missing file and bad handles are logged, and how the shared context
 * outlives destroyContext while an effect is alive. SetUp takes the shared context and clears Cg's
 * pending error, so each checkError sees only the test's own calls. ChannelValueTest draws a 4 × 2
 * channel texture through FlowChannelValue.cgfx offscreen and compares each texel's pixel with the
 * colour the test works out from the transfer function's colour table.
 */
#include "HeadlessGLTest.h"
#include "OutputCapture.h"
#include "TestFiles.h"
#include "TexturedRectangle.h"

#include "render/EffectManager.h"
#include "render/Texture2D.h"
#include "tf/TransferFunction.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Orv::Testing {
namespace {

class EffectTest : public HeadlessGLTest {
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // getContext returns the shared context and creates it on first use; later calls return
        // the same one.
        context = EffectManager::getContext();
        // Whatever an earlier test left unreported is not this test's.
        cgGetLastErrorString(nullptr);
    }

    LogCapture log;
    CGcontext* context = nullptr;
};

TEST_F(EffectTest, ChannelEffectLoadsSilentlyWithExactlyItsParameters)
{
    Effect* effect = EffectManager::createEffect("FlowChannelValue.cgfx", context);
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];
    ASSERT_NE(effect->cgEffect, nullptr);

    std::vector<std::string> names;
    // The expected names are in sorted order, the order in which parameters yields them, and every
    // declared parameter must have a handle.
    for (const auto& [name, handle] : effect->parameters) {
        names.push_back(name);
        EXPECT_NE(handle, nullptr) << name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ChannelMin", "ChannelRange", "ModelViewProj",
                                               "SamplerChannel", "SamplerTF"}));
    // The first technique that validates is drawn with until a named one is asked for.
    EXPECT_EQ(effect->technique, cgGetNamedTechnique(effect->cgEffect, "VelocityValue"));
    // ChannelValue validates too, but it is not the first, so it is drawn with only once named, as
    // ChannelValueTest does.
    EXPECT_NE(cgValidateTechnique(cgGetNamedTechnique(effect->cgEffect, "ChannelValue")), 0);
    delete effect;
}

TEST_F(EffectTest, CompileErrorGivesOneMessageEndingWithTheListing)
{
    TempDir files;
    std::string path = files.file("Broken.cgfx");
    // The technique sits on the file's eighth line and f, which sets gl_FragColor from a float, on
    // its sixth; the expected '(8)' and '0:6(' locations refer to these.
    writeText(path, "uniform float Level;\n"
                    "#ifdef VERTEX\nvoid v() { gl_Position = gl_Vertex; }\n#endif\n"
                    "#ifdef FRAGMENT\nvoid f() { gl_FragColor = Level; }\n#endif\n"
                    "technique Only { pass P0 { VertexProgram = v; FragmentProgram = f; } }\n");
    // Built directly with the full path instead of through createEffect, so every message names
    // that path.
    Effect effect(path, context);

    ASSERT_EQ(log.errors().size(), 1u);
    const std::string& message = log.errors()[0];
    const std::string start = "EffectManager - Error in " + path + ": The programs of '" + path +
                              "' did not compile:\n" + path + "(8): technique 'Only'";
    // rfind from position 0 tests that the message starts with the situation, the failing
    // technique's position and its name.
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    const char* listing = cgGetLastListing(*context);
    ASSERT_NE(listing, nullptr);
    // The message ends with Cg's last compiler listing, word for word.
    EXPECT_EQ(message.substr(message.size() - std::string(listing).size()), listing);
    EXPECT_NE(message.find("0:6("), std::string::npos) << message;

    // The effect object exists although its programs failed, so its one uniform is still mapped,
    // but no technique validated and none is chosen.
    EXPECT_NE(effect.cgEffect, nullptr);
    EXPECT_EQ(effect.technique, nullptr);
    EXPECT_EQ(effect.parameters.size(), 1u);
}

TEST_F(EffectTest, MissingFileGivesErrorInMessagesAndNoTechnique)
{
    Effect* effect = EffectManager::createEffect("Missing.cgfx", context);
    const std::string situation = "EffectManager - Error in src/shader/Missing.cgfx: ";
    // The failed read is followed by two more lines, as set-up goes on with a null effect handle.
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{
                  situation + "Cannot read the effect file 'src/shader/Missing.cgfx'.",
                  situation + "Invalid effect handle.", situation + "Invalid effect handle."}));
    EXPECT_EQ(effect->cgEffect, nullptr);
    EXPECT_EQ(effect->technique, nullptr);
    EXPECT_TRUE(effect->parameters.empty());

    // Drawing with it fails on every frame, reported once per check.
    log.clear();
    // Mirrors a frame's draw: the lookup on the null effect gives no valid technique, so technique
    // stays null and the pass taken from it is invalid. The first check returns true and logs, the
    // second finds nothing, which gives exactly one line per frame.
    for (int frame = 0; frame < 2; ++frame) {
        CGtechnique t = cgGetNamedTechnique(effect->cgEffect, "VelocityValue");
        if (cgValidateTechnique(t) != 0)
            effect->technique = t;
        effect->pass = cgGetFirstPass(effect->technique);
        cgSetPassState(effect->pass);
        cgResetPassState(effect->pass);
        EXPECT_TRUE(EffectManager::checkError("cgfx render: ", context));
        EXPECT_FALSE(EffectManager::checkError("cgfx render: ", context));
    }
    EXPECT_EQ(log.errors(), (std::vector<std::string>(
                                2, "EffectManager - cgfx render: : Invalid pass handle.")));
    delete effect;
}

TEST_F(EffectTest, UndeclaredParameterAddsANullEntryAndTheNextCheckReportsTheFailedSet)
{
    Effect* effect = EffectManager::createEffect("FlowChannelValue.cgfx", context);
    // operator[] with an undeclared name inserts it with a null handle, growing the map from 5 to
    // 6 entries, and setting a value through that null handle leaves a Cg error for the next
    // check.
    cgGLSetParameter1f(effect->parameters["ChannelMaximum"], 1.0f);
    EXPECT_EQ(effect->parameters.size(), 6u);
    EXPECT_EQ(effect->parameters.at("ChannelMaximum"), nullptr);

    EXPECT_TRUE(EffectManager::checkError("cgfx render: ", context));
    EXPECT_FALSE(EffectManager::checkError("cgfx render: ", context));
    EXPECT_EQ(log.errors(), (std::vector<std::string>{
                                "EffectManager - cgfx render: : Invalid parameter handle."}));
    delete effect;
}

TEST_F(EffectTest, ContextIsCreatedOnceAndEmptiedOnDestruction)
{
    EXPECT_EQ(EffectManager::getContext(), context);
    // With no effect alive, only a non-null context is required after destruction.
    EffectManager::destroyContext();
    CGcontext* fresh = EffectManager::getContext();
    ASSERT_NE(fresh, nullptr);
    Effect* effect = EffectManager::createEffect("FlowChannelValue.cgfx", fresh);
    EXPECT_NE(effect->technique, nullptr);
    // An effect still alive (another window's) keeps the context: it stays in the holder and
    // still holds the effect.
    EffectManager::destroyContext();
    EXPECT_EQ(EffectManager::getContext(), fresh);
    EXPECT_EQ(cgGetFirstEffect(*fresh), effect->cgEffect);
    delete effect;
    // Deleting the effect takes it out of the context, which leaves no first effect.
    EXPECT_EQ(cgGetFirstEffect(*fresh), nullptr);
    EXPECT_TRUE(log.errors().empty());
}

// A 4 × 2 channel texture drawn over the domain (-2, -1)-(2, 1), the way the canvas draws it,
// into an 84 × 42 target: each texel covers 21 × 21 pixels and the centre of its middle pixel
// is the texel's centre, where linear filtering returns the texel itself.
struct ChannelCase {
    const char* technique;
    // Chooses each texel's value: the length of its RGB vector when true, its red component alone
    // when false.
    bool velocity;
    // RGB per texel, row 0 (bottom edge of the domain) first.
    std::array<std::array<float, 3>, 8> texels;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ChannelCase& c, std::ostream* out)
{
    *out << c.technique;
}

class ChannelValueTest : public EffectTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelValueTest, ShowsTheTransferFunctionColourOfTheNormalisedValue)
{
    const ChannelCase& c = GetParam();
    std::vector<float> values;
    std::vector<float> rgb;
    // Builds the upload data, three floats per texel, and each texel's value; in the velocity
    // case, {3, 4, 0} gives 5.
    for (const auto& texel : c.texels) {
        rgb.insert(rgb.end(), texel.begin(), texel.end());
        values.push_back(c.velocity ? std::sqrt(texel[0] * texel[0] + texel[1] * texel[1] +
                                                texel[2] * texel[2])
                                    : texel[0]);
    }
    // These extremes are also passed as ChannelMin and ChannelRange, so the shader normalises onto
    // 0..1 as the test does: in the velocity case, min 0 and max 10.
    float minimum = *std::min_element(values.begin(), values.end());
    float maximum = *std::max_element(values.begin(), values.end());

    Texture2D channel;
    setTexture2DParameters(channel, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR);
    // RGBA16F storage holds half floats, hence the 2e-3 tolerance below; linear filtering changes
    // nothing because every sample falls on a texel centre.
    createTexture2D(channel, 4, 2, GL_RGBA16F_ARB, GL_RGB, GL_FLOAT);
    uploadTexture2D(channel, GL_RGB, GL_FLOAT, rgb.data());
    TransferFunction transfer;
    // Three control points; the expected colours are read straight from the rebuilt colorTable, so
    // the test does not depend on how the points are interpolated.
    transfer.points = {TFPoint{0, 0, 1.0f, 0.0f, 0.0f, 1.0f},
                       TFPoint{175, 75, 0.0f, 1.0f, 0.0f, 0.5f},
                       TFPoint{350, 0, 0.0f, 0.0f, 1.0f, 1.0f}};
    transfer.rebuildColorTable();
    transfer.uploadTexture();

    Effect* effect = EffectManager::createEffect("FlowChannelValue.cgfx", context);
    OffscreenTarget target(84, 42);
    target.bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection spans the domain (-2, -1)-(2, 1) that drawTexturedRectangle(2.0f) covers, so
    // the quad fills the 84 × 42 target.
    gluOrtho2D(-2, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    CGtechnique t = cgGetNamedTechnique(effect->cgEffect, c.technique);
    ASSERT_NE(cgValidateTechnique(t), 0);
    effect->technique = t;
    cgGLSetParameter1f(effect->parameters["ChannelMin"], minimum);
    cgGLSetParameter1f(effect->parameters["ChannelRange"], maximum - minimum);
    cgGLSetupSampler(effect->parameters["SamplerTF"], transfer.texture.id);
    cgGLSetupSampler(effect->parameters["SamplerChannel"], channel.id);
    cgGLSetStateMatrixParameter(effect->parameters["ModelViewProj"],
                                CG_GL_MODELVIEW_PROJECTION_MATRIX, CG_GL_MATRIX_IDENTITY);
    // The pass is taken from the chosen technique after the parameters are set; its state is set
    // before drawing and reset right after.
    effect->pass = cgGetFirstPass(effect->technique);
    cgSetPassState(effect->pass);
    drawTexturedRectangle(2.0f);
    cgResetPassState(effect->pass);
    std::vector<float> pixels = target.readPixels();
    target.unbind();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    EXPECT_FALSE(EffectManager::checkError("cgfx render: ", context));

    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            float value = values[static_cast<size_t>(row * 4 + column)];
            // A constant channel has zero range, so normalised is set to 0 here instead of
            // dividing by zero.
            float normalised = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0f;
            // Linear lookup over table entries 0..4095. A value of 5 out of 0..10 gives 0.5, so at
            // is 2047.5 and entries 2047 and 2048 are each weighted 0.5. below is capped at 4094,
            // so normalised 1 gives at 4095, below 4094 and weight 1: the last entry, with hi
            // still inside the table.
            float at = normalised * 4095.0f;
            size_t below = std::min<size_t>(static_cast<size_t>(at), 4094);
            float weight = at - static_cast<float>(below);
            const TFColor& lo = transfer.colorTable[below];
            const TFColor& hi = transfer.colorTable[below + 1];
            std::array<float, 4> expected = {lo.r + (hi.r - lo.r) * weight,
                                             lo.g + (hi.g - lo.g) * weight,
                                             lo.b + (hi.b - lo.b) * weight,
                                             lo.a + (hi.a - lo.a) * weight};
            std::array<float, 4> shown =
                OffscreenTarget::pixel(pixels, 84, column * 21 + 10, row * 21 + 10);
            for (int k = 0; k < 4; ++k) {
                // Half-float texels: about three decimal digits.
                EXPECT_NEAR(shown[k], expected[k], 2e-3f)
                    << "texel " << column << ", " << row << " component " << k;
            }
        }
    }
    delete effect;
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelValueTest,
    ::testing::Values(
        // Lengths 0, 5, 10, 2.5 / 1, 7.5, 3, 6.25.
        ChannelCase{"VelocityValue",
                    true,
                    {{{0, 0, 0},
                      {3, 4, 0},
                      {-6, 8, 0},
                      {1.5f, -2, 0},
                      {0, 0, 1},
                      {4.5f, 6, 0},
                      {0, -3, 0},
                      {3.75f, 5, 0}}}},
        // Red only; green and blue must not count.
        ChannelCase{"ChannelValue",
                    false,
                    {{{-1, 9, 9},
                      {0, 9, 9},
                      {0.5f, 9, 9},
                      {1, 9, 9},
                      {1.5f, 9, 9},
                      {2, 9, 9},
                      {2.5f, 9, 9},
                      {3, 9, 9}}}},
        // A constant channel has no range: the table's first entry, never NaN.
        ChannelCase{"ChannelValue",
                    false,
                    {{{2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0},
                      {2, 0, 0}}}}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) {
        // Cases are named technique_index, such as ChannelValue_2, because two cases share a
        // technique.
        return std::string(info.param.technique) + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace Orv::Testing
