#pragma once
// The picture of the simulated advertisement: while LocalAds has one on screen, a full-screen house
// advertisement of our own (Paw Bolt promoting itself; nothing from outside) covers the game, with
// a countdown, a progress bar and a close button. It is drawn with the engine's own UI widgets on a
// canvas above every other (sort order kSortOrder), so windowed, --headless-gl and plain headless
// runs all build the same nodes and the automation driver can press its close button by path:
//
//   AnuncioSimulado            the root: a Canvas kept across scene loads, inactive between ads
//   AnuncioSimulado/btFechar   the close button
//   AnuncioSimulado/lbContagem the seconds left, inside the countdown ring
//   AnuncioSimulado/lbAviso    what closing now means ("Reward in 3 s ...", "Close in 1 s", ...)
//
// When the close button may be used: a rewarded advertisement's at any time (closed before its end
// it earns nothing); an interstitial's after LocalAds::Settings::skipAfter seconds (before that the
// button is dimmed and not interactable). At its end an advertisement closes by itself unless
// closesByItself is off; then it stays, its reward earned, until the button is pressed.
//
// While an advertisement shows, and in the frame it left the screen, the game is held: Input's
// queries see nothing pressed (the overlay's own button still works, since the UI reads the input
// before the hold), and the audio system holds every voice until the advertisement has gone.
//
// The nodes are made at the first show, in a world that has a UISystem; a world without one (a bare
// test world) shows nothing but still holds its input and sound. Between shows nothing allocates.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/sdk/local_ads.h"

namespace engine {

class AudioSystem;
class Button;
class Image;
class Input;
class Label;
class Node;
class World;

class AdOverlay {
 public:
  static constexpr const char* kRootName = "AnuncioSimulado";
  static constexpr int kSortOrder = 30000;

  explicit AdOverlay(LocalAds& ads) : ads_(ads) {}
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  // Once a frame, after the services' answers were delivered.
  void Frame(World& world);

  // The root node while it exists (built at the first show), else null.
  Node* Root() const { return root_.Get(); }

 private:
  void Build(World& world);
  void Hold(World& world, bool hold);
  void Refresh(const LocalAds::OnScreen& shown);
  void CloseClicked();

  LocalAds& ads_;
  Input* input_ = nullptr;  // the world's systems, found at the first frame
  AudioSystem* audio_ = nullptr;
  bool systemsFound_ = false;
  Ref<Node> root_;
  Ref<Button> close_;
  Ref<Image> closeImage_;
  Ref<Label> closeLabel_;
  Ref<Label> countdown_;
  Ref<Image> ring_;
  Ref<Label> notice_;
  Ref<Image> bar_;
  Ref<Label> badge_;
  uint64_t serial_ = 0;    // the show the picture was last set up for
  int shownSeconds_ = -1;  // the countdown's number as last written
  int shownNotice_ = -1;   // which notice was last written
  bool wasShowing_ = false;
  bool audioHeld_ = false;
};

}  // namespace engine
