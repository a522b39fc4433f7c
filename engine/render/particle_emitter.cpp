/*
 * Runs a packed pool of particles, with the live ones in the first live_ slots and free ones
 * behind them. Simulate ages and moves the live particles, then turns elapsed time into new ones,
 * and Spawn is where both it and Emit fill free slots. Two flags carry the state: emitting_ says
 * new particles are due, while playing_ stays set after a one-shot's cycle until its last particle
 * dies. EnsurePool must run before Spawn, which takes its room from the pool's current size.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleEmitter, [](FieldTable<ParticleEmitter>& f) {
  f.Field("rate", &ParticleEmitter::rate)
      .Field("burstCount", &ParticleEmitter::burstCount)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("startSpeed", &ParticleEmitter::startSpeed)
      .Field("startSize", &ParticleEmitter::startSize)
      .Field("startColor", &ParticleEmitter::startColor)
      .Field("endColor", &ParticleEmitter::endColor)
      .Field("gravity", &ParticleEmitter::gravity)
      .Field("shape", &ParticleEmitter::shape)
      .Field("boxSize", &ParticleEmitter::boxSize)
      .Field("coneAngle", &ParticleEmitter::coneAngle)
      .Field("radius", &ParticleEmitter::radius)
      .Field("maxParticles", &ParticleEmitter::maxParticles)
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("loop", &ParticleEmitter::loop)
      .Field("duration", &ParticleEmitter::duration)
      .Field("simulationSpeed", &ParticleEmitter::simulationSpeed)
      .Field("worldSpace", &ParticleEmitter::worldSpace)
      .Field("maxScreenSize", &ParticleEmitter::maxScreenSize);
})

namespace {

constexpr float kGravity = 9.81f;

Vec3 RandomUnitVector() {
  // Uniform on the sphere: z uniform in [-1, 1], the angle around it uniform.
  const float z = Random::Effects().Range(-1.0f, 1.0f);
  const float a = Random::Effects().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // The max keeps rounding from handing sqrt a negative number, which would give NaN.
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Color LerpColor(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleEmitter::Awake() { EnsurePool(); }

void ParticleEmitter::Start() {
  started_ = true;
  if (playOnAwake) Play();
}

// On the first enable started_ is still false, so nothing plays until Start has run.
void ParticleEmitter::OnEnable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Add(*this);
  // A pooled effect shown again starts over, as it did the first time.
  if (started_ && playOnAwake) {
    Clear();
    // Play returns at once while playing_ is set, so it has to be cleared for the restart and its
    // burst to happen.
    playing_ = false;
    Play();
  }
}

void ParticleEmitter::OnDisable() {
  if (auto* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

void ParticleEmitter::EnsurePool() {
  int want = maxParticles;
  if (want < 0 || want > kMaxPool) {
    const int clamped = want < 0 ? 0 : kMaxPool;
    Log::Line(Concat("ParticleEmitter on \"", GetNode().Path(), "\": maxParticles ", want,
                     " out of range; using ", clamped));
    // Writing the clamped value back means the next call finds it in range and does not log again.
    // A maxParticles of -5 becomes 0, and 250000 becomes 100000.
    maxParticles = want = clamped;
  }
  if (static_cast<int>(pool_.size()) == want) return;
  pool_.resize(static_cast<size_t>(want));
  // A smaller pool has lost its tail, so live_ must shrink too or later loops would index past the
  // end.
  if (live_ > want) live_ = want;
}

// A one-shot whose cycle is over still counts as playing while particles live, so a call in that
// time does nothing.
void ParticleEmitter::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateAccumulator_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleEmitter::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleEmitter::Clear() { live_ = 0; }

void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  EnsurePool();
  const Node& node = GetNode();
  Spawn(count, node.LocalToWorld(), node.Rotation());
}

void ParticleEmitter::ShapePoint(Vec3& position, Vec3& direction) const {
  switch (shape) {
    case ParticleShape::BOX:
      // Multiplied per axis: with a boxSize.x of 4, x falls between -2 and 2.
      position = Vec3(Random::Effects().Range(-0.5f, 0.5f), Random::Effects().Range(-0.5f, 0.5f),
                      Random::Effects().Range(-0.5f, 0.5f)) *
                 boxSize;
      direction = Vec3(0, 0, 1);
      return;
    case ParticleShape::CONE: {
      // Uniform over the cap of directions within the angle.
      const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
      // Equal steps of the cosine cover equal areas of the sphere, so drawing the cosine rather
      // than the angle avoids crowding the axis. At 25 degrees it is drawn from about 0.906 to 1.
      const float cosTheta = Random::Effects().Range(std::cos(maxAngle), 1.0f);
      const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
      const float a = Random::Effects().Range(0.0f, 2.0f * std::numbers::pi_v<float>);
      position = Vec3(0);
      direction = Vec3(sinTheta * std::cos(a), sinTheta * std::sin(a), cosTheta);
      return;
    }
    case ParticleShape::SPHERE: {
      direction = RandomUnitVector();
      // Volume grows with the cube of the distance, so the cube root spreads particles evenly: a
      // draw of 0.125 lands at half the radius.
      position = direction * (radius * std::cbrt(Random::Effects().Value()));
      return;
    }
    case ParticleShape::POINT: break;
  }
  position = Vec3(0);
  direction = RandomUnitVector();
}

void ParticleEmitter::Spawn(int count, const Mat4& toWorld, const Quat& rotation) {
  // What does not fit is dropped, not queued: with 200 slots and 195 live, a count of 20 spawns 5.
  const int room = static_cast<int>(pool_.size()) - live_;
  if (count > room) count = room;
  for (int i = 0; i < count; ++i) {
    Vec3 position, direction;
    ShapePoint(position, direction);
    Particle& p = pool_[static_cast<size_t>(live_++)];
    if (worldSpace) {
      p.position = Vec3(toWorld * Vec4(position, 1));
      // The direction is only rotated, so the node's scale moves the start position but leaves the
      // speed at startSpeed.
      p.velocity = rotation * direction * startSpeed;
    } else {
      p.position = position;
      p.velocity = direction * startSpeed;
    }
    p.size = startSize;
    p.color = startColor;
    p.age = 0;
    p.lifetime = SafeLifetime();
  }
}

void ParticleEmitter::Simulate(float dt) {
  dt *= simulationSpeed > 0 ? simulationSpeed : 0;
  // Written as a negated test so that a NaN step is turned away along with zero and negative ones.
  if (!(dt > 0)) return;
  EnsurePool();
  const Node& node = GetNode();
  const Quat rotation = node.Rotation();
  Vec3 g(0, -kGravity * gravity, 0);
  if (!worldSpace) g = glm::conjugate(rotation) * g;  // world gravity seen from the node

  // Age and move; the dead swap with the last live one, so the pool stays packed.
  for (int i = 0; i < live_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved into this slot gets its own step next.
      p = pool_[static_cast<size_t>(--live_)];
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    p.color = LerpColor(startColor, endColor, p.age / p.lifetime);
    ++i;
  }

  if (!emitting_) {
    if (playing_ && live_ == 0) playing_ = false;  // a one-shot that has played out
    return;
  }
  const Mat4 toWorld = node.LocalToWorld();
  // The floor keeps each cycle longer than zero; with a zero duration a looping emitter would
  // never use up the step below.
  const float cycle = duration > 1e-3f ? duration : 1e-3f;
  float remaining = dt;
  // Walk through cycle ends inside this step: a looping emitter bursts again at each one.
  while (remaining > 0 && emitting_) {
    // With a duration of 1, cycleTime_ at 0.9 and a step of 0.3, the first pass uses 0.1, bursts
    // and resets, and the second uses the other 0.2. The max covers a duration shortened in
    // mid-cycle.
    const float toEnd = std::max(0.0f, cycle - cycleTime_);
    const bool reachesEnd = remaining >= toEnd;
    const float step = reachesEnd ? toEnd : remaining;
    rateAccumulator_ += (rate > 0 ? rate : 0) * step;
    if (rateAccumulator_ > kMaxPool) rateAccumulator_ = kMaxPool;  // more than any pool holds
    // Only whole particles spawn and the fraction is carried over. At rate 10 and steps of 0.016
    // each adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    const int n = static_cast<int>(rateAccumulator_);
    rateAccumulator_ -= static_cast<float>(n);
    Spawn(n, toWorld, rotation);
    if (!reachesEnd) {
      cycleTime_ += step;
      break;
    }
    remaining -= toEnd;
    if (loop) {
      cycleTime_ = 0;
      if (burstCount > 0) Spawn(burstCount, toWorld, rotation);
    } else {
      cycleTime_ = cycle;
      emitting_ = false;
    }
  }
}

}  // namespace engine
