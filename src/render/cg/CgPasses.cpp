/*
 * Sets and resets the passes of loaded effects and stores parameter values for them. Setters only
 * write the Parameter record; cgSetPassState applies the pass's state assignments, uses its
 * program, uploads each stored value at the location found at link time and binds each sampler's
 * texture to its unit; cgResetPassState undoes that in reverse order. Null handles and mismatched
 * types raise an error through the shared last-error record and change nothing.
 */
#include "render/OpenGL.h"

#include "render/cg/CgRuntime.h"

#include "render/cg/CgRecords.h"
#include "render/cg/LastError.h"
#include "render/cg/StateAssignments.h"

using namespace Orv::Cg;

Orv::Cg::Pass::~Pass()
{
    // A pass whose build never made a program holds 0 and deletes nothing.
    if (program != 0)
        glDeleteProgram(program);
}

namespace {

GLenum textureTarget(ParameterType type)
{
    // Called only for parameters that have a unit, which only samplers get, so every other type
    // maps to 2D.
    return type == ParameterType::Sampler1D ? GL_TEXTURE_1D : GL_TEXTURE_2D;
}

bool isSampler(ParameterType type)
{
    return type == ParameterType::Sampler1D || type == ParameterType::Sampler2D;
}

// The parameter to set, or null (with the error raised) when it cannot take a value of the
// setter's kind.
Parameter* settable(CGparameter parameter, bool (*fits)(ParameterType), const char* expected)
{
    // Shared by every setter: a null handle and a type mismatch each raise their own error code.
    if (parameter == nullptr) {
        raiseError(CG_INVALID_PARAM_HANDLE_ERROR, "Invalid parameter handle.");
        return nullptr;
    }
    if (!fits(parameter->declaration.type)) {
        raiseError(CG_PARAMETER_TYPE_ERROR, "Parameter '" + parameter->declaration.name +
                                                "' is not " + expected + ".");
        return nullptr;
    }
    return parameter;
}

void uploadValue(const Parameter& parameter, GLint location)
{
    // Values are laid out as the setters store them: a float in values[0], a vec3 in 0 to 2, a
    // mat4's 16 entries column-major.
    switch (parameter.declaration.type) {
    case ParameterType::Float:
        glUniform1f(location, parameter.values[0]);
        break;
    case ParameterType::Vec3:
        glUniform3fv(location, 1, parameter.values.data());
        break;
    case ParameterType::Mat4:
        glUniformMatrix4fv(location, 1, GL_FALSE, parameter.values.data());
        break;
    default:
        // Samplers read their unit, fixed at link time; other types have no setter.
        break;
    }
}

}  // namespace

CGpass cgGetFirstPass(CGtechnique technique)
{
    if (technique == nullptr) {
        raiseError(CG_INVALID_TECHNIQUE_HANDLE_ERROR, "Invalid technique handle.");
        return nullptr;
    }
    return technique->passes.front().get();
}

void cgSetPassState(CGpass pass)
{
    if (pass == nullptr) {
        raiseError(CG_INVALID_PASS_HANDLE_ERROR, "Invalid pass handle.");
        return;
    }
    if (!pass->linked) {
        raiseError(CG_INVALID_PASS_HANDLE_ERROR,
                   "Pass '" + pass->description.name + "' of technique '" +
                       pass->technique->name + "' has no program: it did not compile.");
        return;
    }
    const Effect& effect = *pass->technique->effect;
    // States go first, and what they replaced is kept in the pass so cgResetPassState can put it
    // back.
    pass->replacedStates = applyStates(pass->description.states);
    pass->isSet = true;
    glUseProgram(pass->program);
    for (const auto& parameter : effect.parameters) {
        // locations and textureUnits hold one entry per effect parameter, indexed by
        // parameter->index and filled when the pass linked.
        GLint location = pass->locations[parameter->index];
        // A parameter never set skips the upload, so the program keeps its GLSL initialiser.
        if (location >= 0 && parameter->hasValue)
            uploadValue(*parameter, location);
        int unit = pass->textureUnits[parameter->index];
        // Sampler textures are bound here only when the context manages textures; otherwise the
        // caller binds them to the units.
        if (unit >= 0 && effect.context->managesTextures) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            glBindTexture(textureTarget(parameter->declaration.type), parameter->texture);
        }
    }
    // Unit 0 is left active, so texture calls made after this go to unit 0.
    glActiveTexture(GL_TEXTURE0);
}

void cgResetPassState(CGpass pass)
{
    if (pass == nullptr) {
        raiseError(CG_INVALID_PASS_HANDLE_ERROR, "Invalid pass handle.");
        return;
    }
    // A pass that is not set, or is already reset, changes nothing.
    if (!pass->isSet)
        return;
    const Effect& effect = *pass->technique->effect;
    if (effect.context->managesTextures) {
        for (const auto& parameter : effect.parameters) {
            int unit = pass->textureUnits[parameter->index];
            if (unit >= 0) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(textureTarget(parameter->declaration.type), 0);
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }
    // Reverse order of cgSetPassState: textures first, then the program, then the saved states.
    glUseProgram(0);
    restoreStates(pass->replacedStates);
    pass->replacedStates.clear();
    pass->isSet = false;
}

void cgGLSetParameter1f(CGparameter parameter, float value)
{
    Parameter* target = settable(
        parameter, [](ParameterType type) { return type == ParameterType::Float; }, "a float");
    if (target == nullptr)
        return;
    // The value waits in the record; a pass that is already set only sees it when it is set again.
    target->values[0] = value;
    target->hasValue = true;
}

void cgGLSetParameter3f(CGparameter parameter, float x, float y, float z)
{
    Parameter* target = settable(
        parameter, [](ParameterType type) { return type == ParameterType::Vec3; }, "a vec3");
    if (target == nullptr)
        return;
    target->values[0] = x;
    target->values[1] = y;
    target->values[2] = z;
    target->hasValue = true;
}

void cgGLSetupSampler(CGparameter parameter, GLuint texture)
{
    Parameter* target = settable(parameter, isSampler, "a sampler");
    if (target == nullptr)
        return;
    // Only the texture name is kept; it is bound at the sampler's unit on cgSetPassState, and only
    // when the context manages textures.
    target->texture = texture;
    target->hasValue = true;
}

void cgGLSetStateMatrixParameter(CGparameter parameter, CGGLenum matrix, CGGLenum transform)
{
    Parameter* target = settable(
        parameter, [](ParameterType type) { return type == ParameterType::Mat4; }, "a mat4");
    if (target == nullptr)
        return;
    if (matrix != CG_GL_MODELVIEW_PROJECTION_MATRIX || transform != CG_GL_MATRIX_IDENTITY) {
        raiseError(CG_INVALID_ENUMERANT_ERROR,
                   "Only the untransformed modelview-projection matrix is supported.");
        return;
    }
    float modelview[16];
    float projection[16];
    // The matrices are read now, not when the pass is set, so a later change to either needs this
    // call again.
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Column-major, like GL: element (row r, column c) at c * 4 + r.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            // Entry (r, c) of projection × modelview is row r of the projection times column c of
            // the modelview; with an identity modelview, values equals the projection.
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + r] * modelview[c * 4 + k];
            target->values[static_cast<size_t>(c * 4 + r)] = sum;
        }
    }
    target->hasValue = true;
}
