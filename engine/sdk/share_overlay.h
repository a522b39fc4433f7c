#pragma once
// The picture of the simulated share sheet: while LocalShareSheet has a sheet open, a system-style
// sheet of our own rises from the bottom of the screen over the game, showing the text to share with
// a cancel and a share button. It is drawn with the engine's UI widgets on a canvas of its own, just
// under the advertisement's (kSortOrder), so windowed, --headless-gl and plain headless runs build
// the same nodes and scripts can press its buttons by path:
//
//   PartilhaSimulada              the root: a Canvas kept across scene loads, inactive when unused
//   PartilhaSimulada/lbTexto      the text being shared
//   PartilhaSimulada/btPartilhar  completes the share
//   PartilhaSimulada/btCancelar   backs out (so does the back key); no error, the game just goes on
//   PartilhaSimulada/aviso/lbAviso  "Copied to the clipboard", for kSecondsConfirmation after a share
//
// On a desktop there are no other apps to share with: completing puts the text on the clipboard
// (Device::SetClipboardText) and says so briefly. A sheet that answers by itself (waitsForPlayer
// off) shows the same way while it is open, and copies the same when it answers "shared".
//
// While the sheet itself shows, the game's input queries see nothing pressed (the sheet's buttons
// still work: the UI reads the input first); the confirmation holds nothing. The nodes are made at
// the first share, in a world that has a UISystem; between shares nothing allocates.

#include "engine/core/object.h"
#include "engine/sdk/local_share_sheet.h"

namespace engine {

class Input;
class Label;
class Node;
class Platform;
class World;

class ShareOverlay {
 public:
  static constexpr const char* kRootName = "PartilhaSimulada";
  static constexpr int kSortOrder = 29999;  // just under the advertisement's canvas
  static constexpr float kSecondsConfirmation = 1.6f;
  static constexpr const char* kConfirmation = "Copied to the clipboard";

  explicit ShareOverlay(LocalShareSheet& sheet);
  ShareOverlay(const ShareOverlay&) = delete;
  ShareOverlay& operator=(const ShareOverlay&) = delete;

  // Once a frame, after the services' answers were delivered.
  void Frame(World& world);

  // The root node while it exists (built at the first share), else null.
  Node* Root() const { return root_.Get(); }
  // The confirmation shows.
  bool Confirming() const { return confirmUntil_ > 0; }

 private:
  void Build(World& world);
  void Show(bool sheet, bool confirmation);
  void Finished(ShareResult result);
  void ShareClicked();
  void CancelClicked();

  LocalShareSheet& sheet_;
  Input* input_ = nullptr;  // the world's systems, found at the first frame
  Platform* platform_ = nullptr;
  bool systemsFound_ = false;
  Ref<Node> root_;
  Ref<Node> sheetParts_[6];
  Ref<Node> confirmation_;
  Ref<Label> text_;
  size_t shownRequest_ = LocalShareSheet::kNone;  // the request whose text the sheet shows
  size_t toCopy_ = LocalShareSheet::kNone;        // a shared request whose text is not yet copied
  double confirmUntil_ = 0;                       // unscaled time the confirmation goes; 0 none
  bool sheetShown_ = false;
  bool wasUp_ = false;  // the sheet awaited the player at the last frame
  bool confirmationShown_ = false;
};

}  // namespace engine
