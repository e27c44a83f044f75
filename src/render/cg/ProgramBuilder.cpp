/*
 * Builds a pass's GL program: stageSource wraps the effect code for one stage, compile turns that
 * into a shader object, and build compiles both stages and links them. Any driver logs along the
 * way are collected in log for listing().
 */
#include "render/OpenGL.h"

#include "render/cg/ProgramBuilder.h"

#include <vector>

namespace Orv::Cg {

namespace {

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating NUL; the extra byte keeps the buffer terminated
    // even when the log is empty and length is 0.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

}  // namespace

std::string ProgramBuilder::stageSource(const char* define, const std::string& entry) const
{
    // GLSL 1.20 numbers the line after "#line 0" as line 1, so the compiler's line numbers
    // are the effect file's.
    return std::string("#version 120\n#define ") + define + "\n#line 0\n" + code +
           "\nvoid main()\n{\n    " + entry + "();\n}\n";
}

GLuint ProgramBuilder::compile(GLenum stage, const char* define, const std::string& entry)
{
    std::string source = stageSource(define, entry);
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    // The log names the stage and entry before the driver's text, and it accumulates, so one
    // listing can hold both stages.
    log += std::string(define == std::string("VERTEX") ? "vertex" : "fragment") + " program '" +
           entry + "':\n" + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

bool ProgramBuilder::build(const PassDescription& pass, GLuint& program)
{
    log.clear();
    program = 0;
    GLuint vertex = compile(GL_VERTEX_SHADER, "VERTEX", pass.vertexEntry);
    // Both stages are compiled even when the vertex one fails, so the listing shows every error;
    // GL ignores a delete of the zero name.
    GLuint fragment = compile(GL_FRAGMENT_SHADER, "FRAGMENT", pass.fragmentEntry);
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // The program keeps the compiled stages; the shader objects are not needed any more.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        log += "link:\n" + programLog(linked);
        // The failed program is deleted, so program stays 0 and no GL object is left behind.
        glDeleteProgram(linked);
        return false;
    }
    program = linked;
    return true;
}

}  // namespace Orv::Cg
