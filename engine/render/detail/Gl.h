#pragma once
// The one place the OpenGL ES 3.0 header comes in, with small helpers the passes share.

#include <string>
#include <string_view>
#include <unordered_map>

#include <GLES3/gl3.h>

namespace engine::detail {

// Attribute slots every program and mesh agree on.
enum Attribute : GLuint {
    PositionAttribute = 0,
    NormalAttribute = 1,
    ColorAttribute = 2,
    UvAttribute = 3,
    // Four columns of the instance's world matrix.
    ModelAttribute = 4,
    JointsAttribute = 8,
    WeightsAttribute = 9,
};

// Texture units the shaders agree on.
enum TextureUnit : GLint {
    AlbedoUnit = 0,
    ShadowUnit = 1,
    BonesUnit = 2,
    EmissionUnit = 3,
};

class Program final {
public:
    // Throws std::runtime_error with the compiler's log, naming the program.
    Program(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint Id() const { return _id; }
    // -1 for a uniform the program does not use, which GL then ignores.
    GLint Location(const char* name);

    // The camera whose uniforms were last set on this program.
    int cameraStamp = -1;

private:
    GLuint _id = 0;
    std::unordered_map<std::string, GLint> _locations;
};

// Filtering of the bound 2D texture, clamped at its edges.
void SetSampling(GLenum minFilter, GLenum magFilter);

// Logs GL errors raised since the last check, once each, naming where.
void CheckGl(const char* where);

}  // namespace engine::detail
