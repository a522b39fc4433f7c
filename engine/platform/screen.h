#pragma once
// The screen the game is shown on: its size in pixels, density and safe area. The host keeps it up
// to date; headless hosts give it a fixed size. Screen positions are pixels, origin bottom left.

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

struct Rect {
  Vec2 min{0, 0};
  Vec2 max{0, 0};
  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Screen : public System {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 Size() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
  float Dpi() const { return dpi_; }
  // The part of the screen free of notches and rounded corners; the whole screen on a desktop.
  Rect SafeArea() const { return hasSafeArea_ ? safeArea_ : Rect{{0, 0}, Size()}; }
  // False while nothing of the game shows: the window is minimised, or its size was reported as
  // zero. Width and Height never drop below one pixel, but a layout fitted to them then would be
  // meaningless, so whatever fits itself to the screen waits until the area is back.
  bool HasArea() const { return !minimized_ && !zeroSize_; }
  bool Minimized() const { return minimized_; }

  void SetSize(int width, int height) {
    zeroSize_ = width <= 0 || height <= 0;
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  void SetMinimized(bool minimized) { minimized_ = minimized; }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetSafeArea(const Rect& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
  }
  void ClearSafeArea() { hasSafeArea_ = false; }

 private:
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96;
  Rect safeArea_;
  bool hasSafeArea_ = false;
  bool minimized_ = false;
  bool zeroSize_ = false;
};

}  // namespace engine
