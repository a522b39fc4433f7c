/*
 * Turns GLSL source parts into one linked program. Build drops the program held so far, has
 * Compile make the vertex and then the fragment shader, links the two and keeps only the program's
 * id. A failed step leaves that id at 0 and the reason in the error, which for a compile or link
 * failure carries the driver's text from InfoLog.
 */
#include "engine/host/sdl/gl_program.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// The driver's message about a shader or a program, through the matching pair of GL calls.
template <class GetInteger, class GetLog>
std::string InfoLog(GLuint id, GetInteger getInteger, GetLog getLog) {
  GLint length = 0;
  getInteger(id, GL_INFO_LOG_LENGTH, &length);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The length GL reports counts the closing NUL, so the loop below strips it along with trailing
  // newlines.
  if (length > 0) getLog(id, length, nullptr, text.data());
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text.empty() ? "(the driver gave no message)" : text;
}

GLuint Compile(GLenum stage, std::initializer_list<const char*> body, std::string& log) {
  const GLuint shader = glCreateShader(stage);
  // Room for the version line, the fragment preamble and the six parts Build allows: 1 + 1 + 6 =
  // 8.
  const char* parts[8];
  GLsizei count = 0;
  parts[count++] = GlProgram::kVersionLine;
  if (stage == GL_FRAGMENT_SHADER) parts[count++] = GlProgram::kFragmentPreamble;
  for (const char* part : body)
    if (count < 8) parts[count++] = part;
  glShaderSource(shader, count, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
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

bool GlProgram::Build(const char* name, std::initializer_list<const char*> vertexParts,
                      std::initializer_list<const char*> fragmentParts, std::string& error) {
  // Comes before the size check, so even a refused call leaves Id() at 0.
  Release();
  if (vertexParts.size() > 6 || fragmentParts.size() > 6) {
    error = Concat("gl: the ", name, " program has more source parts than Build takes (6 a stage)");
    return false;
  }
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexParts, log);
  if (!vs) {
    error = Concat("gl: the ", name, " vertex shader does not compile: ", log);
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentParts, log);
  if (!fs) {
    glDeleteShader(vs);
    error = Concat("gl: the ", name, " fragment shader does not compile: ", log);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Still attached, the shaders are only marked here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = Concat("gl: the ", name,
                   " program does not link: ", InfoLog(program_, glGetProgramiv, glGetProgramInfoLog));
    // Must follow InfoLog above, which reads from the program this deletes.
    Release();
    return false;
  }
  return true;
}

}  // namespace engine
