#pragma once
// One linked shader program of the GLES2 backend: position, colour and texture
// coordinate attributes at fixed locations, a projection and a sampler uniform.
#include <GLES2/gl2.h>

namespace eng {

class GLES2Program {
public:
    static constexpr GLuint kPositionAttrib = 0, kColorAttrib = 1, kTexCoordAttrib = 2;

    /// Compiles and links; false (with a log line) on failure.
    bool build(const char* vertexSource, const char* fragmentSource);
    void destroy();
    bool valid() const { return program_ != 0; }
    void use() const;

    /// Maps design points to clip space: clip = point * scale + offset.
    void setProjection(float scaleX, float scaleY, float offsetX, float offsetY) const;
    /// -1 when the program has no such uniform.
    GLint uniform(const char* name) const;

private:
    GLuint program_ = 0;
    GLint projection_ = -1;
};

} // namespace eng
