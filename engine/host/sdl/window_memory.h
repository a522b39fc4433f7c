#pragma once
// Where the player left the window: its size and position in points (those of the window when it
// is neither full screen nor maximised), the display it was on, and whether it was full screen or
// maximised. Kept in the data dir as "janela.json", read once before the window opens and written
// durably when it changed (a moment after the last change, so a drag writes once) and at exit.
// A file that cannot be used is reported and kept aside as the prefs are (record_file.h); the
// window then opens as if nothing were remembered, and the next save starts a fresh file.
//
//   {"width": 1280, "height": 720, "x": 320, "y": 180, "display": 0, "fullscreen": false,
//    "maximized": false}
//
// x and y may be left out (no position known: centred). Unknown keys are ignored.

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/record_file.h"

namespace engine {

struct WindowPlacement {
  int width = 0;  // 0: no size known
  int height = 0;
  bool hasPosition = false;
  int x = 0;
  int y = 0;
  int display = 0;
  bool fullscreen = false;
  bool maximized = false;
  bool operator==(const WindowPlacement&) const = default;
};

// Where a window goes: at (x, y), or centred on `display`.
struct WindowSpot {
  bool centred = true;
  int display = 0;
  int x = 0;
  int y = 0;
};

class WindowMemory {
 public:
  static constexpr const char* kFileName = "janela.json";
  static constexpr int kMinSize = 64;
  static constexpr int kMaxSize = 16384;
  // The part of the window's top edge that must lie on a display for its position to be kept:
  // enough of the title bar to grab it.
  static constexpr int kGrabWidth = 64;
  static constexpr int kGrabHeight = 32;

  explicit WindowMemory(FileOps& ops = FileOps::System());

  // Points at <dataDir>/janela.json and reads it. False when nothing usable is there: no file, or
  // one that was reported and kept aside.
  bool Load(const std::string& dataDir, WindowPlacement& out);
  // Writes `placement` when it differs from what the file holds. False with a log line on failure.
  bool Save(const WindowPlacement& placement);
  const std::string& Path() const { return file_.Path(); }
  const std::vector<std::string>& KeptAside() const { return file_.KeptAside(); }

  // The document's reading; false with the reason when a known key holds what it cannot.
  static bool FromJson(const nlohmann::json& doc, WindowPlacement& out, std::string& error);
  static nlohmann::json ToJson(const WindowPlacement& placement);

  // Its own position when the top of the window lies on one of `displays` (their bounds, in
  // order; for a full-screen window, on its own display), else centred on its display, or on the
  // first when that one is gone.
  static WindowSpot ChooseSpot(const WindowPlacement& placement, const std::vector<SDL_Rect>& displays);

 private:
  RecordFile file_;
  WindowPlacement saved_;
  bool haveSaved_ = false;
};

}  // namespace engine
