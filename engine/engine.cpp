#include "engine/engine.h"

#include "engine/anim/animation_system.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/template_library.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/screen.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void InstallStandardSystems(World& world) {
  // Order matters where systems share a frame point: the input snapshot is taken before the UI
  // reads it, and both before anything else handles a pointer.
  world.AddSystem<Screen>();
  world.AddSystem<Input>();
  world.AddSystem<UISystem>();
  world.AddSystem<TemplateLibrary>();
  world.AddSystem<PhysicsSystem>();
  world.AddSystem<AnimationSystem>();
  // The world closes its systems in this order: the audio system (and the device reading the
  // library's samples) before the library.
  world.AddSystem<AudioSystem>();
  world.AddSystem<AudioLibrary>();
  world.AddSystem<RenderSettings>();
  world.AddSystem<RenderSystem>();
  // Platform and Sdk need the data dir and settings, so the host adds them.
}

}  // namespace engine
