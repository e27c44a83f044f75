// The records behind the effect runtime's handles. A context owns its effects, an effect owns
// its parameters and techniques, a technique its passes, a pass its GL program.
#pragma once

#include "render/OpenGL.h"

#include "render/cg/EffectDescription.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Orv::Cg {

struct Parameter {
    Effect* effect = nullptr;
    size_t index = 0;
    ParameterDeclaration declaration;
    // Set values wait here until a pass is set (deferred parameter setting). Until the first
    // set call the program keeps the GLSL initialiser, if any.
    bool hasValue = false;
    std::array<float, 16> values{};
    GLuint texture = 0;
};

struct Pass {
    Pass() = default;
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    Technique* technique = nullptr;
    PassDescription description;
    GLuint program = 0;
    bool linked = false;
    // Per effect parameter: its uniform location in this program (-1 when the program does
    // not use it) and, for samplers, the texture unit it reads (-1 for none).
    std::vector<GLint> locations;
    std::vector<int> textureUnits;
    // What the state assignments replaced while the pass is set.
    bool isSet = false;
    std::vector<StateAssignment> replacedStates;
};

struct Technique {
    Effect* effect = nullptr;
    size_t index = 0;
    std::string name;
    bool valid = false;
    std::vector<std::unique_ptr<Pass>> passes;
};

struct Effect {
    Context* context = nullptr;
    std::string path;
    std::vector<std::unique_ptr<Parameter>> parameters;
    std::vector<std::unique_ptr<Technique>> techniques;
};

struct Context {
    bool statesRegistered = false;
    bool managesTextures = false;
    // The compiler output of the last effect load whose programs failed, empty otherwise.
    std::string listing;
    std::vector<std::unique_ptr<Effect>> effects;
};

}  // namespace Orv::Cg
