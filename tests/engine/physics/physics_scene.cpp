/*
 * Holds the single list of heard hooks that every ContactRecorder appends to, and that tests read
 * and clear through the returned reference.
 */
#include <gtest/gtest.h>

#include "physics_scene.h"

namespace physicstest {

std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

void ContactRecorder::Note(const char* kind, engine::Collider& other) {
  Heard().push_back(GetNode().Name() + ": " + kind + " " + other.GetNode().Name() + "[" +
                    other.GetNode().Tag() + "]");
}

ENGINE_REGISTER_COMPONENT(ContactRecorder)

}  // namespace physicstest
