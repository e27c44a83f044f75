/*
 * Creates and destroys contexts, loads effect files and walks their techniques and parameters.
 * Loading reads the file, parses it into a description, refuses state assignments when the context
 * has no states registered, then builds records with one compiled program per pass. Handles are
 * plain pointers to records the context owns through unique_ptr, so they stay put until their
 * effect or context is destroyed; next-of lookups go through each record's stored index. Failures
 * raise an error through the shared last-error record, and compile failures also leave a listing
 * in the context.
 */
#include "render/OpenGL.h"

#include "render/cg/CgRuntime.h"

#include "render/cg/CgRecords.h"
#include "render/cg/EffectFileParser.h"
#include "render/cg/LastError.h"
#include "render/cg/ProgramBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Orv::Cg;

namespace {

bool readFile(const char* path, std::string& text)
{
    // Binary mode keeps the text byte for byte, with no line-ending translation.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    // A file that cannot be opened has already returned; after that, only a read error that leaves
    // the stream bad makes this false.
    return !file.bad();
}

// Sampler uniforms never change: each gets its texture unit once, right after linking.
void assignTextureUnits(Pass& pass, const Effect& effect)
{
    // glUniform1i acts on the program in use, so the caller's program is saved here and put back
    // at the end.
    GLint previous = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(pass.program);
    // Units count only the samplers this program uses, in parameter order: for float f, sampler2D
    // a, unused sampler1D b and sampler2D c, the units are -1, 0, -1, 1.
    int nextUnit = 0;
    for (const auto& parameter : effect.parameters) {
        GLint location = glGetUniformLocation(pass.program, parameter->declaration.name.c_str());
        // One entry per effect parameter, in parameter order, so both vectors are indexed by
        // Parameter::index.
        pass.locations.push_back(location);
        ParameterType type = parameter->declaration.type;
        bool sampler = type == ParameterType::Sampler1D || type == ParameterType::Sampler2D;
        if (sampler && location >= 0) {
            glUniform1i(location, nextUnit);
            pass.textureUnits.push_back(nextUnit++);
        } else {
            pass.textureUnits.push_back(-1);
        }
    }
    glUseProgram(static_cast<GLuint>(previous));
}

// Serves only to name a pass in the error raised when states are not registered: the first pass,
// in file order, that assigns any state.
const PassDescription* firstPassWithStates(const EffectDescription& description)
{
    for (const TechniqueDescription& technique : description.techniques) {
        for (const PassDescription& pass : technique.passes) {
            if (!pass.states.empty())
                return &pass;
        }
    }
    return nullptr;
}

// Compiles every pass; collects the listing of the ones that fail.
std::unique_ptr<Effect> buildEffect(CGcontext context, const char* path,
                                    const EffectDescription& description, std::string& listing)
{
    auto effect = std::make_unique<Effect>();
    effect->context = context;
    effect->path = path;
    // Parameters are made first, because every linked pass's assignTextureUnits walks the full
    // list.
    for (const ParameterDeclaration& declaration : description.parameters) {
        auto parameter = std::make_unique<Parameter>();
        parameter->effect = effect.get();
        // The index is the position in the vector, which cgGetNextParameter relies on.
        parameter->index = effect->parameters.size();
        parameter->declaration = declaration;
        effect->parameters.push_back(std::move(parameter));
    }
    ProgramBuilder builder(description.code);
    for (const TechniqueDescription& techniqueDescription : description.techniques) {
        auto technique = std::make_unique<Technique>();
        technique->effect = effect.get();
        technique->index = effect->techniques.size();
        technique->name = techniqueDescription.name;
        technique->valid = true;
        for (const PassDescription& passDescription : techniqueDescription.passes) {
            auto pass = std::make_unique<Pass>();
            pass->technique = technique.get();
            pass->description = passDescription;
            // A pass that fails still joins its technique, with linked false and empty location
            // tables; cgSetPassState refuses it.
            pass->linked = builder.build(passDescription, pass->program);
            if (pass->linked) {
                assignTextureUnits(*pass, *effect);
            } else {
                // One failed pass marks the whole technique invalid for cgValidateTechnique, but
                // the remaining passes are still built.
                technique->valid = false;
                // Each failure adds a new line of the form path(line): technique 'T', pass 'P',
                // followed by the builder's listing for that pass.
                listing += "\n" + std::string(path) + "(" + std::to_string(passDescription.line) +
                           "): technique '" + technique->name + "', pass '" +
                           passDescription.name + "', " + builder.listing();
            }
            technique->passes.push_back(std::move(pass));
        }
        effect->techniques.push_back(std::move(technique));
    }
    return effect;
}

}  // namespace

CGcontext cgCreateContext()
{
    // The caller owns the context until cgDestroyContext, and its effects go with it.
    return new Context();
}

void cgDestroyContext(CGcontext context)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return;
    }
    // Deleting the context deletes its effects and their programs, so a GL context must be current
    // if any pass made a program.
    delete context;
}

void cgGLRegisterStates(CGcontext context)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return;
    }
    // Only a flag: cgCreateEffectFromFile refuses effects with state assignments while it is
    // false, so this call has to come before loading them.
    context->statesRegistered = true;
}

void cgSetParameterSettingMode(CGcontext context, CGenum mode)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return;
    }
    // Values always wait for the next cgSetPassState; immediate setting is not offered.
    if (mode != CG_DEFERRED_PARAMETER_SETTING)
        raiseError(CG_INVALID_ENUMERANT_ERROR,
                   "Only CG_DEFERRED_PARAMETER_SETTING is supported as parameter setting mode.");
}

void cgGLSetManageTextureParameters(CGcontext context, CGbool flag)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return;
    }
    // Read at every pass set and reset; a pass set with the flag on and reset with it off keeps
    // its textures bound.
    context->managesTextures = flag != CG_FALSE;
}

CGeffect cgCreateEffectFromFile(CGcontext context, const char* path, const char** /*args*/)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return nullptr;
    }
    // Cleared first, so cgGetLastListing only ever reports the latest load.
    context->listing.clear();
    std::string text;
    // The args list is ignored, and a null path is reported with an empty name.
    if (path == nullptr || !readFile(path, text)) {
        raiseError(CG_FILE_READ_ERROR, std::string("Cannot read the effect file '") +
                                           (path != nullptr ? path : "") + "'.");
        return nullptr;
    }
    EffectFileParser parser(path);
    EffectDescription description;
    if (!parser.parse(text, description)) {
        raiseError(CG_EFFECT_SYNTAX_ERROR, parser.error());
        return nullptr;
    }
    const PassDescription* stateful = firstPassWithStates(description);
    // Checked after parsing but before any program is compiled, so a refused effect does no GL
    // work.
    if (!context->statesRegistered && stateful != nullptr) {
        raiseError(CG_EFFECT_SYNTAX_ERROR,
                   std::string(path) + "(" + std::to_string(stateful->line) +
                       "): pass '" + stateful->name +
                       "' assigns GL state, but no states are registered in the context");
        return nullptr;
    }
    std::string listing;
    std::unique_ptr<Effect> effect = buildEffect(context, path, description, listing);
    // A compile failure still keeps the effect in the context and returns it, with its failed
    // techniques invalid; only the listing and the raised error mark it.
    if (!listing.empty()) {
        context->listing = listing;
        raiseError(CG_COMPILER_ERROR,
                   std::string("The programs of '") + path + "' did not compile:");
    }
    // The vector holds unique_ptrs, so growing it moves pointers rather than records, and earlier
    // handles stay valid.
    context->effects.push_back(std::move(effect));
    return context->effects.back().get();
}

void cgDestroyEffect(CGeffect effect)
{
    if (effect == nullptr) {
        raiseError(CG_INVALID_EFFECT_HANDLE_ERROR, "Invalid effect handle.");
        return;
    }
    auto& effects = effect->context->effects;
    const auto owned = std::find_if(effects.begin(), effects.end(),
                                    [effect](const auto& held) { return held.get() == effect; });
    // A handle its context does not hold is refused instead of erasing past the end.
    if (owned == effects.end()) {
        raiseError(CG_INVALID_EFFECT_HANDLE_ERROR, "Invalid effect handle.");
        return;
    }
    // Erasing deletes the effect with its parameters, techniques and passes, so every handle into
    // it is dead from here on; handles to other effects stay valid.
    effects.erase(owned);
}

CGeffect cgGetFirstEffect(CGcontext context)
{
    if (context == nullptr) {
        raiseError(CG_INVALID_CONTEXT_HANDLE_ERROR, "Invalid context handle.");
        return nullptr;
    }
    // A context with no effects gives null without raising an error.
    return context->effects.empty() ? nullptr : context->effects.front().get();
}

CGtechnique cgGetFirstTechnique(CGeffect effect)
{
    if (effect == nullptr) {
        raiseError(CG_INVALID_EFFECT_HANDLE_ERROR, "Invalid effect handle.");
        return nullptr;
    }
    return effect->techniques.empty() ? nullptr : effect->techniques.front().get();
}

CGtechnique cgGetNextTechnique(CGtechnique technique)
{
    if (technique == nullptr) {
        raiseError(CG_INVALID_TECHNIQUE_HANDLE_ERROR, "Invalid technique handle.");
        return nullptr;
    }
    const auto& techniques = technique->effect->techniques;
    // The next technique is found by stored index: technique 1 of 3 gives techniques[2], technique
    // 2 gives null.
    size_t next = technique->index + 1;
    return next < techniques.size() ? techniques[next].get() : nullptr;
}

CGtechnique cgGetNamedTechnique(CGeffect effect, const char* name)
{
    if (effect == nullptr) {
        raiseError(CG_INVALID_EFFECT_HANDLE_ERROR, "Invalid effect handle.");
        return nullptr;
    }
    for (const auto& technique : effect->techniques) {
        // A null name matches nothing and raises no error; with duplicate names, the first in file
        // order wins.
        if (name != nullptr && technique->name == name)
            return technique.get();
    }
    return nullptr;
}

CGbool cgValidateTechnique(CGtechnique technique)
{
    if (technique == nullptr) {
        raiseError(CG_INVALID_TECHNIQUE_HANDLE_ERROR, "Invalid technique handle.");
        return CG_FALSE;
    }
    // valid is decided when the effect is built and is not changed afterwards.
    return technique->valid ? CG_TRUE : CG_FALSE;
}

CGparameter cgGetFirstEffectParameter(CGeffect effect)
{
    if (effect == nullptr) {
        raiseError(CG_INVALID_EFFECT_HANDLE_ERROR, "Invalid effect handle.");
        return nullptr;
    }
    return effect->parameters.empty() ? nullptr : effect->parameters.front().get();
}

CGparameter cgGetNextParameter(CGparameter parameter)
{
    if (parameter == nullptr) {
        raiseError(CG_INVALID_PARAM_HANDLE_ERROR, "Invalid parameter handle.");
        return nullptr;
    }
    const auto& parameters = parameter->effect->parameters;
    size_t next = parameter->index + 1;
    return next < parameters.size() ? parameters[next].get() : nullptr;
}

const char* cgGetParameterName(CGparameter parameter)
{
    if (parameter == nullptr) {
        raiseError(CG_INVALID_PARAM_HANDLE_ERROR, "Invalid parameter handle.");
        return nullptr;
    }
    // The pointer stays valid for as long as the effect lives.
    return parameter->declaration.name.c_str();
}

const char* cgGetLastErrorString(CGerror* error)
{
    return fetchLastError(error);
}

const char* cgGetLastListing(CGcontext context)
{
    // Gives null rather than an empty string when the latest load left no compiler listing or the
    // context is null.
    if (context == nullptr || context->listing.empty())
        return nullptr;
    return context->listing.c_str();
}
