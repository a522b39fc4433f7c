// The render system's frame: culling by world bounds (with boundsScale), camera order, draw order,
// the null backend's counts and the shared look (sky, fog, light, global floats).

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_caster.h"

namespace {

using engine::Vec3;

// A world with rendering and a null backend, and one camera at the origin looking along +z.
struct Scene {
  // Declared first because the two references below are initialised from it, and members are built
  // in declaration order.
  engine::World world;
  engine::RenderSystem& render = world.AddSystem<engine::RenderSystem>();
  engine::RenderSettings& settings = world.AddSystem<engine::RenderSettings>();
  // Borrowed: SetBackend hands the backend to the render system, and this pointer stays only to
  // read its counts.
  engine::NullRenderBackend* backend = nullptr;
  engine::Camera* camera = nullptr;

  // With everyFrame false the null backend leaves a frame unbuilt until somebody reads it; the
  // on-demand test below depends on that.
  explicit Scene(bool everyFrame = true) {
    // 1280 by 720 gives the 16:9 aspect behind the side edge used in the tables: tan 30° × 16 / 9
    // is about 1.03.
    world.AddSystem<engine::Screen>().SetSize(1280, 720);
    auto b = std::make_unique<engine::NullRenderBackend>(everyFrame);
    // Taken before the move, which leaves b empty.
    backend = b.get();
    render.SetBackend(std::move(b));
    camera = world.CreateNode("cam")->AddComponent<engine::Camera>();
    // The cases placed past the far clip (z 130, 150 and 200) count on this value.
    camera->farClip = 100;
  }
  // Puts a renderer on a new node of its own and returns it, so a test can go on to change the
  // renderer or, through GetNode(), the node. The world keeps ownership.
  engine::MeshRenderer* Mesh(const char* name, Vec3 position, const char* primitive = "box") {
    engine::Node* n = world.CreateNode(name);
    n->SetPosition(position);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->primitive = primitive;
    return r;
  }
};

// boundsScale grows only the box used for culling, while nodeScale grows the mesh itself; both end
// up in the world bounds.
struct CullCase {
  const char* name;
  Vec3 position;
  const char* primitive;
  float boundsScale;
  float nodeScale;
  bool visible;
};

// One mesh per scene, so visible and culled must be 1 and 0 or the reverse. The bounds are a box
// around the grown mesh, and growing it also pushes its far face deeper, where the view is wider.
TEST(RenderSystem, CullsByWorldBoundsGrownByBoundsScale) {
  // View: 60 degrees high at 16:9, so the side edge runs at |x| = 1.03 z; far clip 100.
  const CullCase cases[] = {
      {"ahead", {0, 0, 10}, "box", 1, 1, true},
      {"behind", {0, 0, -10}, "box", 1, 1, false},
      {"past the far clip", {0, 0, 150}, "box", 1, 1, false},
      {"straddling the near plane", {0, 0, 0.2f}, "box", 1, 1, true},
      {"off to the left", {-30, 0, 10}, "box", 1, 1, false},
      {"off to the left, bounds grown into view", {-30, 0, 10}, "box", 25, 1, true},
      {"off to the left, bounds grown but not enough", {-30, 0, 10}, "box", 15, 1, false},
      {"off to the left, node scaled into view", {-30, 0, 10}, "box", 1, 40, true},
      {"above the view, sphere", {0, 40, 10}, "sphere", 1, 1, false},
      {"flat plane below the eye", {0, -1, 20}, "plane", 1, 1, true},
      {"plane far to the side still reaches in", {-50, -1, 20}, "plane", 1, 7, true},
  };
  // Worked for the unit box at x -30, z 10: scale 25 gives a half size of 12.5, so it reaches x
  // -17.5 and z 22.5, where the edge is at 23.1, and it is seen. Scale 15 reaches x -22.5 and z
  // 17.5, where the edge is only at 18, so it is culled.
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    engine::MeshRenderer* r = s.Mesh("m", c.position, c.primitive);
    r->boundsScale = c.boundsScale;
    // Set before the step, since culling happens inside it. The plane is 10 wide, so scale 7 makes
    // it 70 wide and it reaches from x -50 to -15.
    r->GetNode().SetLocalScale(Vec3(c.nodeScale));
    s.world.Step(1 / 60.0f);
    const engine::RenderStats& st = s.render.LastStats();
    EXPECT_EQ(st.meshesVisible, c.visible ? 1 : 0);
    EXPECT_EQ(st.meshesCulled, c.visible ? 0 : 1);
    // A plane casts no disc, and neither does a culled mesh. The string_view makes this a
    // comparison of text, not of pointers.
    const int shadow = c.visible && std::string_view(c.primitive) != "plane" ? 1 : 0;
    // A visible box gives 3 draws, a visible plane 2, and a culled mesh leaves the sky's 1.
    EXPECT_EQ(st.drawCalls, (c.visible ? 1 : 0) + shadow + 1) << "plus its shadow disc and the sky";
  }
}

// Past the fog's end everything is fog coloured, as the sky's horizon is: nothing there is drawn
// (a tenth past it, for the street's bend). Without fog the camera's far clip alone limits.
TEST(RenderSystem, NothingPastTheFogsEndIsDrawn) {
  // With the fog ending at 40 the limit is 44. The box at 43 starts at 42.5 and is kept, the one
  // at 50 starts at 49.5 and is dropped, and without fog that same box is drawn.
  const struct {
    float z;
    bool fog;
    bool visible;
  } cases[] = {{30, true, true}, {43, true, true}, {50, true, false}, {50, false, true}, {150, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << (c.fog ? " in fog" : " no fog"));
    Scene s;
    s.settings.fogEnabled = c.fog;
    s.settings.fogStart = 10;
    s.settings.fogEnd = 40;
    s.Mesh("m", {0, 0, c.z});
    s.world.Step(1 / 60.0f);
    EXPECT_EQ(s.render.LastStats().meshesVisible, c.visible ? 1 : 0);
  }
}

// Bounds are kept from frame to frame while nothing moves; every change that moves them must
// show in the next frame's culling.
TEST(RenderSystem, CullingFollowsChangesAfterTheFirstFrame) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; what they
    // change comes in through the arguments.
    void (*change)(engine::MeshRenderer& r, engine::Node& parent);
    bool visible;  // in the second frame; the first always shows the mesh
  };
  const Case cases[] = {
      {"nothing changes", [](engine::MeshRenderer&, engine::Node&) {}, true},
      {"the node moves behind",
       [](engine::MeshRenderer& r, engine::Node&) {
         // Under the parent at z 10 this puts the node at world z -20.
         r.GetNode().SetLocalPosition({0, 0, -30});
       },
       false},
      {"the parent moves it past the far clip",
       [](engine::MeshRenderer&, engine::Node& p) {
         p.SetLocalPosition({0, 0, 200});
       },
       false},
      {"the parent turns it behind",
       [](engine::MeshRenderer&, engine::Node& p) {
         // The quarter turn swings the node's local x of -16 onto z, so it lands at world z 10 -
         // 16 = -6, with bounds from -10 to -2.
         p.SetLocalEuler({0, -90, 0});
       },
       false},
      {"the node is reparented under a node behind the eye, keeping its locals",
       [](engine::MeshRenderer& r, engine::Node&) {
         engine::Node* behind = r.GetWorld().CreateNode("behind");
         behind->SetLocalPosition({0, 0, -50});
         // Passing false keeps the local position, so the node jumps to world z -50. Keeping the
         // world position instead would leave it in view and test nothing.
         r.GetNode().SetParent(behind, false);
       },
       false},
      {"the node shrinks out of the side",
       [](engine::MeshRenderer& r, engine::Node&) { r.GetNode().SetLocalScale(Vec3(1)); }, false},
      {"the bounds scale shrinks", [](engine::MeshRenderer& r, engine::Node&) { r.boundsScale = 1; }, false},
      {"the primitive becomes a plane", [](engine::MeshRenderer& r, engine::Node&) { r.primitive = "plane"; },
       true},
  };
  // The start is a box at x -16, z 10 with half size 0.5 × 4 × 2 = 4, so it reaches x -12 at z 14,
  // inside the edge at 14.4. With node scale 1 it reaches only x -15 at z 11 (edge 11.3), and with
  // bounds scale 1 only x -14 at z 12 (edge 12.3), so either change alone hides it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // Off to the side, seen only by its scale and bounds scale; a plane (10 wide) still reaches in.
    engine::Node* parent = s.world.CreateNode("p");
    parent->SetLocalPosition({0, 0, 10});
    engine::MeshRenderer* r = s.Mesh("m", {0, 0, 0});
    // Parent first, then the local values: the position set next is meant relative to the parent
    // at z 10.
    r->GetNode().SetParent(parent, false);
    r->GetNode().SetLocalPosition({-16, 0, 0});
    r->GetNode().SetLocalScale(Vec3(4));
    r->boundsScale = 2;
    s.world.Step(1 / 60.0f);
    // This frame fills the kept bounds. Had the mesh not been visible here, a hidden mesh in the
    // second frame would prove nothing.
    ASSERT_EQ(s.render.LastStats().meshesVisible, 1);
    // Nothing tells the render system about the change; the next step has to notice it by itself.
    c.change(*r, *parent);
    s.world.Step(1 / 60.0f);
    EXPECT_EQ(s.render.LastStats().meshesVisible, c.visible ? 1 : 0);
  }
}

TEST(RenderSystem, ShadowDiscsCountAsOneDrawWhenAVisibleMeshCastsOne) {
  struct Case {
    const char* name;
    const char* primitive;
    bool castShadow;
    // One for the mesh, one for the discs if there are any, and one for the sky.
    int drawCalls;  // with the sky
  };
  const Case cases[] = {
      {"a casting box", "box", true, 3},
      {"a box that casts none", "box", false, 2},
      {"the ground plane never casts", "plane", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // castShadow is set to true for the plane as well, so its missing disc comes from the
    // primitive and not from the flag.
    s.Mesh("m", {0, -1, 10}, c.primitive)->castShadow = c.castShadow;
    s.world.Step(1 / 60.0f);
    EXPECT_EQ(s.render.LastStats().drawCalls, c.drawCalls);
  }
  Scene s;
  // At x 0 to 4 and z 10 the five boxes are well inside the side edge at 10.3, so none drops out
  // of the count.
  for (int i = 0; i < 5; ++i) s.Mesh("crate", {static_cast<float>(i), 0, 10});
  s.world.Step(1 / 60.0f);
  EXPECT_EQ(s.render.LastStats().drawCalls, 5 + 1 + 1) << "five casters share one shadow draw";
}

// A little animal of boxes under one root: a body, four legs that reach the ground, a head on a
// neck. World spans: x -0.2..0.2, y 0..0.95, z -0.4..0.65 about `at`.
struct Model {
  // The nodes belong to the scene's world, so a Model must not be used after its Scene is gone.
  engine::Node* root = nullptr;
  engine::Node* head = nullptr;
  engine::Node* legs[4] = {};
};
// Makes six meshes: the body, four legs and the head. The root and the neck carry no renderer, so
// a model's disc has to be gathered from nodes below the root and not from the root itself.
Model BuildModel(Scene& s, Vec3 at) {
  Model m;
  m.root = s.world.CreateNode("animal");
  m.root->SetPosition(at);
  // Scales a unit box, so a part spans its position plus or minus half its scale. Parenting with
  // false lets the position and scale set afterwards count as local.
  const auto part = [&s](engine::Node* parent, const char* name, Vec3 position, Vec3 scale) {
    engine::Node* n = s.world.CreateNode(name);
    n->SetParent(parent, false);
    n->SetLocalPosition(position);
    n->SetLocalScale(scale);
    n->AddComponent<engine::MeshRenderer>();
    return n;
  };
  // Spans y 0.35 to 0.65 and z -0.4 to 0.4, which makes it the model's widest part and its back
  // end.
  part(m.root, "body", {0, 0.5f, 0}, {0.4f, 0.3f, 0.8f});
  // Bit 0 of i picks the side and i < 2 the front pair. A centre at y 0.2 with height 0.4 puts the
  // feet at exactly 0.
  for (int i = 0; i < 4; ++i)
    m.legs[i] = part(m.root, "leg", {i % 2 ? 0.15f : -0.15f, 0.2f, i < 2 ? 0.3f : -0.3f}, {0.1f, 0.4f, 0.1f});
  // An empty joint that makes the head a grandchild of the root, so gathering direct children
  // alone would miss it.
  engine::Node* neck = s.world.CreateNode("neck");
  neck->SetParent(m.root, false);
  // With the head's size of 0.3 this gives a top at 0.95 and a front at 0.65, the model's furthest
  // points.
  neck->SetLocalPosition({0, 0.8f, 0.5f});
  m.head = part(neck, "head", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
  return m;
}

TEST(RenderSystem, AShadowCasterGivesItsWholeModelOneDiscAtItsFeet) {
  struct Case {
    const char* name;
    bool caster;
    bool casterEnabled;
    // Copied to ShadowCaster::disc. When false, the parts lose their own discs and the model gets
    // none in their place.
    bool disc;
    Vec3 at;
    // Six is one disc for each mesh part, one is the whole model's, and zero is none.
    int discs;
  };
  const Case cases[] = {
      {"every part its own disc, floating at the waist and the neck", false, true, true, {0, 0, 10}, 6},
      {"one disc for the model", true, true, true, {0, 0, 10}, 1},
      {"a disabled caster leaves the parts their own", true, false, true, {0, 0, 10}, 6},
      {"no disc when the whole model is out of view", true, true, true, {0, 0, -10}, 0},
      {"a model that casts no disc, its owner drawing its own shadow", true, true, false, {0, 0, 10}, 0},
  };
  // Root casters only change how parts are grouped into discs; the six meshes are still drawn one
  // by one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    const Model m = BuildModel(s, c.at);
    if (c.caster) {
      auto* caster = m.root->AddComponent<engine::ShadowCaster>();
      // A disabled caster must act as if it were not there, which is why that case expects the
      // same six discs as having none.
      caster->SetEnabled(c.casterEnabled);
      caster->disc = c.disc;
    }
    s.world.Step(1 / 60.0f);
    const engine::RenderFrame& f = s.render.LastFrame();
    EXPECT_EQ(f.stats.shadows, c.discs);
    EXPECT_EQ(f.shadows.size(), static_cast<size_t>(c.discs));
    // One disc or six, the discs cost a single draw, so both give 6 + 1 + 1 = 8. Without a disc it
    // is 7, and for the model behind the eye only the sky's 1 is left.
    EXPECT_EQ(f.stats.drawCalls, (c.at.z > 0 ? 6 : 0) + (c.discs ? 1 : 0) + 1)
        << "the meshes, one draw for the discs, the sky";
    // The footprint below is that of a whole model, so cases with separate discs or none stop
    // here.
    if (!c.caster || c.discs != 1) continue;
    // The footprint of the union: the legs' feet down to y 0, the head's front, the body's width.
    const engine::ShadowDisc& d = f.shadows[0];
    // The disc lies at the lowest y of the union, here the feet. Its size is two-dimensional:
    // size.x runs along world x and size.y along world z.
    EXPECT_NEAR(d.center.y, 0, 1e-4f);
    EXPECT_NEAR(d.size.x, 0.4f, 1e-4f);
    // The union runs from z 9.6 to 10.65, so the disc is 1.05 deep about a centre at 10.125, not
    // about the root.
    EXPECT_NEAR(d.center.z - d.size.y / 2, 10 - 0.4f, 1e-4f) << "the back of the body";
    EXPECT_NEAR(d.center.z + d.size.y / 2, 10 + 0.65f, 1e-4f) << "the front of the head";
  }
}

// One scene carried through a chain of changes, each step starting from the state the last one
// left; the legs, for instance, stay inactive to the end. Reordering the steps changes the
// expected counts.
TEST(RenderSystem, ShadowModelsFollowTheirPartsFrameByFrame) {
  Scene s;
  const Model m = BuildModel(s, {0, 0, 10});
  m.root->AddComponent<engine::ShadowCaster>();
  s.world.Step(1 / 60.0f);
  // An ASSERT, because the next line indexes the list.
  ASSERT_EQ(s.render.LastFrame().shadows.size(), 1u);
  EXPECT_NEAR(s.render.LastFrame().shadows[0].center.y, 0, 1e-4f);

  // Legs tucked away in a jump: the disc sits under what is left, the body.
  for (engine::Node* leg : m.legs) leg->SetActive(false);
  s.world.Step(1 / 60.0f);
  ASSERT_EQ(s.render.LastFrame().shadows.size(), 1u);
  // The body's centre less half its height, 0.35. An inactive part must not hold the disc down at
  // 0.
  EXPECT_NEAR(s.render.LastFrame().shadows[0].center.y, 0.5f - 0.15f, 1e-4f);

  // A head that is a model of its own keeps its own disc, and leaves the body's.
  m.head->AddComponent<engine::ShadowCaster>();
  s.world.Step(1 / 60.0f);
  const engine::RenderFrame& f = s.render.LastFrame();
  ASSERT_EQ(f.shadows.size(), 2u);
  // The body alone is 0.8 deep and the head 0.3, while a disc over both would be 1.05. The loop
  // avoids relying on which disc comes first.
  for (const engine::ShadowDisc& d : f.shadows) EXPECT_LT(d.size.y, 0.81f) << "neither spans body and head";

  // A loose box casts its own; carried into the model, it joins the model's disc.
  engine::Node* toy = &s.Mesh("toy", {3, 0, 10})->GetNode();
  s.world.Step(1 / 60.0f);
  // The body's, the head's and the loose box's.
  EXPECT_EQ(s.render.LastFrame().shadows.size(), 3u);
  // Passing true keeps the box where it stands at x 3, which is what stretches the model's disc.
  toy->SetParent(m.root, true);
  s.world.Step(1 / 60.0f);
  EXPECT_EQ(s.render.LastFrame().shadows.size(), 2u);
  // The widths are summed so that the order of the discs does not matter. The model now runs from
  // x -0.2 to 3.5, so the sum is 3.7 + 0.3 = 4; if the box had merely lost its disc, it would be
  // 0.7.
  EXPECT_GT(s.render.LastFrame().shadows[0].size.x + s.render.LastFrame().shadows[1].size.x, 3);

  // The root's caster switched off: the body and the box cast their own, the head stays a model.
  m.root->GetComponent<engine::ShadowCaster>()->SetEnabled(false);
  s.world.Step(1 / 60.0f);
  // With the legs still inactive, the body and the box go back to their own discs, and the head's
  // enabled caster keeps the third.
  EXPECT_EQ(s.render.LastFrame().shadows.size(), 3u);
}

TEST(RenderSystem, StatsCountEveryCameraAndOnlyWhatIsShown) {
  Scene s;
  s.Mesh("ahead", {0, 0, 10});
  s.Mesh("ahead2", {1, 0, 20});
  s.Mesh("behind", {0, 0, -10});
  s.Mesh("nothing", {0, 0, 10}, "");                         // draws nothing, counts nowhere
  s.Mesh("off", {0, 0, 10})->SetEnabled(false);              // disabled
  s.Mesh("hidden", {0, 0, 10})->GetNode().SetActive(false);  // inactive
  engine::Node* behindCam = s.world.CreateNode("back");
  // Turned half round, this camera looks along -z and sees just the mesh the first one culls.
  behindCam->SetEuler({0, 180, 0});
  behindCam->AddComponent<engine::Camera>()->depth = 1;
  auto* fx = s.world.CreateNode("fx")->AddComponent<engine::ParticleEmitter>();
  // A single burst and no steady rate make the particle count exact.
  fx->burstCount = 7;
  fx->rate = 0;

  s.world.Step(1 / 60.0f);
  const engine::RenderStats& st = s.render.LastStats();
  EXPECT_EQ(st.cameras, 2);
  EXPECT_EQ(st.meshesVisible, 3) << "two ahead of the first camera, one ahead of the second";
  // Three drawable meshes judged by two cameras make six results. The first camera culls one, the
  // second two, and the other three are visible.
  EXPECT_EQ(st.meshesCulled, 3);
  // Particles are counted once for the frame, although the emitter's draw is counted for each
  // camera.
  EXPECT_EQ(st.particles, 7);
  EXPECT_EQ(st.drawCalls, 3 + 2 * 1 + 2 * 1 + 1)
      << "meshes, the emitter and the shadow discs once per camera, the sky once";
  EXPECT_EQ(s.backend->LastStats(), st) << "the backend got the same frame";
  EXPECT_EQ(s.backend->FramesDrawn(), 1u);
  EXPECT_TRUE(s.backend->IsHeadless());

  // At z 30 it is seen by the front camera only, so the total rises by one.
  s.Mesh("late", {0, 0, 30});
  s.world.Step(1 / 60.0f);
  EXPECT_EQ(s.render.LastStats().meshesVisible, 4) << "a renderer added later joins the next frame";
}

TEST(RenderSystem, FrameOrdersCamerasByDepthAndTransparentFarToNear) {
  Scene s;
  // The scene's own camera was created first but gets the higher depth, so creation order would
  // give the wrong result.
  s.camera->depth = 5;
  auto* first = s.world.CreateNode("first")->AddComponent<engine::Camera>();
  first->depth = -1;
  // Opaque and transparent meshes are added mixed and at mixed distances, so the expected order
  // can only come from sorting.
  s.Mesh("opaqueFar", {0, 0, 30});
  s.Mesh("glassNear", {0, 0, 5})->transparent = true;
  s.Mesh("opaqueNear", {0, 0, 8});
  s.Mesh("glassFar", {0, 0, 40})->transparent = true;

  s.world.Step(1 / 60.0f);
  const engine::RenderFrame& f = s.render.LastFrame();
  ASSERT_EQ(f.cameras.size(), 2u);
  EXPECT_EQ(f.cameras[0].camera, first);
  EXPECT_TRUE(f.cameras[0].drawSky);
  EXPECT_FALSE(f.cameras[1].drawSky) << "later cameras draw over the first";

  const engine::CameraView& v = f.cameras[1];
  // A view owns no list: its meshes are the run of instanceCount entries from firstInstance in the
  // frame's shared instances.
  ASSERT_EQ(v.instanceCount, 4u);
  // Opaque meshes go near to far, which lets the depth test reject hidden pixels early.
  // Transparent ones follow, far to near, because blending needs what lies behind to be drawn
  // already.
  const char* expected[] = {"opaqueNear", "opaqueFar", "glassFar", "glassNear"};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(f.instances[v.firstInstance + i].renderer->GetNode().Name(), expected[i]) << i;
}

// Compares the addresses of the lists' storage: a list that outgrew its capacity or was built anew
// would normally move.
TEST(RenderSystem, WarmFramesReuseTheirLists) {
  Scene s;
  for (int i = 0; i < 20; ++i) s.Mesh("m", {static_cast<float>(i % 5), 0, 5.0f + i});
  s.world.CreateNode("fx")->AddComponent<engine::ParticleEmitter>()->burstCount = 20;
  // Two warm-up frames let the lists reach their full size before the addresses are noted.
  s.world.Step(1 / 60.0f);
  s.world.Step(1 / 60.0f);
  ASSERT_EQ(s.render.LastStats().particles, 20);
  // Held across the later steps, so this also relies on LastFrame() returning the same object each
  // time.
  const engine::RenderFrame& f = s.render.LastFrame();
  const void* instances = f.instances.data();
  const void* cameras = f.cameras.data();
  const void* particles = f.particles.data();
  for (int i = 0; i < 30; ++i) s.world.Step(1 / 60.0f);
  EXPECT_EQ(f.instances.data(), instances);
  EXPECT_EQ(f.cameras.data(), cameras);
  EXPECT_EQ(f.particles.data(), particles);
}

// Headless runs build a frame only when it is read; what they read must be what a window's
// backend would have been handed, also after frames that went unbuilt moved things.
TEST(RenderSystem, AFrameBuiltOnDemandMatchesOneBuiltEveryFrame) {
  // Two worlds with the same content, stepped in lockstep, that differ only in when their backend
  // has frames built.
  Scene every;
  Scene onDemand(false);
  // Holds the same mesh from both worlds, so the later move is applied to each.
  std::vector<engine::MeshRenderer*> movers;
  for (Scene* s : {&every, &onDemand}) {
    movers.push_back(s->Mesh("goes behind", {0, 0, 10}));
    s->Mesh("ahead", {1, 0, 20});
    s->Mesh("behind", {0, 0, -10});
    auto* glass = s->Mesh("glass", {0, 0, 5});
    glass->transparent = true;
    glass->GetNode().AddComponent<engine::ShadowCaster>();
  }
  // Calling LastFrame() is what makes the on-demand scene build. Renderers are compared by node
  // name, since the two worlds hold different objects.
  const auto sameFrame = [&](const char* when) {
    SCOPED_TRACE(when);
    const engine::RenderFrame& a = every.render.LastFrame();
    const engine::RenderFrame& b = onDemand.render.LastFrame();
    EXPECT_EQ(b.stats, a.stats);
    // Must hold before the loop, which indexes both lists with one counter. A failed ASSERT here
    // leaves only the lambda.
    ASSERT_EQ(b.instances.size(), a.instances.size());
    for (size_t i = 0; i < a.instances.size(); ++i)
      EXPECT_EQ(b.instances[i].renderer->GetNode().Name(), a.instances[i].renderer->GetNode().Name()) << i;
    EXPECT_EQ(b.shadows.size(), a.shadows.size());
  };
  for (int i = 0; i < 3; ++i) {
    every.world.Step(1 / 60.0f);
    onDemand.world.Step(1 / 60.0f);
  }
  // Asking the backend for its count is not a read of the frame, so it stays 0 until sameFrame
  // runs.
  EXPECT_EQ(onDemand.backend->FramesDrawn(), 0u) << "nobody read a frame yet";
  sameFrame("after three unread frames");
  EXPECT_EQ(onDemand.backend->FramesDrawn(), 1u);
  EXPECT_EQ(onDemand.render.LastStats().meshesVisible, 3);
  EXPECT_EQ(onDemand.backend->FramesDrawn(), 1u) << "a second read within the frame builds nothing";

  // Moved before two steps that nobody reads, so the move has to survive an unbuilt frame.
  for (engine::MeshRenderer* r : movers) r->GetNode().SetPosition({0, 0, -20});
  for (int i = 0; i < 2; ++i) {
    every.world.Step(1 / 60.0f);
    onDemand.world.Step(1 / 60.0f);
  }
  sameFrame("after a mesh moved behind in unread frames");
  // The moved mesh and the one placed behind from the start.
  EXPECT_EQ(onDemand.render.LastStats().meshesCulled, 2);
}

// Work that only changes what is drawn asks whether anyone may see it; a wrong "no" would show a
// frozen model, so every doubt answers yes.
TEST(RenderSystem, MayBeSeenOnlyInsideAViewAndNearerThanTheFogsEnd) {
  struct Case {
    const char* name;
    Vec3 centre;
    // The sphere counts, not just its centre: at z -2 a radius of 3 reaches z 1, in front of the
    // eye, and at z 52 it reaches back to 49, inside the fog's end at 50.
    float radius;
    bool fog;  // fog on, ending at 50
    bool seen;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, 1, false, true},
      {"behind", {0, 0, -20}, 1, false, false},
      {"behind, but the sphere reaches in", {0, 0, -2}, 3, false, true},
      {"past the far clip", {0, 0, 130}, 1, false, false},
      {"ahead, past the fog's end", {0, 0, 80}, 1, true, false},
      {"ahead, the sphere reaching into the fog's end", {0, 0, 52}, 3, true, true},
      {"ahead, inside the fog", {0, 0, 40}, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.settings.fogEnabled = c.fog;
    s.settings.fogEnd = 50;
    EXPECT_TRUE(s.render.MayBeSeen(c.centre, c.radius)) << "before the first frame nothing is known";
    s.world.Step(1 / 60.0f);
    EXPECT_EQ(s.render.MayBeSeen(c.centre, c.radius), c.seen);
  }
  Scene s;
  s.world.Step(1 / 60.0f);
  // Established first, so that the true answers below can only come from the camera changes.
  ASSERT_FALSE(s.render.MayBeSeen({0, 0, -20}, 1));
  engine::Node* back = s.world.CreateNode("back");
  back->SetEuler({0, 180, 0});
  back->AddComponent<engine::Camera>();
  // The new camera has not been part of a frame yet, so the views on record say nothing about it
  // and the answer has to be yes.
  EXPECT_TRUE(s.render.MayBeSeen({0, 0, -20}, 1)) << "a camera enabled within the frame";
  s.world.Step(1 / 60.0f);
  EXPECT_TRUE(s.render.MayBeSeen({0, 0, -20}, 1)) << "the camera looking back";
  // The two cameras are taken out in different ways, one by its component and one by its node;
  // neither may count afterwards.
  s.camera->SetEnabled(false);
  back->SetActive(false);
  s.world.Step(1 / 60.0f);
  EXPECT_TRUE(s.render.MayBeSeen({0, 0, -20}, 1)) << "no camera: nothing to judge by";
}

TEST(RenderSystem, NoBackendNoFrameAndScreenshotsNeedAHost) {
  {
    engine::World world;
    auto& render = world.AddSystem<engine::RenderSystem>();
    world.CreateNode("cam")->AddComponent<engine::Camera>();
    world.Step(1 / 60.0f);
    // Even with a camera present, stepping without a backend leaves the stats at their defaults.
    EXPECT_EQ(render.LastStats(), engine::RenderStats{});
    std::string error;
    EXPECT_FALSE(render.Screenshot("/tmp/never.png", error));
    EXPECT_EQ(error, "screenshots need a rendering host (run with a window or --headless-gl)");
  }
  Scene s;
  std::string error;
  // With a backend set, the refusal carries the backend's own message instead of the render
  // system's.
  EXPECT_FALSE(s.render.Screenshot("/tmp/never.png", error));
  EXPECT_EQ(error, engine::NullRenderBackend::kScreenshotError);
}

TEST(RenderSystem, FrameCarriesTheLookAndGlobalFloats) {
  Scene s;
  EXPECT_EQ(s.settings.GetGlobalFloat("_CurveStrength"), 0) << "unset reads 0";
  s.settings.SetGlobalFloat("_CurveStrength", 0.002f);
  s.settings.SetGlobalFloat("_CurveStrengthHorizontal", -0.001f);
  // Noted once both names exist, so the updates that follow have no reason to move the storage.
  const engine::GlobalFloat* storage = s.settings.GlobalFloats().data();
  // The last pass, i = 99, leaves 0.099, the value expected in the settings and later in the
  // frame.
  for (int i = 0; i < 100; ++i) s.settings.SetGlobalFloat("_CurveStrength", 0.001f * i);
  EXPECT_EQ(s.settings.GlobalFloats().size(), 2u) << "an existing name is updated in place";
  EXPECT_EQ(s.settings.GlobalFloats().data(), storage);
  EXPECT_FLOAT_EQ(s.settings.GetGlobalFloat("_CurveStrength"), 0.099f);
  EXPECT_FLOAT_EQ(s.settings.GetGlobalFloat("_CurveStrengthHorizontal"), -0.001f);

  // Three different colours show which one ends up as the horizon: the second.
  s.settings.SetSky({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  s.settings.fogEnabled = true;
  s.settings.fogStart = 10;
  s.settings.fogEnd = 50;
  // Length 2 on purpose, so the frame's -1 shows that the direction was normalised on the way.
  s.settings.lightDirection = {0, -2, 0};
  s.world.Step(1 / 60.0f);

  const engine::RenderFrame& f = s.render.LastFrame();
  ASSERT_EQ(f.globals.size(), 2u);
  EXPECT_EQ(f.globals[0].name, "_CurveStrength");
  EXPECT_FLOAT_EQ(f.globals[0].value, 0.099f);
  EXPECT_EQ(f.sky.horizon, (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(f.fog.enabled);
  // Linear between start and end: (30 - 10) / (50 - 10) = 0.5.
  EXPECT_FLOAT_EQ(f.fog.Amount(30), 0.5f);
  EXPECT_FLOAT_EQ(f.light.direction.y, -1) << "normalised";
}

TEST(MeshRenderer, BoundsAndBadShapes) {
  engine::World world;
  engine::Node* n = world.CreateNode("m");
  n->SetPosition({10, 0, 0});
  // A quarter turn about y swaps the x and z extents, so the uneven scale below shows whether
  // rotation is applied after scale.
  n->SetEuler({0, 90, 0});
  n->SetLocalScale({2, 1, 4});
  auto* r = n->AddComponent<engine::MeshRenderer>();
  r->primitive = "capsule";
  // Local bounds leave out the node's scale; a capsule is 0.5 wide and 1 high before any scaling.
  EXPECT_EQ(r->LocalBounds().Size(), Vec3(0.5f, 1, 0.5f));
  r->boundsScale = 2;
  engine::Bounds w = r->WorldBounds();
  EXPECT_NEAR(w.Size().x, 4, 1e-4f) << "z scale 4 turned onto x, doubled by boundsScale";
  // The x scale turned onto z: 0.5 × 2 × 2 = 2.
  EXPECT_NEAR(w.Size().z, 2, 1e-4f);
  // Growing the bounds works about their centre, which stays at the node.
  EXPECT_NEAR(w.Center().x, 10, 1e-4f);

  // Throws away earlier lines, so the count below covers this shape alone.
  engine::Log::TakeLines();
  r->primitive = "blob";
  // An unknown name falls back to a box, and the second call below must not log it again.
  EXPECT_EQ(r->Shape(), engine::Primitive::BOX);
  r->Shape();
  auto lines = engine::Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u) << "logged once";
  EXPECT_NE(lines[0].find("unknown primitive \"blob\""), std::string::npos) << lines[0];

  auto mesh = std::make_shared<engine::MeshData>();
  mesh->name = "broken";
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 3, 0}};
  // Index 5 has no position, as there are just three.
  mesh->indices = {0, 1, 5};
  r->SetMesh(mesh);
  EXPECT_EQ(r->Mesh(), nullptr) << "an index past the positions is refused";
  EXPECT_EQ(engine::Log::TakeLines().size(), 1u);
  mesh->indices = {0, 1, 2};
  // The positions were filled in by hand, so the bounds must be worked out before LocalBounds()
  // can report them.
  mesh->RecalculateBounds();
  r->SetMesh(mesh);
  // A mesh that was accepted wins over the primitive name, which is still "blob" here.
  EXPECT_EQ(r->Shape(), engine::Primitive::MESH);
  EXPECT_EQ(r->LocalBounds().max, Vec3(1, 3, 0));
}

}  // namespace
