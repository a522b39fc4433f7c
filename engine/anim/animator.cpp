/*
 * Keeps an animator's parameters as a list of name, kind and float value, filled from the declared
 * JSON in Awake and extended by writes to unknown names. Calls by name search the list and log a
 * problem once per name. Calls by handle go through Resolve, which remembers the entry's index in
 * the handle, and fall back to the call by name when it yields nothing. The code here only appends
 * to the list, so remembered indices stay valid.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, [](FieldTable<Animator>& f) {
  f.Field("parameters", &Animator::parameters)
      .Field("speed", &Animator::speed)
      .Field("controller", &Animator::controller);
})

namespace {

const char* KindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::FLOAT: return "float";
    case AnimatorParameterKind::BOOL: return "bool";
    case AnimatorParameterKind::TRIGGER: return "trigger";
  }
  return "?";
}

}  // namespace

void Animator::Awake() { ReadDeclarations(); }

void Animator::ReadDeclarations() {
  if (parameters.is_null()) return;
  if (!parameters.is_object()) {
    Log::Line(Concat("Animator on \"", GetNode().Path(),
                     "\": \"parameters\" must be an object of name -> number, bool or \"trigger\""));
    return;
  }
  for (auto it = parameters.begin(); it != parameters.end(); ++it) {
    const std::string& name = it.key();
    const Json& v = it.value();
    // Starts as a float of 0, so the number branch sets only the value, and a trigger begins
    // unset.
    Parameter p{name, AnimatorParameterKind::FLOAT, 0};
    if (v.is_boolean()) {
      p.kind = AnimatorParameterKind::BOOL;
      p.value = v.get<bool>() ? 1.0f : 0.0f;
    } else if (v.is_number() && std::isfinite(v.get<double>())) {
      p.value = v.get<float>();
    } else if (v.is_string() && v.get_ref<const std::string&>() == "trigger") {
      p.kind = AnimatorParameterKind::TRIGGER;
    } else {
      Log::Line(Concat("Animator on \"", GetNode().Path(), "\": parameter \"", name, "\" is declared as ",
                       v.dump(), "; expected a number, a bool or \"trigger\""));
      continue;
    }
    // A name already in the list keeps its kind and value, for example one that a set call created
    // before this ran.
    if (!Find(name)) params_.push_back(std::move(p));
  }
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
  for (const Parameter& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

Animator::Parameter* Animator::Find(std::string_view name) {
  return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(name));
}

bool Animator::ParameterKind(std::string_view name, AnimatorParameterKind& kind) const {
  const Parameter* p = Find(name);
  if (p) kind = p->kind;
  return p != nullptr;
}

// Remembers the name alone, not the problem: after one report, a different problem with the same
// name stays silent.
void Animator::ReportOnce(std::string_view name, std::string_view problem) const {
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
  reported_.emplace_back(name);
  Log::Line(Concat("Animator on \"", GetNode().Path(), "\": parameter \"", name, "\" ", problem));
}

// An unknown name is created with the kind asked for, without a log line; a known name of another
// kind yields null and keeps its value. The pointer holds only until the next append, which may
// move the list.
Animator::Parameter* Animator::ForWrite(std::string_view name, AnimatorParameterKind kind) {
  if (Parameter* p = Find(name)) {
    if (p->kind == kind) return p;
    ReportOnce(name, Concat("is a ", KindName(p->kind), ", not a ", KindName(kind), "; not set"));
    return nullptr;
  }
  params_.push_back({std::string(name), kind, 0});
  return &params_.back();
}

// Unlike a write, a read does not create the missing parameter.
const Animator::Parameter* Animator::ForRead(std::string_view name) const {
  const Parameter* p = Find(name);
  if (!p) ReportOnce(name, "does not exist; reads as 0");
  return p;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = ForWrite(name, AnimatorParameterKind::FLOAT)) p->value = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = ForRead(name);
  if (!p) return 0;
  if (p->kind != AnimatorParameterKind::FLOAT) {
    ReportOnce(name, Concat("is a ", KindName(p->kind), ", read as a float; reads as 0"));
    return 0;
  }
  return p->value;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = ForWrite(name, AnimatorParameterKind::BOOL)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = ForRead(name);
  if (!p) return false;
  // Only floats are refused. Triggers pass, and reading one here leaves it set.
  if (p->kind == AnimatorParameterKind::FLOAT) {
    ReportOnce(name, "is a float, read as a bool; reads as false");
    return false;
  }
  return p->value != 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = ForWrite(name, AnimatorParameterKind::TRIGGER)) p->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = ForWrite(name, AnimatorParameterKind::TRIGGER)) p->value = 0;
}

// Reads and clears in one step: after two SetTrigger calls the first consume returns true and the
// next false. It looks up through ForRead so that a missing name is reported and not created.
bool Animator::ConsumeTrigger(std::string_view name) {
  Parameter* p = const_cast<Parameter*>(ForRead(name));
  if (!p) return false;
  if (p->kind != AnimatorParameterKind::TRIGGER) {
    ReportOnce(name, Concat("is a ", KindName(p->kind), ", consumed as a trigger; reads as false"));
    return false;
  }
  const bool set = p->value != 0;
  p->value = 0;
  return set;
}

// Searches by name only when the handle was last resolved on another animator or not at all, then
// stores this animator's id and the index. A missing name leaves the handle as it was, so the next
// call searches again. Null also stands for a kind mismatch, and callers then use the call by
// name, which does the logging or creating.
Animator::Parameter* Animator::Resolve(const AnimatorParameter& p, AnimatorParameterKind kind) const {
  if (p.owner_ != GetId() || p.index_ < 0) {
    const Parameter* found = Find(p.name_);
    if (!found) return nullptr;
    p.owner_ = GetId();
    p.index_ = static_cast<int>(found - params_.data());
  }
  Parameter& param = const_cast<Parameter&>(params_[static_cast<size_t>(p.index_)]);
  return param.kind == kind ? &param : nullptr;
}

void Animator::SetFloat(const AnimatorParameter& p, float value) {
  // If the name is missing, the fallback creates it, and the next call with this handle finds and
  // remembers it.
  if (Parameter* q = Resolve(p, AnimatorParameterKind::FLOAT))
    q->value = value;
  else
    SetFloat(p.name_, value);
}

float Animator::GetFloat(const AnimatorParameter& p) const {
  const Parameter* q = Resolve(p, AnimatorParameterKind::FLOAT);
  return q ? q->value : GetFloat(p.name_);
}

void Animator::SetBool(const AnimatorParameter& p, bool value) {
  if (Parameter* q = Resolve(p, AnimatorParameterKind::BOOL))
    q->value = value ? 1.0f : 0.0f;
  else
    SetBool(p.name_, value);
}

bool Animator::GetBool(const AnimatorParameter& p) const {
  // Bools also read triggers without consuming them.
  const Parameter* q = Resolve(p, AnimatorParameterKind::BOOL);
  // When the name exists, the first Resolve has already stored its index, so this one compares
  // only the kind.
  if (!q) q = Resolve(p, AnimatorParameterKind::TRIGGER);
  return q ? q->value != 0 : GetBool(p.name_);
}

bool Animator::ConsumeTrigger(const AnimatorParameter& p) {
  Parameter* q = Resolve(p, AnimatorParameterKind::TRIGGER);
  // Reached for a missing name or another kind; the call by name reports it and returns false.
  if (!q) return ConsumeTrigger(p.name_);
  const bool set = q->value != 0;
  q->value = 0;
  return set;
}

}  // namespace engine
