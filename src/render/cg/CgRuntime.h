// The effect runtime: loads effect files (docs/effects.md) and drives their techniques, passes
// and parameters on GLSL 1.20 in the compatibility profile. The calls keep the C-style names,
// handle kinds and enumerant values the effect code is written against, so they live in the
// global namespace; the records behind the handles are in Orv::Cg.
//
// Errors: every call that fails records the most recent error (code and text) for the process;
// cgGetLastErrorString returns it and clears it, so each error is seen once.
#pragma once

#include "render/OpenGL.h"

namespace Orv::Cg {
struct Context;
struct Effect;
struct Technique;
struct Pass;
struct Parameter;
}  // namespace Orv::Cg

using CGcontext = Orv::Cg::Context*;
using CGeffect = Orv::Cg::Effect*;
using CGtechnique = Orv::Cg::Technique*;
using CGpass = Orv::Cg::Pass*;
using CGparameter = Orv::Cg::Parameter*;
using CGbool = int;

enum CGerror : int {
    CG_NO_ERROR = 0,
    // A pass program did not compile or link; cgGetLastListing holds the driver's log.
    CG_COMPILER_ERROR = 1,
    CG_FILE_READ_ERROR = 2,
    // A technique block or parameter declaration the runtime cannot read.
    CG_EFFECT_SYNTAX_ERROR = 3,
    CG_INVALID_CONTEXT_HANDLE_ERROR = 4,
    CG_INVALID_EFFECT_HANDLE_ERROR = 5,
    CG_INVALID_TECHNIQUE_HANDLE_ERROR = 6,
    CG_INVALID_PASS_HANDLE_ERROR = 7,
    CG_INVALID_PARAM_HANDLE_ERROR = 8,
    // A setter that does not fit the parameter's declared type.
    CG_PARAMETER_TYPE_ERROR = 9,
    CG_INVALID_ENUMERANT_ERROR = 10,
};

enum CGenum : int {
    CG_FALSE = 0,
    CG_TRUE = 1,
    CG_DEFERRED_PARAMETER_SETTING = 4133,
};

enum CGGLenum : int {
    CG_GL_MATRIX_IDENTITY = 0,
    CG_GL_MODELVIEW_PROJECTION_MATRIX = 7,
};

// Context: one per process in the program; it owns the effects created in it.
CGcontext cgCreateContext();
// Destroys the context and any effect still alive in it.
void cgDestroyContext(CGcontext context);
// Until this is called, an effect whose passes assign GL state fails to load.
void cgGLRegisterStates(CGcontext context);
// Only CG_DEFERRED_PARAMETER_SETTING is supported: values reach GL when a pass is set.
void cgSetParameterSettingMode(CGcontext context, CGenum mode);
// When on, setting a pass binds the textures given to its samplers and resetting unbinds them.
void cgGLSetManageTextureParameters(CGcontext context, CGbool flag);

// Reads, parses and compiles an effect file (the compiler arguments are not used).
// Returns null when the file cannot be read or parsed; a pass that does not compile or link
// leaves the effect loaded with that technique failing validation.
CGeffect cgCreateEffectFromFile(CGcontext context, const char* path, const char** args);
void cgDestroyEffect(CGeffect effect);
// The oldest effect alive in the context; null when it holds none.
CGeffect cgGetFirstEffect(CGcontext context);

CGtechnique cgGetFirstTechnique(CGeffect effect);
CGtechnique cgGetNextTechnique(CGtechnique technique);
CGtechnique cgGetNamedTechnique(CGeffect effect, const char* name);
// Non-zero when every pass of the technique compiled and linked.
CGbool cgValidateTechnique(CGtechnique technique);

// Every uniform the effect file declares, in declaration order.
CGparameter cgGetFirstEffectParameter(CGeffect effect);
CGparameter cgGetNextParameter(CGparameter parameter);
const char* cgGetParameterName(CGparameter parameter);

CGpass cgGetFirstPass(CGtechnique technique);
// Binds the pass's program, applies its state assignments, uploads the parameter values set
// so far and binds the sampler textures (one unit per sampler, from unit 0).
void cgSetPassState(CGpass pass);
// Gives back the state the pass changed, unbinds its textures and returns to fixed function.
void cgResetPassState(CGpass pass);

void cgGLSetParameter1f(CGparameter parameter, float value);
void cgGLSetParameter3f(CGparameter parameter, float x, float y, float z);
void cgGLSetupSampler(CGparameter parameter, GLuint texture);
// Stores projection × modelview as current in GL at the call.
void cgGLSetStateMatrixParameter(CGparameter parameter, CGGLenum matrix, CGGLenum transform);

// The most recent error's text (null when none) and code; the error is cleared.
const char* cgGetLastErrorString(CGerror* error);
// The compiler output of the context's last failed compile; null when there is none.
const char* cgGetLastListing(CGcontext context);
