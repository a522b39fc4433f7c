#include "engine/sdk/ad_overlay.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr Color AdHex(uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xff) / 255.0f, static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f};
}

constexpr Color kAdBackground = AdHex(0x0F1A2CFF);
constexpr Color kAdGold = AdHex(0xFFC845FF);
constexpr Color kAdPaw = AdHex(0xFF9F43FF);
constexpr Color kAdGreen = AdHex(0x3DBE6AFF);
constexpr Color kAdSoft = AdHex(0xA9BBCEFF);
constexpr Color kAdInk = AdHex(0x1A1A24FF);
constexpr Color kAdCloseOn = AdHex(0xFFFFFF38);
constexpr Color kAdCloseOff = AdHex(0xFFFFFF12);
constexpr Color kAdCrossOn = AdHex(0xFFFFFFFF);
constexpr Color kAdCrossOff = AdHex(0xFFFFFF40);

// A node placed at `anchor` of its parent (canvas units of the 1920x1080 reference).
Node* AdNode(World& world, Node* parent, std::string_view name, Vec2 anchor, Vec2 position, Vec2 size) {
  Node* node = world.CreateNode(name, parent);
  auto* rect = node->AddComponent<RectTransform>();
  rect->anchorMin = anchor;
  rect->anchorMax = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return node;
}

Image* AdImage(Node* node, Color color, ImageShape shape = ImageShape::RECT, float radius = 0,
               const char* sprite = "") {
  auto* image = node->AddComponent<Image>();
  image->color = color;
  image->shape = shape;
  image->cornerRadius = radius;
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

Label* AdLabel(Node* node, std::string_view text, int size, Color color,
               TextAlign align = TextAlign::MIDDLE_CENTER, bool outline = false) {
  auto* label = node->AddComponent<Label>();
  label->SetText(text);
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  label->outline = outline;
  label->wrap = true;
  return label;
}

enum AdNotice { CLOSE_IN, ENDS_IN, REWARD_IN, REWARD_EARNED, WATCHED };

}  // namespace

void AdOverlay::Frame(World& world) {
  if (!systemsFound_) {
    systemsFound_ = true;
    input_ = world.GetSystem<Input>();
    audio_ = world.GetSystem<AudioSystem>();
  }
  LocalAds::OnScreen shown;
  const bool showing = ads_.ShownAd(shown);
  // Also the frame it left the screen: the press that closed it must not reach the game.
  Hold(world, showing || wasShowing_);
  wasShowing_ = showing;
  Node* root = root_.Get();
  if (!showing) {
    if (root && root->ActiveSelf()) root->SetActive(false);
    return;
  }
  if (!root) {
    if (!world.GetSystem<UISystem>()) return;
    Build(world);
    root = root_.Get();
  }
  if (!root->ActiveSelf()) root->SetActive(true);
  if (shown.serial != serial_) {
    serial_ = shown.serial;
    shownSeconds_ = -1;
    shownNotice_ = -1;
    if (Label* badge = badge_.Get()) badge->SetText(shown.format == AdFormat::REWARDED ? "REWARDED" : "AD");
    // A text field the game was editing must not take the keys typed over the advertisement.
    if (UISystem* ui = world.GetSystem<UISystem>()) ui->ClearFocus();
  }
  Refresh(shown);
}

void AdOverlay::Hold(World&, bool hold) {
  if (hold && input_) input_->HoldForThisFrame();
  if (hold != audioHeld_ && audio_) {
    audio_->SetHeld(hold);
    audioHeld_ = hold;
  }
}

void AdOverlay::Refresh(const LocalAds::OnScreen& shown) {
  const double left = shown.ended ? 0 : std::fmax(0.0, shown.duration - shown.elapsed);
  const float played = shown.duration > 0 && !shown.ended
                           ? static_cast<float>(Clamp01(static_cast<float>(shown.elapsed / shown.duration)))
                           : 1.0f;
  if (Image* bar = bar_.Get()) bar->SetFillAmount(played);
  // Counting down, the ring empties; at the end it closes full round a tick.
  if (Image* ring = ring_.Get()) ring->SetFillAmount(shown.ended ? 1.0f : 1.0f - played);

  // Seconds still to go, rounded up as countdowns are; the interstitial counts to its close button.
  const bool rewarded = shown.format == AdFormat::REWARDED;
  const int seconds = static_cast<int>(std::ceil(left - 1e-6));
  AdNotice notice = rewarded ? (shown.ended ? REWARD_EARNED : REWARD_IN)
                             : (shown.ended      ? WATCHED
                                : shown.canClose ? ENDS_IN
                                                 : CLOSE_IN);
  if (rewarded && shown.ended && !shown.earns) notice = WATCHED;
  int noticeSeconds = seconds;
  if (notice == CLOSE_IN) {
    // The button comes before the end: count to it instead.
    const double until = shown.closableAt - shown.elapsed;
    noticeSeconds = static_cast<int>(std::ceil(std::fmax(0.0, until) - 1e-6));
    if (noticeSeconds < 1) noticeSeconds = 1;
  }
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

void AdOverlay::CloseClicked() { ads_.CloseShown(); }

void AdOverlay::Build(World& world) {
  world.BeginCreation();
  Node* root = world.CreateNode(kRootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortOrder = kSortOrder;
  root->AddComponent<RectTransform>()->Fill();
  // Opaque and catching every pointer: nothing of the game shows through or takes a press.
  AdImage(root, kAdBackground)->raycastTarget = true;

  // The promotion: a paw print in a warm glow, the name, a line and a play button of a picture.
  AdImage(AdNode(world, root, "brilho", {0.5f, 0.5f}, {-470, 10}, {1150, 1150}), AdHex(0xFF9F4348),
          ImageShape::RECT, 0, "brilho");
  // Coins tumbling around it.
  struct AdCoin {
    Vec2 at;
    float size;
  };
  const AdCoin coins[] = {
      {{-800, 300}, 78}, {{-170, 330}, 56}, {{-790, -280}, 60}, {{-150, -300}, 88}, {{-470, 390}, 44}};
  for (const AdCoin& c : coins) {
    Node* coin = AdNode(world, root, "moeda", {0.5f, 0.5f}, c.at, {c.size, c.size});
    AdImage(coin, kAdGold, ImageShape::CIRCLE);
    AdImage(AdNode(world, coin, "face", {0.5f, 0.5f}, {0, 0}, {c.size * 0.62f, c.size * 0.62f}),
            AdHex(0xE0A526FF), ImageShape::CIRCLE);
  }
  Node* paw = AdNode(world, root, "pata", {0.5f, 0.5f}, {-470, -10}, {520, 520});
  AdImage(AdNode(world, paw, "almofada", {0.5f, 0.5f}, {0, -85}, {270, 230}), kAdPaw, ImageShape::CIRCLE);
  const Vec2 toes[] = {{-158, 62}, {-60, 150}, {60, 150}, {158, 62}};
  for (const Vec2& toe : toes)
    AdImage(AdNode(world, paw, "dedo", {0.5f, 0.5f}, toe, {104, 128}), kAdPaw, ImageShape::CIRCLE);
  AdLabel(AdNode(world, root, "lbMarca", {0.5f, 0.5f}, {330, 215}, {1040, 200}), "PAW BOLT", 176, kAdGold,
          TextAlign::MIDDLE_CENTER, true);
  AdLabel(AdNode(world, root, "lbSlogan", {0.5f, 0.5f}, {330, 55}, {980, 150}),
          "Outrun the kids, grab the coins and take to the sky!", 54, AdHex(0xFFFFFFFF));
  AdLabel(AdNode(world, root, "lbDetalhes", {0.5f, 0.5f}, {330, -58}, {980, 70}),
          "Dogs, cats and foxes  \xC2\xB7  four neighbourhoods  \xC2\xB7  free to play", 36, kAdSoft);
  Node* play = AdNode(world, root, "jogar", {0.5f, 0.5f}, {330, -205}, {540, 128});
  AdImage(play, kAdGreen, ImageShape::ROUNDED, 64);
  AdLabel(AdNode(world, play, "lbJogar", {0.5f, 0.5f}, {0, 0}, {500, 110}), "PLAY NOW", 58,
          AdHex(0xFFFFFFFF));

  // The frame of every advertisement: its badge, the countdown ring, the close button, the notice
  // and the progress bar.
  Node* badge = AdNode(world, root, "selo", {0, 1}, {150, -70}, {200, 60});
  AdImage(badge, kAdGold, ImageShape::ROUNDED, 30);
  badge_ = AdLabel(AdNode(world, badge, "lbSelo", {0.5f, 0.5f}, {0, 0}, {190, 56}), "AD", 30, kAdInk);
  AdLabel(AdNode(world, root, "lbCasa", {0, 1}, {510, -70}, {480, 60}), "House advertisement", 30, kAdSoft,
          TextAlign::MIDDLE_LEFT);

  AdImage(AdNode(world, root, "fundoContagem", {1, 1}, {-250, -82}, {112, 112}), AdHex(0xFFFFFF24),
          ImageShape::CIRCLE, 0, "anel");
  ring_ = AdImage(AdNode(world, root, "anelContagem", {1, 1}, {-250, -82}, {112, 112}), kAdGold,
                  ImageShape::CIRCLE, 0, "anel");
  ring_.Get()->fillMethod = FillMethod::RADIAL;
  countdown_ =
      AdLabel(AdNode(world, root, "lbContagem", {1, 1}, {-250, -82}, {112, 112}), "", 46, AdHex(0xFFFFFFFF));

  Node* close = AdNode(world, root, "btFechar", {1, 1}, {-100, -82}, {112, 112});
  closeImage_ = AdImage(close, kAdCloseOn, ImageShape::CIRCLE);
  closeImage_.Get()->raycastTarget = true;
  close_ = close->AddComponent<Button>();
  close_.Get()->onClick.Add<&AdOverlay::CloseClicked>(this);
  closeLabel_ =
      AdLabel(AdNode(world, close, "lbFechar", {0.5f, 0.5f}, {0, 4}, {112, 112}), "\xC3\x97", 76, kAdCrossOn);

  notice_ =
      AdLabel(AdNode(world, root, "lbAviso", {0.5f, 0}, {0, 118}, {1600, 64}), "", 38, AdHex(0xDDE6F0FF));
  Node* track = AdNode(world, root, "barraProgresso", {0.5f, 0}, {0, 62}, {1700, 16});
  AdImage(track, AdHex(0xFFFFFF1F), ImageShape::ROUNDED, 8);
  Node* fill = world.CreateNode("preenchimento", track);
  fill->AddComponent<RectTransform>()->Fill();
  bar_ = AdImage(fill, kAdGold, ImageShape::ROUNDED, 8);
  bar_.Get()->fillMethod = FillMethod::HORIZONTAL;

  world.KeepOnLoad(root);
  root_ = root;
  world.EndCreation();
  Log::Line("ads: the house advertisement's screen is built (AnuncioSimulado)");
}

}  // namespace engine
