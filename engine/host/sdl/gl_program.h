#pragma once
// One linked GL shader program. Sources are written without a #version line: Build puts the desktop
// one in front ("#version 330 core"), so the same bodies can later take "#version 300 es", and
// gives every fragment stage the same preamble (its float precision and its one output,
// `fragColor`). Bodies stay inside what GLSL ES 3.00 accepts. A stage may come in parts (chunks
// two programs share, then the program's own), joined in order. Needs a current GL context.

#include <initializer_list>
#include <string>

#include <epoxy/gl.h>

namespace engine {

class GlProgram {
 public:
  static constexpr const char* kVersionLine = "#version 330 core\n";
  static constexpr const char* kFragmentPreamble = "precision highp float;\nout vec4 fragColor;\n";

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the driver's compile or link log, prefixed with the program's name and stage.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    return Build(name, {vertexBody}, {fragmentBody}, error);
  }
  bool Build(const char* name, std::initializer_list<const char*> vertexParts,
             std::initializer_list<const char*> fragmentParts, std::string& error);
  GLuint Id() const { return program_; }
  // -1 when the program has no such uniform (the compiler may drop unused ones).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  void Release();
  GLuint program_ = 0;
};

}  // namespace engine
