/*
 * Covers the game with a full-screen advertisement for as long as the ads object reports one on
 * screen. Frame polls that state, settles the input and audio hold first, builds the node tree on
 * the first show that has a UI system, and hands the polled state to Refresh. Refresh writes into
 * the widgets through the references Build stored, and sets a text again only when its remembered
 * key changes. The close button merely asks the ads object to close; the picture goes away in the
 * Frame whose poll finds nothing showing.
 */
#include "engine/sdk/ad_overlay.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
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

constexpr Color kAdBackground = Hex(0x0F1A2CFF);
constexpr Color kAdGold = Hex(0xFFC845FF);
constexpr Color kAdPaw = Hex(0xFF9F43FF);
constexpr Color kAdGreen = Hex(0x3DBE6AFF);
constexpr Color kAdSoft = Hex(0xA9BBCEFF);
constexpr Color kAdInk = Hex(0x1A1A24FF);
// Each on/off pair differs only in its last byte; Refresh picks one from canClose every frame.
constexpr Color kAdCloseOn = Hex(0xFFFFFF38);
constexpr Color kAdCloseOff = Hex(0xFFFFFF12);
constexpr Color kAdCrossOn = Hex(0xFFFFFFFF);
constexpr Color kAdCrossOff = Hex(0xFFFFFF40);

// The numeric value becomes part of the key in Refresh, so the values must stay distinct and
// non-negative.
enum AdNotice { CLOSE_IN, ENDS_IN, REWARD_IN, REWARD_EARNED, WATCHED };

}  // namespace

void AdOverlay::Frame(World& world) {
  // Looked up once and kept as plain pointers, even when null: a system added after the first
  // frame is not noticed here.
  if (!systemsFound_) {
    systemsFound_ = true;
    input_ = world.GetSystem<Input>();
    audio_ = world.GetSystem<AudioSystem>();
  }
  LocalAds::OnScreen shown;
  const bool showing = ads_.ShownAd(shown);
  // Also the frame it left the screen: the press that closed it must not reach the game.
  Hold(world, showing || wasShowing_);
  // Must follow Hold, which needs last frame's value. With an advertisement showing in frame 10
  // and gone in 11, frame 11 still holds and frame 12 releases.
  wasShowing_ = showing;
  Node* root = root_.Get();
  if (!showing) {
    // Switched off, not destroyed, so the next show reuses the same nodes.
    if (root && root->ActiveSelf()) root->SetActive(false);
    return;
  }
  if (!root) {
    // The hold above has already been applied, and serial_ is untouched, so the set-up below still
    // runs if a UISystem turns up during this show.
    if (!world.GetSystem<UISystem>()) return;
    Build(world);
    root = root_.Get();
  }
  if (!root->ActiveSelf()) root->SetActive(true);
  if (shown.serial != serial_) {
    serial_ = shown.serial;
    // Refresh never produces -1 as a key, so this forces both texts to be written again even if
    // the new show starts on the same numbers as the last.
    shownSeconds_ = -1;
    shownNotice_ = -1;
    if (Label* badge = badge_.Get()) badge->SetText(shown.format == AdFormat::REWARDED ? "REWARDED" : "AD");
    // A text field the game was editing must not take the keys typed over the advertisement.
    if (UISystem* ui = world.GetSystem<UISystem>()) ui->ClearFocus();
  }
  Refresh(shown);
}

void AdOverlay::Hold(World&, bool hold) {
  // Input is asked again on every held frame, while audio is told only when the state flips;
  // audioHeld_ remembers what it was last told.
  if (hold && input_) input_->HoldForThisFrame();
  if (hold != audioHeld_ && audio_) {
    audio_->SetHeld(hold);
    audioHeld_ = hold;
  }
}

void AdOverlay::Refresh(const LocalAds::OnScreen& shown) {
  // For a running 30 s advertisement at 7.5 s, left is 22.5 and played 0.25, so the bar is a
  // quarter full, the ring three quarters, and the countdown reads 23. A zero duration counts as
  // fully played.
  const double left = shown.ended ? 0 : std::fmax(0.0, shown.duration - shown.elapsed);
  const float played = shown.duration > 0 && !shown.ended
                           ? static_cast<float>(Clamp01(static_cast<float>(shown.elapsed / shown.duration)))
                           : 1.0f;
  if (Image* bar = bar_.Get()) bar->SetFillAmount(played);
  // Counting down, the ring empties; at the end it closes full round a tick.
  if (Image* ring = ring_.Get()) ring->SetFillAmount(shown.ended ? 1.0f : 1.0f - played);

  // Seconds still to go, rounded up as countdowns are; the interstitial counts to its close button.
  const bool rewarded = shown.format == AdFormat::REWARDED;
  // The small subtraction absorbs rounding: 5.0000005 s left reads 5, where a bare ceil would give
  // 6.
  const int seconds = static_cast<int>(std::ceil(left - 1e-6));
  AdNotice notice = rewarded ? (shown.ended ? REWARD_EARNED : REWARD_IN)
                             : (shown.ended      ? WATCHED
                                : shown.canClose ? ENDS_IN
                                                 : CLOSE_IN);
  // A rewarded advertisement that ran out without earning must not announce a reward.
  if (rewarded && shown.ended && !shown.earns) notice = WATCHED;
  int noticeSeconds = seconds;
  if (notice == CLOSE_IN) {
    // The button comes before the end: count to it instead.
    const double until = shown.closableAt - shown.elapsed;
    // With closableAt 5 and elapsed 3.2, 1.8 s remain and the notice says 2.
    noticeSeconds = static_cast<int>(std::ceil(std::fmax(0.0, until) - 1e-6));
    // The button is still disabled in this branch, so the notice never promises 0 s.
    if (noticeSeconds < 1) noticeSeconds = 1;
  }
  // Packs notice and seconds into one number, so a change of either rewrites the text: ENDS_IN (1)
  // with 12 s gives 100012. Seconds must stay below 100000 or two notices could share a key.
  const int key = static_cast<int>(notice) * 100000 + noticeSeconds;
  if (key != shownNotice_) {
    shownNotice_ = key;
    char text[96];
    switch (notice) {
      case CLOSE_IN: std::snprintf(text, sizeof text, "You can close this in %d s", noticeSeconds); break;
      case ENDS_IN:
        std::snprintf(text, sizeof text, "Ends in %d s  \xC2\xB7  you may close it now", seconds);
        break;
      case REWARD_IN:
        std::snprintf(text, sizeof text, "Reward in %d s  \xC2\xB7  closing now forfeits it", seconds);
        break;
      case REWARD_EARNED: std::snprintf(text, sizeof text, "Reward earned! Close to collect it"); break;
      case WATCHED: std::snprintf(text, sizeof text, "Thanks for watching"); break;
    }
    if (Label* label = notice_.Get()) label->SetText(text);
  }
  // The end needs a key of its own: seconds can already be 0 just before it, and -1 means nothing
  // written yet.
  const int countdownKey = shown.ended ? -2 : seconds;
  if (countdownKey != shownSeconds_) {
    shownSeconds_ = countdownKey;
    char text[16];
    if (shown.ended)
      std::snprintf(text, sizeof text, "\xE2\x9C\x93");
    else
      std::snprintf(text, sizeof text, "%d", seconds);
    if (Label* label = countdown_.Get()) label->SetText(text);
  }
  if (Button* close = close_.Get()) close->interactable = shown.canClose;
  if (Image* image = closeImage_.Get()) image->color = shown.canClose ? kAdCloseOn : kAdCloseOff;
  if (Label* label = closeLabel_.Get()) label->color = shown.canClose ? kAdCrossOn : kAdCrossOff;
}

// Changes no node and releases no hold; Frame does both once the ads object stops reporting the
// show.
void AdOverlay::CloseClicked() { ads_.CloseShown(); }

// Called by Frame only while root_ is empty. It fills every reference Refresh uses, and leaves
// countdown and notice blank because Refresh writes them in the same frame.
void AdOverlay::Build(World& world) {
  world.BeginCreation();
  Node* root = world.CreateNode(kRootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  root->AddComponent<RectTransform>()->Fill();
  // Opaque and catching every pointer: nothing of the game shows through or takes a press.
  Picture(root, kAdBackground)->raycastTarget = true;

  // The promotion: a paw print in a warm glow, the name, a line and a play button of a picture.
  Picture(Place(world, root, "brilho", {0.5f, 0.5f}, {-470, 10}, {1150, 1150}), Hex(0xFF9F4348),
          ImageShape::RECT, 0, "brilho");
  // Coins tumbling around it.
  struct AdCoin {
    Vec2 at;
    float size;
  };
  const AdCoin coins[] = {
      {{-800, 300}, 78}, {{-170, 330}, 56}, {{-790, -280}, 60}, {{-150, -300}, 88}, {{-470, 390}, 44}};
  for (const AdCoin& c : coins) {
    Node* coin = Place(world, root, "moeda", {0.5f, 0.5f}, c.at, {c.size, c.size});
    Picture(coin, kAdGold, ImageShape::CIRCLE);
    // A child of its coin at 62% of the size, so the 88 coin gets a face of about 54.6 and keeps a
    // rim in proportion.
    Picture(Place(world, coin, "face", {0.5f, 0.5f}, {0, 0}, {c.size * 0.62f, c.size * 0.62f}),
            Hex(0xE0A526FF), ImageShape::CIRCLE);
  }
  Node* paw = Place(world, root, "pata", {0.5f, 0.5f}, {-470, -10}, {520, 520});
  Picture(Place(world, paw, "almofada", {0.5f, 0.5f}, {0, -85}, {270, 230}), kAdPaw, ImageShape::CIRCLE);
  // Offsets from the paw's own node, mirrored about x = 0, so moving the paw carries the toes
  // along.
  const Vec2 toes[] = {{-158, 62}, {-60, 150}, {60, 150}, {158, 62}};
  for (const Vec2& toe : toes)
    Picture(Place(world, paw, "dedo", {0.5f, 0.5f}, toe, {104, 128}), kAdPaw, ImageShape::CIRCLE);
  Text(Place(world, root, "lbMarca", {0.5f, 0.5f}, {330, 215}, {1040, 200}), "PAW BOLT", 176, kAdGold,
       TextAlign::MIDDLE_CENTER, true);
  Text(Place(world, root, "lbSlogan", {0.5f, 0.5f}, {330, 55}, {980, 150}),
       "Outrun the kids, grab the coins and take to the sky!", 54, Hex(0xFFFFFFFF));
  Text(Place(world, root, "lbDetalhes", {0.5f, 0.5f}, {330, -58}, {980, 70}),
       "Dogs, cats and foxes  \xC2\xB7  four neighbourhoods  \xC2\xB7  free to play", 36, kAdSoft);
  Node* play = Place(world, root, "jogar", {0.5f, 0.5f}, {330, -205}, {540, 128});
  // The 64 is half the height of 128, as 30 is for the badge and 8 for the progress track; change
  // the two together.
  Picture(play, kAdGreen, ImageShape::ROUNDED, 64);
  Text(Place(world, play, "lbJogar", {0.5f, 0.5f}, {0, 0}, {500, 110}), "PLAY NOW", 58, Hex(0xFFFFFFFF));

  // The frame of every advertisement: its badge, the countdown ring, the close button, the notice
  // and the progress bar.
  Node* badge = Place(world, root, "selo", {0, 1}, {150, -70}, {200, 60});
  Picture(badge, kAdGold, ImageShape::ROUNDED, 30);
  badge_ = Text(Place(world, badge, "lbSelo", {0.5f, 0.5f}, {0, 0}, {190, 56}), "AD", 30, kAdInk);
  Text(Place(world, root, "lbCasa", {0, 1}, {510, -70}, {480, 60}), "House advertisement", 30, kAdSoft,
       TextAlign::MIDDLE_LEFT);

  // The ring's faint backing: same anchor, offset, size and picture as the gold ring, so it shows
  // where the gold has emptied. Move both together.
  Picture(Place(world, root, "fundoContagem", {1, 1}, {-250, -82}, {112, 112}), Hex(0xFFFFFF24),
          ImageShape::CIRCLE, 0, "anel");
  ring_ = Picture(Place(world, root, "anelContagem", {1, 1}, {-250, -82}, {112, 112}), kAdGold,
                  ImageShape::CIRCLE, 0, "anel");
  ring_.Get()->fillMethod = FillMethod::RADIAL;
  countdown_ =
      Text(Place(world, root, "lbContagem", {1, 1}, {-250, -82}, {112, 112}), "", 46, Hex(0xFFFFFFFF));

  Node* close = Place(world, root, "btFechar", {1, 1}, {-100, -82}, {112, 112});
  closeImage_ = Picture(close, kAdCloseOn, ImageShape::CIRCLE);
  closeImage_.Get()->raycastTarget = true;
  close_ = close->AddComponent<Button>();
  // The button keeps this object's address, so the overlay must outlive the button or at least its
  // clicks.
  close_.Get()->onClick.Add<&AdOverlay::CloseClicked>(this);
  closeLabel_ =
      Text(Place(world, close, "lbFechar", {0.5f, 0.5f}, {0, 4}, {112, 112}), "\xC3\x97", 76, kAdCrossOn);

  notice_ = Text(Place(world, root, "lbAviso", {0.5f, 0}, {0, 118}, {1600, 64}), "", 38, Hex(0xDDE6F0FF));
  Node* track = Place(world, root, "barraProgresso", {0.5f, 0}, {0, 62}, {1700, 16});
  Picture(track, Hex(0xFFFFFF1F), ImageShape::ROUNDED, 8);
  // Stretched over the track by Fill, so the bar follows the track's size and its progress comes
  // from the fill amount alone.
  Node* fill = world.CreateNode("preenchimento", track);
  fill->AddComponent<RectTransform>()->Fill();
  bar_ = Picture(fill, kAdGold, ImageShape::ROUNDED, 8);
  bar_.Get()->fillMethod = FillMethod::HORIZONTAL;

  world.KeepOnLoad(root);
  root_ = root;
  world.EndCreation();
  Log::Line("ads: the house advertisement's screen is built (AnuncioSimulado)");
}

}  // namespace engine
