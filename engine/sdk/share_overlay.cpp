/*
 * Draws the simulated share sheet and the short confirmation that follows a share, and puts the
 * shared text on the clipboard. Frame runs once per frame and reads the sheet's state to decide
 * what to show, building the nodes the first time they are needed. The buttons and the back key
 * only pass an answer to the sheet. Its result comes back through Finished, which notes the
 * request for the next Frame to copy.
 */
#include "engine/sdk/share_overlay.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/sdk/overlay_ui.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

using overlay_ui::Hex;
using overlay_ui::Picture;
using overlay_ui::Place;
using overlay_ui::Text;

// The last byte is opacity: 0x8C is 140 of 255, about 55 percent black, so the game stays visible
// behind the sheet.
constexpr Color kShareDim = Hex(0x0000008C);
constexpr Color kShareSheet = Hex(0xF4F6F9FF);
constexpr Color kShareInk = Hex(0x1A1F2BFF);
constexpr Color kShareSoft = Hex(0x5E6878FF);
constexpr Color kShareBlue = Hex(0x2F7BEFFF);
constexpr Color kShareGrey = Hex(0xDDE2EAFF);
constexpr Color kShareToast = Hex(0x1A1F2BE6);

}  // namespace

// The sheet is kept by reference and must outlive the overlay; Sdk declares it earlier for that
// reason.
ShareOverlay::ShareOverlay(LocalShareSheet& sheet) : sheet_(sheet) {
  sheet_.onFinished.Add<&ShareOverlay::Finished>(this);
}

void ShareOverlay::Finished(ShareResult result) {
  // Only the index is kept, because the clipboard and the clock are reached through the world,
  // which Frame has and this handler does not. A cancelled share leaves nothing to copy.
  if (result == ShareResult::SHARED) toCopy_ = sheet_.LastAnswered();
}

void ShareOverlay::Frame(World& world) {
  // Looked up once, on the first frame; a system that is absent then stays null, and the code
  // below does without it.
  if (!systemsFound_) {
    systemsFound_ = true;
    input_ = world.GetSystem<Input>();
    platform_ = world.GetSystem<Platform>();
  }
  const double now = world.Time().UnscaledTime();
  if (toCopy_ != LocalShareSheet::kNone) {
    const size_t index = toCopy_;
    // Cleared before the attempt, so each share is copied at most once, even if there is no
    // platform to copy with.
    toCopy_ = LocalShareSheet::kNone;
    if (index < sheet_.Requests().size() && platform_) {
      platform_->device.SetClipboardText(sheet_.Requests()[index].text);
      Log::Line("share: the text is on the clipboard");
      confirmUntil_ = now + kSecondsConfirmation;
    }
  }
  // Zero means no confirmation is running. The times are unscaled, so it also ends while the game
  // is paused.
  if (confirmUntil_ > 0 && now >= confirmUntil_) confirmUntil_ = 0;

  // An open sheet that is not waiting for the player is not drawn and does not hold the input.
  const bool sheetUp = sheet_.IsOpen() && sheet_.AwaitingPlayer();
  if (input_) {
    // The back key backs out of the sheet, as on a phone; the press goes no further.
    if (sheetUp && input_->BackPressed()) CancelClicked();
    // Also the frame it was answered in: the press that answered it must not reach the game.
    if (sheetUp || wasUp_) input_->HoldForThisFrame();
  }
  // Stored after the hold above, which needs last frame's value. If sheetUp is true in frame 7 and
  // false in 8 and 9, input is held in 7 and 8 and free again in 9.
  wasUp_ = sheetUp;
  const bool confirming = confirmUntil_ > 0;
  Node* root = root_.Get();
  if (!sheetUp && !confirming) {
    if (root && root->ActiveSelf()) root->SetActive(false);
    sheetShown_ = confirmationShown_ = false;
    return;
  }
  if (!root) {
    // Without a UISystem nothing is drawn, though the copy and the input hold above have already
    // been done.
    if (!world.GetSystem<UISystem>()) return;
    Build(world);
    root = root_.Get();
  }
  if (!root->ActiveSelf()) root->SetActive(true);
  // Compares the newest request's index with the last one displayed, so the text is set and the
  // focus cleared once per request. sheetUp is tested first because size() - 1 would wrap around
  // on an empty list.
  if (sheetUp && sheet_.Requests().size() - 1 != shownRequest_) {
    shownRequest_ = sheet_.Requests().size() - 1;
    if (Label* text = text_.Get()) text->SetText(sheet_.OpenText());
    // A text field the game was editing must not take the keys typed over the sheet.
    if (UISystem* ui = world.GetSystem<UISystem>()) ui->ClearFocus();
  }
  // A sheet that opens while the confirmation is still running takes its place.
  Show(sheetUp, confirming && !sheetUp);
}

void ShareOverlay::Show(bool sheet, bool confirmation) {
  if (sheet != sheetShown_) {
    sheetShown_ = sheet;
    for (const Ref<Node>& part : sheetParts_)
      if (Node* n = part.Get()) n->SetActive(sheet);
  }
  if (confirmation != confirmationShown_) {
    confirmationShown_ = confirmation;
    if (Node* n = confirmation_.Get()) n->SetActive(confirmation);
  }
}

void ShareOverlay::ShareClicked() { sheet_.Answer(ShareResult::SHARED); }
void ShareOverlay::CancelClicked() { sheet_.Answer(ShareResult::CANCELLED); }

// The title, text and buttons hang from the root and not from the panel, so each is kept in
// sheetParts_ to be switched with the sheet.
void ShareOverlay::Build(World& world) {
  world.BeginCreation();
  Node* root = world.CreateNode(kRootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  root->AddComponent<RectTransform>()->Fill();

  // The game dimmed behind the sheet; it takes every press that misses the sheet's buttons.
  Node* dim = world.CreateNode("fundo", root);
  dim->AddComponent<RectTransform>()->Fill();
  // Picture turns presses off, so the dimming, the panel and the buttons turn them back on. The
  // toast does not, and lets the game be played beneath it.
  Picture(dim, kShareDim)->raycastTarget = true;
  sheetParts_[0] = dim;

  Node* panel = Place(world, root, "folha", {0.5f, 0}, {0, 250}, {1240, 520});
  Picture(panel, kShareSheet, ImageShape::ROUNDED, 40)->raycastTarget = true;
  Picture(Place(world, panel, "alca", {0.5f, 1}, {0, -30}, {120, 12}), kShareGrey, ImageShape::ROUNDED, 6);
  sheetParts_[1] = panel;

  sheetParts_[2] = Place(world, root, "lbTitulo", {0.5f, 0}, {0, 445}, {1140, 70});
  Text(sheetParts_[2].Get(), "Share", 48, kShareInk);

  Node* text = Place(world, root, "lbTexto", {0.5f, 0}, {0, 305}, {1120, 200});
  // Left empty here; Frame fills in the text of each request.
  text_ = Text(text, "", 34, kShareSoft);
  sheetParts_[3] = text;

  auto button = [&world, root](std::string_view name, float x, Color back, Color ink,
                               std::string_view caption) {
    Node* node = Place(world, root, name, {0.5f, 0}, {x, 105}, {520, 110});
    // A radius of 55 is half the height of 110, which makes the ends fully round.
    Picture(node, back, ImageShape::ROUNDED, 55)->raycastTarget = true;
    Text(Place(world, node, "lbBotao", {0.5f, 0.5f}, {0, 0}, {500, 100}), caption, 42, ink);
    return node;
  };
  // The buttons sit at -290 and 290, 580 apart, and are 520 wide, which leaves a gap of 60.
  Node* cancel = button("btCancelar", -290, kShareGrey, kShareInk, "Cancel");
  cancel->AddComponent<Button>()->onClick.Add<&ShareOverlay::CancelClicked>(this);
  sheetParts_[4] = cancel;
  Node* share = button("btPartilhar", 290, kShareBlue, Hex(0xFFFFFFFF), "Copy and share");
  share->AddComponent<Button>()->onClick.Add<&ShareOverlay::ShareClicked>(this);
  sheetParts_[5] = share;

  Node* toast = Place(world, root, "aviso", {0.5f, 0}, {0, 150}, {760, 104});
  Picture(toast, kShareToast, ImageShape::ROUNDED, 52);
  Text(Place(world, toast, "lbAviso", {0.5f, 0.5f}, {0, 0}, {720, 96}), kConfirmation, 40, Hex(0xFFFFFFFF));
  toast->SetActive(false);
  confirmation_ = toast;

  // The overlay outlives scenes along with Sdk, so its nodes must survive a scene load too.
  world.KeepOnLoad(root);
  root_ = root;
  world.EndCreation();
  Log::Line("share: the share sheet's screen is built (PartilhaSimulada)");
}

}  // namespace engine
