/*
 * Builds a GL program from two GLSL sources. The vertex shader is compiled first, then the
 * fragment shader, then both are linked; the first step to fail ends the work, deletes the objects
 * made so far and puts the driver's log in the caller's string. On success that string is left as
 * it was.
 */
#include "platform/render/GLShaders.h"

namespace platform {
namespace {

GLuint CompileShader(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader did not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shaders did not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

}  // namespace platform
