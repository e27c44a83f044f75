/*
 * Tests for the effect-file parser. Each test runs parse on a text into an EffectDescription and
 * checks the parameters, techniques, passes, states and remaining code, or, when parse returns
 * false, the message error() gives. The shared validEffect text feeds the first two tests. Each
 * malformed case pairs a text with the exact message it must produce, in the form "path(line):
 * message".
 */
#include "render/OpenGL.h"

#include "render/cg/EffectFileParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orv::Cg {
namespace {

const char* const validEffect = R"(// shared code
uniform float Level;
uniform vec3 Colour, Tint = vec3(1.0, 0.5, 0.0);
uniform sampler2D SamplerImage;
uniform mat4 ModelViewProj;
/* technique Commented { pass { VertexProgram = v; FragmentProgram = f; } } */
#ifdef VERTEX
void vertexMain() { gl_Position = ModelViewProj * gl_Vertex; }
#endif
#ifdef FRAGMENT
void fragmentMain() { if (Level > 0.0) { gl_FragColor = vec4(Colour, 1.0); } }
#endif

technique Plain {
    pass P0 {
        VertexProgram = vertexMain;
        FragmentProgram = fragmentMain;
    }
}
technique Sprites
{
    pass
    {
        VertexProgram = vertexMain;
        FragmentProgram = fragmentMain;
        BlendEnable = true;
        BlendFunc = int2(SrcAlpha, OneMinusSrcAlpha);
        DepthTestEnable = false;
        DepthMask = false;
        PointSpriteEnable = true;
        VertexProgramPointSize = true;
    }
    pass Second { VertexProgram = vertexMain; FragmentProgram = fragmentMain; }
}
void afterTechniques() {}
)";

TEST(EffectFileParserTest, ReadsParametersTechniquesPassesAndStates)
{
    EffectFileParser parser("shader/valid.cgfx");
    EffectDescription description;
    // On failure the stream text shows error(), which carries the file name and line.
    ASSERT_TRUE(parser.parse(validEffect, description)) << parser.error();

    // Five parameters from four declarations: "Colour, Tint" declares two vec3 parameters in one
    // statement, and Tint's initializer is accepted.
    ASSERT_EQ(description.parameters.size(), 5u);
    const std::vector<std::pair<std::string, ParameterType>> expected = {
        {"Level", ParameterType::Float},           {"Colour", ParameterType::Vec3},
        {"Tint", ParameterType::Vec3},             {"SamplerImage", ParameterType::Sampler2D},
        {"ModelViewProj", ParameterType::Mat4},
    };
    // Parameters keep the order they are declared in the file.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(description.parameters[i].name, expected[i].first);
        EXPECT_EQ(description.parameters[i].type, expected[i].second);
    }
    EXPECT_EQ(description.parameters[0].line, 2);

    ASSERT_EQ(description.techniques.size(), 2u);
    const TechniqueDescription& plain = description.techniques[0];
    EXPECT_EQ(plain.name, "Plain");
    EXPECT_EQ(plain.line, 14);
    ASSERT_EQ(plain.passes.size(), 1u);
    EXPECT_EQ(plain.passes[0].name, "P0");
    EXPECT_EQ(plain.passes[0].vertexEntry, "vertexMain");
    EXPECT_EQ(plain.passes[0].fragmentEntry, "fragmentMain");
    // VertexProgram and FragmentProgram fill the entry names and are not counted as states, so
    // Plain's pass has none.
    EXPECT_TRUE(plain.passes[0].states.empty());

    const TechniqueDescription& sprites = description.techniques[1];
    EXPECT_EQ(sprites.name, "Sprites");
    ASSERT_EQ(sprites.passes.size(), 2u);
    // A pass without a name gets an empty name.
    EXPECT_EQ(sprites.passes[0].name, "");
    EXPECT_EQ(sprites.passes[1].name, "Second");
    const std::vector<StateAssignment>& states = sprites.passes[0].states;
    // The pass has eight assignments, and the two program assignments are not states. The
    // remaining six keep their file order.
    ASSERT_EQ(states.size(), 6u);
    EXPECT_EQ(states[0].kind, StateKind::BlendEnable);
    EXPECT_TRUE(states[0].enabled);
    EXPECT_EQ(states[1].kind, StateKind::BlendFunc);
    // The blend factor names in int2(...) are turned into the matching GL enum values.
    EXPECT_EQ(states[1].sourceFactor, static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(states[1].destinationFactor, static_cast<unsigned>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(states[2].kind, StateKind::DepthTestEnable);
    EXPECT_FALSE(states[2].enabled);
    EXPECT_EQ(states[3].kind, StateKind::DepthMask);
    EXPECT_FALSE(states[3].enabled);
    EXPECT_EQ(states[4].kind, StateKind::PointSpriteEnable);
    EXPECT_EQ(states[5].kind, StateKind::VertexProgramPointSize);
    EXPECT_TRUE(states[5].enabled);
}

TEST(EffectFileParserTest, TakesTechniqueBlocksOutOfTheCodeKeepingItsLines)
{
    EffectFileParser parser("valid.cgfx");
    EffectDescription description;
    ASSERT_TRUE(parser.parse(validEffect, description)) << parser.error();

    const std::string source = validEffect;
    // The code keeps the source's length and number of newlines, so technique text is blanked
    // rather than removed. Compiler line numbers for the code then match the file.
    ASSERT_EQ(description.code.size(), source.size());
    EXPECT_EQ(std::count(description.code.begin(), description.code.end(), '\n'),
              std::count(source.begin(), source.end(), '\n'));
    EXPECT_EQ(description.code.find("technique Plain"), std::string::npos);
    EXPECT_EQ(description.code.find("BlendFunc"), std::string::npos);
    // Code outside the blocks, comments included, stays as written.
    EXPECT_NE(description.code.find("void afterTechniques() {}"), std::string::npos);
    // Text inside a comment is kept and is not read as a technique; only two techniques are
    // parsed.
    EXPECT_NE(description.code.find("/* technique Commented"), std::string::npos);
    EXPECT_NE(description.code.find("uniform float Level;"), std::string::npos);
}

TEST(EffectFileParserTest, UniformsInsideFunctionsOrBlocksAreNotParameters)
{
    EffectFileParser parser("nested.cgfx");
    EffectDescription description;
    // Identifiers that merely begin with "uniform" inside a struct or function body must not
    // become parameters. Only the top-level uniform declaration counts.
    ASSERT_TRUE(parser.parse("struct S { float uniformish; };\n"
                             "void f() { float uniform_value = 1.0; }\n"
                             "uniform float Only;\n",
                             description))
        << parser.error();
    ASSERT_EQ(description.parameters.size(), 1u);
    EXPECT_EQ(description.parameters[0].name, "Only");
    // A text with no technique block still parses successfully.
    EXPECT_TRUE(description.techniques.empty());
}

// text is the input to parse, and message is the whole string error() must equal.
struct MalformedCase {
    const char* text;
    const char* message;
};

// Failure messages and the test list show the expected message instead of the case's bytes.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << '"' << c.message << '"';
}

// Each malformed case runs as one instance of the error test below.
class EffectFileParserErrorTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(EffectFileParserErrorTest, NamesTheFileAndLine)
{
    EffectFileParser parser("src/shader/Bad.cgfx");
    EffectDescription description;
    EXPECT_FALSE(parser.parse(GetParam().text, description));
    EXPECT_EQ(parser.error(), GetParam().message);
    // A failed parse leaves no partial results. In the ivec2 case, A is already declared, yet
    // parameters must still be empty.
    EXPECT_TRUE(description.techniques.empty());
    EXPECT_TRUE(description.parameters.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EffectFileParserErrorTest,
    ::testing::Values(
        MalformedCase{"\ntechnique T {\n pass P {\n VertexProgram = v;\n",
                      "src/shader/Bad.cgfx(5): pass 'P' is not closed"},
        MalformedCase{"technique T {\n pass P { VertexProgram = v; FragmentProgram = f; }\n",
                      "src/shader/Bad.cgfx(3): technique 'T' is not closed"},
        MalformedCase{"technique T {\n pass P {\n Blending = true;\n }\n}\n",
                      "src/shader/Bad.cgfx(3): unknown state 'Blending'"},
        MalformedCase{"technique T { pass P { VertexProgram = v;\n BlendEnable = yes; } }",
                      "src/shader/Bad.cgfx(2): BlendEnable expects true or false"},
        MalformedCase{"technique T { pass P { BlendFunc = int2(SrcAlpha, Half); } }",
                      "src/shader/Bad.cgfx(1): BlendFunc expects int2(source, destination) with "
                      "blend factor names such as SrcAlpha and OneMinusSrcAlpha"},
        MalformedCase{"technique T { pass P { VertexProgram = v } }",
                      "src/shader/Bad.cgfx(1): expected ';' after the value of 'VertexProgram'"},
        MalformedCase{"technique T { pass P { VertexProgram v; } }",
                      "src/shader/Bad.cgfx(1): expected '=' after 'VertexProgram'"},
        MalformedCase{"technique T {\n pass P { FragmentProgram = f; }\n}",
                      "src/shader/Bad.cgfx(2): pass 'P' names no VertexProgram"},
        MalformedCase{"technique T { pass P { VertexProgram = v; } }",
                      "src/shader/Bad.cgfx(1): pass 'P' names no FragmentProgram"},
        MalformedCase{"technique T { pass P { VertexProgram = compile(v); FragmentProgram = f; } }",
                      "src/shader/Bad.cgfx(1): VertexProgram expects the name of a function"},
        MalformedCase{"technique Empty { }",
                      "src/shader/Bad.cgfx(1): technique 'Empty' has no pass"},
        MalformedCase{"technique { }", "src/shader/Bad.cgfx(1): expected a technique name"},
        MalformedCase{"technique T { shader X { } }",
                      "src/shader/Bad.cgfx(1): expected 'pass' or '}' in technique 'T', found "
                      "'shader'"},
        MalformedCase{"uniform float A;\nuniform ivec2 Size;",
                      "src/shader/Bad.cgfx(2): parameter type 'ivec2' is not supported"},
        MalformedCase{"uniform float Weights[4];",
                      "src/shader/Bad.cgfx(1): array parameter 'Weights' is not supported"},
        MalformedCase{"uniform float A B;",
                      "src/shader/Bad.cgfx(1): expected ';' after parameter 'A'"}));

}  // namespace
}  // namespace Orv::Cg
