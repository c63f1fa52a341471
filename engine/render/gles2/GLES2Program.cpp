/*
 * Compiles a vertex and a fragment shader, links them and keeps the program name together with the
 * location of its projection uniform. build has to succeed before use, setProjection and uniform,
 * which work on the stored program. build and setProjection leave the program current in GL, so a
 * caller that tracks the current program must allow for that.
 */
#include "engine/render/gles2/GLES2Program.h"

#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char info[1024] = {0};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log("GLES2: shader compile failed: %s", info);
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool GLES2Program::build(const char* vertexSource, const char* fragmentSource) {
    // Deleting first means a failed rebuild leaves valid() false instead of keeping the previous
    // program.
    destroy();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Fixed locations let every program share one vertex layout set-up.
    glBindAttribLocation(program, kPositionAttrib, "a_position");
    glBindAttribLocation(program, kColorAttrib, "a_color");
    glBindAttribLocation(program, kTexCoordAttrib, "a_texCoord");
    glLinkProgram(program);
    // This just flags the attached shaders; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {0};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log("GLES2: program link failed: %s", info);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    projection_ = glGetUniformLocation(program, "u_projection");
    // glUniform calls write to the program in use, so it is selected first. The sampler value 0
    // means texture unit 0.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

void GLES2Program::destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    // GL silently ignores uniform writes to location -1.
    projection_ = -1;
}

void GLES2Program::use() const { glUseProgram(program_); }

void GLES2Program::setProjection(float scaleX, float scaleY, float offsetX, float offsetY) const {
    glUseProgram(program_);
    glUniform4f(projection_, scaleX, scaleY, offsetX, offsetY);
}

GLint GLES2Program::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

} // namespace eng
