#pragma once
// Internal to engine/render: a linked GL program. Include from .cpp files only.
#include <string>

#include "engine/render/detail/Gl.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false and one log line (with the compiler's first
  // complaint) when the driver refuses.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool IsReady() const { return m_program != 0; }
  void Use() const { glUseProgram(m_program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

 private:
  GLuint m_program = 0;
};

}  // namespace engine
