// Particle emitters: how many particles over time, pausing, repeatability with a seed, the pool
// bound, and stopping.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"

namespace {

using engine::Vec3;

// A world with one emitter, configured before the first step so that a test can still change
// settings ahead of any emission. The world is declared first because the render system's
// initialiser uses it. The default lifetime of 100 s outlasts these short runs, so counts fall
// only where a test passes a shorter one.
struct Fx {
  engine::World world;
  engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>();
  engine::ParticleEmitter* emitter = nullptr;

  explicit Fx(float rate, int burst = 0, float lifetime = 100) {
    emitter = world.CreateNode("fx")->AddComponent<engine::ParticleEmitter>();
    emitter->rate = rate;
    emitter->burstCount = burst;
    emitter->lifetime = lifetime;
  }
  void Run(int frames, float dt = 0.125f) {  // exact in binary: counts come out whole
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
};

TEST(ParticleEmitter, EmitsBurstThenRateOverGameTime) {
  // rate 8 at 1/8 s frames: one particle a frame; the burst of 5 comes as play starts and again
  // as each 1 s cycle of the looping emitter begins.
  struct Row {
    int frames;  // total frames stepped
    int count;
  };
  // Frame 1 gives the burst of 5 plus 1. Frame 8 reaches 1 s, so it holds 8 from the rate and two
  // bursts: 8 + 10 = 18. Frame 16 starts the third cycle: 16 + 15 = 31.
  const Row rows[] = {{1, 6}, {2, 7}, {7, 12}, {8, 18}, {9, 19}, {16, 31}};
  Fx fx(8, 5);
  int stepped = 0;
  for (const Row& r : rows) {
    // The rows hold running totals, so only the difference is stepped and the rows must stay in
    // ascending order.
    fx.Run(r.frames - stepped);
    stepped = r.frames;
    EXPECT_EQ(fx.emitter->ParticleCount(), r.count) << "after " << r.frames << " frames";
  }
  EXPECT_TRUE(fx.emitter->IsPlaying());

  Fx lifetimes(8, 0, 0.55f);
  lifetimes.Run(20);
  // The living ages are 0, 0.125, 0.25, 0.375 and 0.5; the next, 0.625, is past the lifetime.
  EXPECT_EQ(lifetimes.emitter->ParticleCount(), 5) << "each lives 0.55 s: the last five frames' worth";
}

TEST(ParticleEmitter, PausedTimeScaleFreezesEmissionAndMotion) {
  Fx fx(8);
  fx.emitter->startSpeed = 3;
  fx.Run(5);
  const int count = fx.emitter->ParticleCount();
  const Vec3 where = fx.emitter->Particles()[0].position;
  // At this scale 50 frames add 0.000625 s of game time: 0.005 of a particle at rate 8, and about
  // 0.002 units of travel at speed 3, well under the tolerance.
  fx.world.Time().SetTimeScale(0.0001f);
  fx.Run(50);
  EXPECT_EQ(fx.emitter->ParticleCount(), count);
  EXPECT_LT(glm::length(fx.emitter->Particles()[0].position - where), 1e-2f);
  fx.world.Time().SetTimeScale(1);
  fx.Run(1);
  EXPECT_EQ(fx.emitter->ParticleCount(), count + 1);
}

std::vector<Vec3> Positions(uint64_t seed, engine::ParticleShape shape) {
  // The generator is shared, so it is seeded before the emitter exists and every draw made during
  // the run repeats.
  engine::Random::Seed(seed);
  Fx fx(24, 4);
  fx.emitter->shape = shape;
  fx.emitter->gravity = 1;
  fx.emitter->GetNode().SetEuler({-90, 0, 0});
  fx.Run(10);
  std::vector<Vec3> out;
  for (const engine::Particle& p : fx.emitter->Particles()) out.push_back(p.position);
  return out;
}

TEST(ParticleEmitter, SameSeedSameParticles) {
  for (auto shape : {engine::ParticleShape::POINT, engine::ParticleShape::BOX, engine::ParticleShape::CONE,
                     engine::ParticleShape::SPHERE}) {
    SCOPED_TRACE(static_cast<int>(shape));
    const std::vector<Vec3> a = Positions(42, shape);
    ASSERT_EQ(a.size(), 4u + 30u + 4u) << "burst, three a frame, the burst of the second cycle";
    EXPECT_EQ(a, Positions(42, shape));
    EXPECT_NE(a, Positions(43, shape));
  }
}

TEST(ParticleEmitter, ConeAimsAlongTheNodeForward) {
  // With a rate of 0 the burst supplies all 50 particles in the first frame.
  Fx fx(0, 50);
  fx.emitter->coneAngle = 10;
  fx.emitter->GetNode().SetEuler({-90, 0, 0});  // +z turned to point up
  fx.Run(1);
  ASSERT_EQ(fx.emitter->ParticleCount(), 50);
  for (const engine::Particle& p : fx.emitter->Particles()) {
    const Vec3 dir = glm::normalize(p.velocity);
    // The cone's axis points up, so dir.y is the cosine of the angle from it. A larger cosine
    // means a smaller angle, and the extra half degree absorbs rounding.
    EXPECT_GT(dir.y, std::cos(glm::radians(10.5f)));
  }
}

TEST(ParticleEmitter, PoolNeverGrowsPastMaxParticles) {
  // The burst of 500 and then 125 a frame far exceed the pool of 50, and no particle dies during
  // the run to free a slot.
  Fx fx(1000, 500);
  fx.emitter->maxParticles = 50;
  fx.Run(10);
  EXPECT_EQ(fx.emitter->ParticleCount(), 50);
  EXPECT_EQ(fx.emitter->Particles().size(), 50u);
  fx.emitter->Emit(10);
  EXPECT_EQ(fx.emitter->ParticleCount(), 50) << "Emit respects the pool too";
}

TEST(ParticleEmitter, StopLetsParticlesPlayOutAndOneShotsEnd) {
  Fx fx(8, 0, 0.3f);
  fx.Run(5);
  ASSERT_GT(fx.emitter->ParticleCount(), 0);
  fx.emitter->Stop();
  EXPECT_FALSE(fx.emitter->IsPlaying());
  // With a lifetime of 0.3 s, ages 0, 0.125 and 0.25 are alive, so 3 remain and one expires in the
  // next frame.
  const int left = fx.emitter->ParticleCount();
  fx.Run(1);
  EXPECT_EQ(fx.emitter->ParticleCount(), left - 1) << "no new ones; the oldest dies";
  fx.Run(5);
  EXPECT_EQ(fx.emitter->ParticleCount(), 0);

  fx.emitter->Play();
  fx.Run(1);
  EXPECT_EQ(fx.emitter->ParticleCount(), 1);
  fx.emitter->Clear();
  EXPECT_EQ(fx.emitter->ParticleCount(), 0);

  // A one-shot: burst, half a second of rate, then it ends once its particles are gone.
  Fx once(8, 3, 0.2f);
  once.emitter->loop = false;
  once.emitter->duration = 0.5f;
  once.Run(1);
  // The burst of 3 plus one from the rate.
  EXPECT_EQ(once.emitter->ParticleCount(), 4);
  // Emission ends at 0.5 s, the fourth frame, and the last particles live 0.2 s more. Eleven
  // frames in total cover 1.375 s, enough for both.
  once.Run(10);
  EXPECT_EQ(once.emitter->ParticleCount(), 0);
  EXPECT_FALSE(once.emitter->IsPlaying());
}

TEST(ParticleEmitter, PlayOnAwakeOffWaitsForPlay) {
  Fx fx(8, 2);
  fx.emitter->playOnAwake = false;
  fx.Run(3);
  EXPECT_EQ(fx.emitter->ParticleCount(), 0);
  EXPECT_FALSE(fx.emitter->IsPlaying());
  fx.emitter->Emit(3);
  EXPECT_EQ(fx.emitter->ParticleCount(), 3) << "Emit works without playing";
  fx.emitter->Play();
  // The 3 emitted by hand plus the burst of 2, counted with no step in between, so Play itself
  // must emit the burst.
  EXPECT_EQ(fx.emitter->ParticleCount(), 5) << "the burst comes with Play";
}

}  // namespace
