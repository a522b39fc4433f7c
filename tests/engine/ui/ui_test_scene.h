#pragma once
// A bare UI world for the UI tests: Input, then UISystem, a 1920x1080 screen (canvas scale 1), one
// canvas, and helpers that place widgets by their screen rect and click like a mouse.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

// Writes "<name>.<event>" lines into a shared log.
struct Recorder {
  std::string name;
  std::vector<std::string>* log;
  void Press() { log->push_back(name + ".press"); }
  void Release() { log->push_back(name + ".release"); }
  void Click() { log->push_back(name + ".click"); }
  void Changed(bool on) { log->push_back(name + (on ? ".on" : ".off")); }
  void Text(const std::string& text) { log->push_back(name + ".text " + text); }
  void End(const std::string& text) { log->push_back(name + ".end " + text); }
};

class UIScene {
 public:
  UIScene() : input(world.AddSystem<engine::Input>()), ui(world.AddSystem<engine::UISystem>()) {
    world.AddSystem<engine::Screen>().SetSize(1920, 1080);
    canvasNode = world.CreateNode("Canvas");
    canvasNode->AddComponent<engine::Canvas>();
  }

  // A node whose screen rect is [min, min + size].
  engine::Node* Place(const std::string& name, engine::Node* parent, engine::Vec2 min, engine::Vec2 size) {
    engine::Node* n = world.CreateNode(name, parent ? parent : canvasNode);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return n;
  }
  engine::Node* AddImage(const std::string& name, engine::Node* parent, engine::Vec2 min, engine::Vec2 size) {
    engine::Node* n = Place(name, parent, min, size);
    n->AddComponent<engine::Image>();
    return n;
  }
  engine::Button* AddButton(const std::string& name, engine::Node* parent, engine::Vec2 min,
                            engine::Vec2 size) {
    engine::Node* n = AddImage(name, parent, min, size);
    auto* button = n->AddComponent<engine::Button>();
    recorders.push_back(std::make_unique<Recorder>(Recorder{name, &log}));
    Recorder* r = recorders.back().get();
    button->onPress.Add<&Recorder::Press>(r);
    button->onRelease.Add<&Recorder::Release>(r);
    button->onClick.Add<&Recorder::Click>(r);
    return button;
  }
  Recorder* NewRecorder(const std::string& name) {
    recorders.push_back(std::make_unique<Recorder>(Recorder{name, &log}));
    return recorders.back().get();
  }

  void Frame() { world.Step(1.0f / 60.0f); }
  // A mouse click queued in one go, and the two frames it takes to be seen.
  void Click(engine::Vec2 at) {
    input.QueuePointer(at, engine::PointerAction::DOWN);
    input.QueuePointer(at, engine::PointerAction::UP);
    Frame();
    Frame();
  }

  engine::World world;
  engine::Input& input;
  engine::UISystem& ui;
  engine::Node* canvasNode = nullptr;
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Recorder>> recorders;
};

}  // namespace uitest
