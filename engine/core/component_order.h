#pragma once
// The order in which the world walks components each frame, declared per component type rather
// than left to the order things happened to be created in. A type has two values, both 0 unless
// set: one for the per-frame and fixed steps, one for the late step. Lower values step first;
// components of equal value keep their creation order. A game declares its types' values once, at
// start, in one table that reads like its frame.
//
// The world sorts its lists only when the set of components or a declared value changes, never on
// a steady frame.

#include <cstdint>

namespace engine {

struct TypeInfo;

struct StepOrder {
  int update = 0;  // Update and FixedUpdate
  int late = 0;    // LateUpdate
};

class ComponentOrder {
 public:
  static void SetUpdate(const TypeInfo& type, int order);
  static void SetLate(const TypeInfo& type, int order);
  static StepOrder Of(const TypeInfo& type);
  // Changes with every declaration, so worlds know to sort again.
  static uint64_t Version();
};

}  // namespace engine
