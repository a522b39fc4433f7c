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

class Animator;

// A parameter name that remembers where it was found: pose code reads the same names on every
// frame, and a slot found once skips the lookup by name. It keeps the animator it was found on, so
// one name can serve any animator (another one is looked up again). The name's text must outlive it
// (a literal).
class AnimatorParameter {
 public:
  explicit constexpr AnimatorParameter(std::string_view name) : name_(name) {}
  std::string_view Name() const { return name_; }

 private:
  friend class Animator;
  std::string_view name_;
  mutable ObjectId owner_;
  mutable int index_ = -1;
};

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
  // The same through a remembered slot; a missing name or another kind behaves as by name.
  void SetFloat(const AnimatorParameter& p, float value);
  float GetFloat(const AnimatorParameter& p) const;
  void SetBool(const AnimatorParameter& p, bool value);
  bool GetBool(const AnimatorParameter& p) const;
  bool ConsumeTrigger(const AnimatorParameter& p);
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
  // The slot's parameter when it exists and has this kind, else null.
  Parameter* Resolve(const AnimatorParameter& p, AnimatorParameterKind kind) const;
  // The parameter of this kind, created when missing; null (logged once) when it has another kind.
  Parameter* ForWrite(std::string_view name, AnimatorParameterKind kind);
  // The parameter, or null (logged once) when it does not exist.
  const Parameter* ForRead(std::string_view name) const;
  void ReportOnce(std::string_view name, std::string_view problem) const;

  std::vector<Parameter> params_;  // only ever grows, so a slot's index stays valid
  mutable std::vector<std::string> reported_;
};

}  // namespace engine
