/*
 * Applies a pass's state assignments and undoes them: applyStates records each state's current GL
 * value just before setting it, and restoreStates replays those records in reverse.
 */
#include "render/OpenGL.h"

#include "render/cg/StateAssignments.h"

namespace Orv::Cg {

namespace {

GLenum capability(StateKind kind)
{
    switch (kind) {
    case StateKind::BlendEnable:
        return GL_BLEND;
    case StateKind::DepthTestEnable:
        return GL_DEPTH_TEST;
    case StateKind::PointSpriteEnable:
        return GL_POINT_SPRITE;
    default:
        // VertexProgramPointSize; BlendFunc and DepthMask are not capabilities.
        return GL_VERTEX_PROGRAM_POINT_SIZE;
    }
}

StateAssignment current(const StateAssignment& assignment)
{
    // The copy keeps the kind; only the value fields are replaced by what GL holds now.
    StateAssignment previous = assignment;
    if (assignment.kind == StateKind::BlendFunc) {
        GLint source = GL_ONE;
        GLint destination = GL_ZERO;
        glGetIntegerv(GL_BLEND_SRC_RGB, &source);
        glGetIntegerv(GL_BLEND_DST_RGB, &destination);
        previous.sourceFactor = static_cast<unsigned>(source);
        previous.destinationFactor = static_cast<unsigned>(destination);
    } else if (assignment.kind == StateKind::DepthMask) {
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        previous.enabled = mask == GL_TRUE;
    } else {
        previous.enabled = glIsEnabled(capability(assignment.kind)) == GL_TRUE;
    }
    return previous;
}

void apply(const StateAssignment& assignment)
{
    if (assignment.kind == StateKind::BlendFunc)
        glBlendFunc(assignment.sourceFactor, assignment.destinationFactor);
    else if (assignment.kind == StateKind::DepthMask)
        glDepthMask(assignment.enabled ? GL_TRUE : GL_FALSE);
    else if (assignment.enabled)
        glEnable(capability(assignment.kind));
    else
        glDisable(capability(assignment.kind));
}

}  // namespace

std::vector<StateAssignment> applyStates(const std::vector<StateAssignment>& states)
{
    std::vector<StateAssignment> replaced;
    for (const StateAssignment& assignment : states) {
        // Reading before applying captures the value in effect at that point, including any
        // earlier assignment of the same state in this pass.
        replaced.push_back(current(assignment));
        apply(assignment);
    }
    return replaced;
}

void restoreStates(const std::vector<StateAssignment>& replaced)
{
    // Reverse order matters when a state is assigned twice: for BlendEnable = true then false,
    // replaced holds the original value and then true, so true is applied first and the original
    // last.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        apply(*it);
}

}  // namespace Orv::Cg
