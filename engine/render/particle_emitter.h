#pragma once
// A particle emitter: a fixed pool of `maxParticles` simple particles (position, velocity, size,
// colour fading from startColor to endColor over a lifetime). The render system simulates every
// enabled emitter on an active node after the per-frame step, in game time times
// `simulationSpeed`, so pausing freezes them. Random choices go through engine::Random, so a seeded
// headless run emits the same particles every time.
//
// Emission: `rate` particles per second while playing, plus `burstCount` at once when play starts
// (and at the start of each `duration` cycle when looping). A non-looping emitter emits for one
// `duration` and then stops playing once its last particle has died.
//
// Shapes, in the node's space (its rotation and scale apply):
//   POINT   from the origin, in every direction
//   BOX     from anywhere inside `boxSize`, along +z
//   CONE    from the origin, within `coneAngle` degrees of +z
//   SPHERE  from anywhere inside a sphere of `radius`, outwards
// With `worldSpace` particles stay where they were emitted as the node moves (trails); without it
// they move with the node. The GL backend draws each as a soft round sprite facing the camera.

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ParticleShape { POINT = 0, BOX = 1, CONE = 2, SPHERE = 3 };

struct Particle {
  Vec3 position{0, 0, 0};  // world space, or the node's space when the emitter is not worldSpace
  Vec3 velocity{0, 0, 0};
  float size = 1;
  Color color;
  float age = 0;
  float lifetime = 1;
};

class ParticleEmitter final : public Component {
  ENGINE_COMPONENT(ParticleEmitter)
 public:
  float rate = 10;  // particles per second
  int burstCount = 0;
  float lifetime = 1;  // seconds
  float startSpeed = 5;
  float startSize = 1;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  float gravity = 0;  // times 9.81 m/s² downwards, in world space
  ParticleShape shape = ParticleShape::CONE;
  Vec3 boxSize{1, 1, 1};
  float coneAngle = 25;  // degrees from the axis
  float radius = 0.5f;   // of the SPHERE shape
  int maxParticles = 200;
  bool playOnAwake = true;
  bool loop = true;
  float duration = 1;  // seconds of one emission cycle
  float simulationSpeed = 1;
  bool worldSpace = true;
  // The largest a particle is drawn, as a fraction of the screen's height (0: no limit), so one
  // that passes close to the lens does not fill the view.
  float maxScreenSize = 0.1f;

  static constexpr int kMaxPool = 100000;

  // hooks
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // operations
  // Starts emitting (with the burst); does nothing while already playing.
  void Play();
  // Stops emitting; live particles play out.
  void Stop();
  // Removes every live particle.
  void Clear();
  // Emits `count` particles now, playing or not, as far as the pool has room.
  void Emit(int count);
  // Advances by `dt` seconds of game time (before simulationSpeed). The render system calls it.
  void Simulate(float dt);

  // queries
  bool IsPlaying() const { return playing_; }
  int ParticleCount() const { return live_; }
  std::span<const Particle> Particles() const { return {pool_.data(), static_cast<size_t>(live_)}; }

 private:
  friend class RenderSystem;
  // Sizes the pool to maxParticles; allocates only when that changes.
  void EnsurePool();
  void Spawn(int count, const Mat4& toWorld, const Quat& rotation);
  // A start position and a unit direction in the node's space, by shape.
  void ShapePoint(Vec3& position, Vec3& direction) const;
  float SafeLifetime() const { return lifetime > 1e-4f ? lifetime : 1e-4f; }

  std::vector<Particle> pool_;
  int live_ = 0;
  bool playing_ = false;
  bool emitting_ = false;  // within the emission cycle; false after a one-shot's duration
  float cycleTime_ = 0;
  float rateAccumulator_ = 0;
  int systemIndex_ = -1;
  bool started_ = false;
};

}  // namespace engine
