#include "engine/host/sdl/gl_program.h"

#include "engine/core/log.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text.empty() ? "(the driver gave no message)" : text;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text.empty() ? "(the driver gave no message)" : text;
}

GLuint Compile(GLenum stage, const char* body, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[2] = {GlProgram::kVersionLine, body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                      std::string& error) {
  Release();
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, log);
  if (!vs) {
    error = Concat("gl: the ", name, " vertex shader does not compile: ", log);
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, log);
  if (!fs) {
    glDeleteShader(vs);
    error = Concat("gl: the ", name, " fragment shader does not compile: ", log);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = Concat("gl: the ", name, " program does not link: ", ProgramLog(program_));
    Release();
    return false;
  }
  return true;
}

}  // namespace engine
