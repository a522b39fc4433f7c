#pragma once
// An animator is a set of named parameters that procedural pose code reads: floats (a running
// speed), bools (flying) and triggers (jump). There is no state graph here; the game's pose code,
// chosen by `controller`, turns parameters into poses and consumes triggers as it acts on them.
// A trigger nobody consumes stays set, as in the usual state machines.
//
// Parameters are declared in data, in "parameters": {"velocidade": 0.0, "voando": false,
// "pulo": "trigger"}, read when the animator wakes; a set of an undeclared name creates it.
// Reading a name that does not exist gives 0 or false and logs once per name. Setting an existing
// parameter allocates nothing.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace engine {

enum class AnimatorParameterKind { FLOAT, BOOL, TRIGGER };

class Animator final : public Component {
  ENGINE_COMPONENT(Animator)
 public:
  Json parameters = Json::object();  // declarations: name -> number, bool or "trigger"
  float speed = 1;                   // pose playback speed, for the pose code
  std::string controller;            // which pose set the game's code uses

  // hooks
  void Awake() override;

  // parameters
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  // Also reads a trigger's state without consuming it.
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // True once per SetTrigger: reads the trigger and clears it.
  bool ConsumeTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
  bool ParameterKind(std::string_view name, AnimatorParameterKind& kind) const;
  size_t ParameterCount() const { return params_.size(); }

  // Adds the parameters declared in `parameters` that do not exist yet; Awake calls it.
  void ReadDeclarations();

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterKind kind;
    float value;  // bools and triggers as 0 or 1
  };
  const Parameter* Find(std::string_view name) const;
  Parameter* Find(std::string_view name);
  // The parameter of this kind, created when missing; null (logged once) when it has another kind.
  Parameter* ForWrite(std::string_view name, AnimatorParameterKind kind);
  // The parameter, or null (logged once) when it does not exist.
  const Parameter* ForRead(std::string_view name) const;
  void ReportOnce(std::string_view name, std::string_view problem) const;

  std::vector<Parameter> params_;
  mutable std::vector<std::string> reported_;
};

}  // namespace engine
