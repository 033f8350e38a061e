#pragma once
// Shader programs for the engine's GL passes (private to the engine; a GL 3.3 core context
// must be current).
#include <epoxy/gl.h>

#include <string>

namespace platform {

// Compiles and links a vertex and a fragment shader. Returns 0 and the driver's message in
// `error` when either does not compile or the program does not link.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

}  // namespace platform
