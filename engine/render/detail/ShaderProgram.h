#pragma once
// Internal to engine/render: a linked GL program. Include from .cpp files only.
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/render/detail/Gl.h"

namespace engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false and one log line (with the compiler's first
  // complaint) when the driver refuses. The sources have no #version line:
  // the API's header (ShaderHeader) goes before each, so one GLSL text serves
  // both APIs. It must keep to what GLSL ES 3.00 and GLSL 3.30 share.
  bool Build(const std::string& name, GraphicsApi api, const char* vertexSource, const char* fragmentSource);
  // "#version 330 core", or "#version 300 es" with the precisions the
  // shaders rely on (high for floats and integers, medium for samplers).
  static const char* ShaderHeader(GraphicsApi api);
  bool IsReady() const { return m_program != 0; }
  void Use() const { glUseProgram(m_program); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

 private:
  GLuint m_program = 0;
};

}  // namespace engine
