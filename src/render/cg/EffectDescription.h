// What an effect file says, as read by EffectFileParser: the GLSL shared by every pass, the
// parameters and the techniques with their passes. Plain data, no GL.
#pragma once

#include <string>
#include <vector>

namespace Orv::Cg {

enum class ParameterType { Float, Vec2, Vec3, Vec4, Mat4, Sampler1D, Sampler2D };

struct ParameterDeclaration {
    ParameterType type = ParameterType::Float;
    std::string name;
    int line = 0;
};

// The GL state a pass may assign; every value is a bool except BlendFunc's two factors.
enum class StateKind {
    BlendEnable,
    BlendFunc,
    DepthTestEnable,
    DepthMask,
    PointSpriteEnable,
    VertexProgramPointSize
};

struct StateAssignment {
    StateKind kind = StateKind::BlendEnable;
    bool enabled = false;
    // GL blend factors (BlendFunc only).
    unsigned sourceFactor = 0;
    unsigned destinationFactor = 0;
};

struct PassDescription {
    std::string name;
    int line = 0;
    std::string vertexEntry;
    std::string fragmentEntry;
    std::vector<StateAssignment> states;
};

struct TechniqueDescription {
    std::string name;
    int line = 0;
    std::vector<PassDescription> passes;
};

struct EffectDescription {
    // The file with every technique block blanked out; newlines are kept, so a line number
    // in a compiler log is the line of the file.
    std::string code;
    std::vector<ParameterDeclaration> parameters;
    std::vector<TechniqueDescription> techniques;
};

}  // namespace Orv::Cg
