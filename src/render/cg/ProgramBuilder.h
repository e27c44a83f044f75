// Builds the GL program of one pass: the effect's GLSL compiled twice, once with VERTEX and
// once with FRAGMENT defined, each with a main() that calls the pass's entry function.
#pragma once

#include "render/OpenGL.h"

#include "render/cg/EffectDescription.h"

#include <string>

namespace Orv::Cg {

class ProgramBuilder {
public:
    explicit ProgramBuilder(const std::string& code) : code(code) {}

    // Compiles and links; on failure returns false with listing() holding the driver's log
    // (program stays 0). On success program is a linked program the caller owns.
    bool build(const PassDescription& pass, GLuint& program);
    const std::string& listing() const { return log; }

private:
    std::string stageSource(const char* define, const std::string& entry) const;
    GLuint compile(GLenum stage, const char* define, const std::string& entry);

    const std::string& code;
    std::string log;
};

}  // namespace Orv::Cg
