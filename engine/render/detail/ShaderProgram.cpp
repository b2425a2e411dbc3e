/*
 * Builds a GL program from a vertex and a fragment source, each preceded by the header of the API
 * in use. Build compiles both, links them, and swaps the result in only on success, so a failed
 * rebuild leaves the earlier program in place. A GL context must be current for it, and for
 * destroying a built program.
 */
#include "engine/render/detail/ShaderProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// First line of a GL info log, enough to say what went wrong.
std::string FirstLine(std::string text) {
  const auto end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

GLuint Compile(GLenum type, const char* header, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  // GL joins the strings in order, which puts the header's #version first, where GLSL demands it.
  const char* parts[2] = {header, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so that a missing log still reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  error = FirstLine(log.data());
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (m_program != 0) glDeleteProgram(m_program);
}

const char* ShaderProgram::ShaderHeader(GraphicsApi api) {
  if (api == GraphicsApi::OpenGLES30) {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision mediump sampler2D;\n";
  }
  return "#version 330 core\n";
}

bool ShaderProgram::Build(const std::string& name, GraphicsApi api, const char* vertexSource,
                          const char* fragmentSource) {
  std::string error;
  const char* header = ShaderHeader(api);
  const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertexSource, error);
  // Skipped when the vertex stage failed, so that its error is the one logged.
  const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, header, fragmentSource, error) : 0;
  if (vs == 0 || fs == 0) {
    if (vs != 0) glDeleteShader(vs);
    Log("ShaderProgram '" + name + "': compile failed: " + error);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, the shaders are only marked for deletion; GL frees them together with the
  // program, so no later path has to.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    Log("ShaderProgram '" + name + "': link failed: " + FirstLine(log.data()));
    glDeleteProgram(program);
    return false;
  }
  if (m_program != 0) glDeleteProgram(m_program);
  m_program = program;
  return true;
}

}  // namespace engine
