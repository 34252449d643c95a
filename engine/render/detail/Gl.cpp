/*
 * Compiles and links shader programs, caches their uniform locations, and wraps sampling setup and
 * error logging. Program compiles both stages, links them and then lets the shaders go; each
 * failure frees what was made so far before it throws.
 */
#include "engine/render/detail/Gl.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine::detail {
namespace {
// The info log of a shader or program, for the error that names it.
std::string InfoLog(GLuint id, void (*getIv)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    getIv(id, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero and is 0 when there is no log; one zeroed char at least
    // keeps the result a valid empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    getLog(id, std::max(length, 1), nullptr, log.data());
    return log.data();
}

GLuint Compile(std::string_view name, GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Read before the shader is deleted, as the log goes with it.
        std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("shader '{}' ({}) does not compile: {}", name,
                                             kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}
}  // namespace

Program::Program(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader has no owner yet, so it is freed by hand before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Attached shaders are only marked here; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
        // A constructor that throws gets no destructor call, so the program must be deleted here.
        glDeleteProgram(_id);
        throw std::runtime_error(fmt::format("shader '{}' does not link: {}", name, log));
    }
}

Program::~Program() { glDeleteProgram(_id); }

GLint Program::Location(const char* name) {
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    GLint location = glGetUniformLocation(_id, name);
    // A missing uniform's -1 is kept as well, so GL is asked once for each name.
    _locations.emplace(name, location);
    return location;
}

// Acts on whatever texture is bound to the active unit, so bind first.
void SetSampling(GLenum minFilter, GLenum magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void CheckGl(const char* where) {
    // GL may hold several error flags and returns one a call, so this reads until none is left.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        Log::Error("OpenGL error 0x{:x} in {}", static_cast<unsigned>(e), where);
    }
}

}  // namespace engine::detail
