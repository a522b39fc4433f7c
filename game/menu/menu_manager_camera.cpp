// MenuManager: the intro fade and the menu camera's flights to the animal and back.
//
// Each flight moves the camera a share of the remaining way every frame, a share that grows as it
// goes (frame time times v, v gaining ten per second), so it eases out and always lands: once the
// share reaches 1 the camera is on its target. The panel at the far end shows only once the camera
// is there, so the two flights never overlap.

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/menu/menu_manager.h"
#include "game/services/acessibilidade.h"

namespace game {
namespace {

constexpr float kChegadaCamera = 0.0001f;  // a distance, not a squared one

// One frame of a flight: the share t of the way to the target, position and rotation alike.
void AproximarCamera(engine::Node& camera, const engine::Vec3& posAlvo, const engine::Quat& rotAlvo,
                     float t) {
  camera.SetPosition(glm::mix(camera.Position(), posAlvo, t));
  camera.SetRotation(glm::slerp(camera.Rotation(), rotAlvo, t));
}

// Moves a UI node under another parent so that it stays where it shows on screen: the pivot's
// screen point before, then the anchored position that puts it back there. A probe step of one unit
// gives the pixels per unit of the new parent's space, whatever its anchors and scale.
void MudarPaiMantendoLugar(engine::Node& no, engine::Node& novoPai, engine::World& world) {
  engine::RectTransform* rt = no.GetComponent<engine::RectTransform>();
  const engine::UISystem* ui = world.GetSystem<engine::UISystem>();
  if (!rt || !ui) {
    no.SetParent(&novoPai, false);
    return;
  }
  const engine::Vec2 antes = ui->ScreenRect(no).Center();
  no.SetParent(&novoPai, false);
  const engine::Vec2 depois = ui->ScreenRect(no).Center();
  rt->anchoredPosition += engine::Vec2(1, 1);
  const engine::Vec2 porUnidade = ui->ScreenRect(no).Center() - depois;
  rt->anchoredPosition -= engine::Vec2(1, 1);
  if (porUnidade.x > 0 && porUnidade.y > 0) rt->anchoredPosition += (antes - depois) / porUnidade;
}

}  // namespace

void MenuManager::GuardarPoseCameraMenu() {
  if (const engine::Camera* camera = cameraMenu.Get()) {
    posCameraMenuOriginal = camera->GetNode().Position();
    rotCameraMenuOriginal = camera->GetNode().Rotation();
  }
}

void MenuManager::MostrarAbertura() {
  if (engine::Image* fade = fadeEntrada.Get()) {
    fade->color = engine::Color{0, 0, 0, 1};
    fade->GetNode().SetActive(true);
  }
  if (engine::Image* img = logo.Get()) img->GetNode().SetActive(true);
}

void MenuManager::PularAbertura() {
  introEmCurso_ = false;
  if (engine::Image* fade = fadeEntrada.Get()) fade->GetNode().SetActive(false);
  engine::Image* img = logo.Get();
  if (!img) return;
  engine::Node& no = img->GetNode();
  if (engine::RectTransform* rt = no.GetComponent<engine::RectTransform>())
    rt->anchoredPosition.y = yDestinoLogo;
  no.SetLocalScale({escalaDestinoLogo, escalaDestinoLogo, no.LocalScale().z});
  if (engine::Node* painel = panelMenuPrincipal.Get(); painel && no.Parent() != painel)
    MudarPaiMantendoLugar(no, *painel, GetWorld());
}

engine::Routine MenuManager::FadeInAbertura() {
  introEmCurso_ = true;
  float alfa = 0;
  engine::Vec2 posInicio{0, 0};
  engine::Vec2 escalaInicio{1, 1};
  if (const engine::Image* img = logo.Get()) {
    const engine::Node& no = img->GetNode();
    if (const auto* rt = no.GetComponent<engine::RectTransform>()) posInicio = rt->anchoredPosition;
    escalaInicio = {no.LocalScale().x, no.LocalScale().y};
  }
  float velocidade = velocidadeFadeIn;
  if (!(velocidade > 0)) {
    engine::Log::Line(
        engine::Concat("abertura: velocidadeFadeIn ", velocidadeFadeIn, " nao avanca, usando 1"));
    velocidade = 1;
  }

  // Reduced motion: the menu as it ends, at once.
  if (Acessibilidade::MovimentoReduzido()) {
    PularAbertura();
    co_return;
  }

  co_await engine::WaitSeconds{delayFadeIn};

  while (alfa < 1) {
    if (engine::Image* img = logo.Get()) {
      engine::Node& no = img->GetNode();
      if (auto* rt = no.GetComponent<engine::RectTransform>())
        rt->anchoredPosition.y = engine::Lerp(posInicio.y, yDestinoLogo, alfa);
      no.SetLocalScale({engine::Lerp(escalaInicio.x, escalaDestinoLogo, alfa),
                        engine::Lerp(escalaInicio.y, escalaDestinoLogo, alfa), no.LocalScale().z});
    }
    if (engine::Image* fade = fadeEntrada.Get()) fade->color = engine::Color{0, 0, 0, 1 - alfa};
    alfa += GetWorld().Time().DeltaTime() * velocidade;
    co_await engine::EndOfFrame{};
  }

  // No snap to the exact target: the logo stays where the last step put it.
  if (engine::Image* fade = fadeEntrada.Get()) fade->GetNode().SetActive(false);
  if (engine::Image* img = logo.Get())
    if (engine::Node* painel = panelMenuPrincipal.Get())
      MudarPaiMantendoLugar(img->GetNode(), *painel, GetWorld());
  introEmCurso_ = false;
}

engine::Routine MenuManager::MoverCameraParaPersonagem() {
  cameraEmVoo_ = true;
  engine::Camera* menu = cameraMenu.Get();
  engine::Camera* selecao = cameraSelecaoPersonagem.Get();
  if (menu && selecao && Acessibilidade::MovimentoReduzido()) {
    AproximarCamera(menu->GetNode(), selecao->GetNode().Position(), selecao->GetNode().Rotation(), 1);
  } else if (menu && selecao) {
    float v = 1;
    while (glm::distance(menu->GetNode().Position(), selecao->GetNode().Position()) > kChegadaCamera) {
      const float dt = GetWorld().Time().DeltaTime();
      const engine::Node& alvo = selecao->GetNode();
      AproximarCamera(menu->GetNode(), alvo.Position(), alvo.Rotation(), engine::Clamp01(dt * v));
      v += dt * 10;
      co_await engine::NextFrame{};
      menu = cameraMenu.Get();
      selecao = cameraSelecaoPersonagem.Get();
      if (!menu || !selecao) break;
    }
  }
  if (menu) menu->SetEnabled(false);
  if (selecao) selecao->SetEnabled(true);
  co_await engine::NextFrame{};

  // The sway is motion for its own sake: reduced motion keeps the camera still.
  if (engine::ClipPlayer* anim = animCameraSelecPersonagem.Get();
      anim && !Acessibilidade::MovimentoReduzido())
    anim->Play(clipCameraSelecPersonagem);
  co_await engine::NextFrame{};

  cameraEmVoo_ = false;
  TerminarVooParaPersonagem();
}

engine::Routine MenuManager::VoltarCameraParaMenu() {
  cameraEmVoo_ = true;
  if (engine::ClipPlayer* anim = animCameraSelecPersonagem.Get()) anim->Stop();
  engine::Camera* menu = cameraMenu.Get();
  engine::Camera* selecao = cameraSelecaoPersonagem.Get();
  // The flight starts from the view on screen, wherever the sway left the selection camera.
  if (menu && selecao) {
    menu->GetNode().SetRotation(selecao->GetNode().Rotation());
    menu->GetNode().SetPosition(selecao->GetNode().Position());
  }
  if (menu) menu->SetEnabled(true);
  if (selecao) selecao->SetEnabled(false);

  if (menu && Acessibilidade::MovimentoReduzido())
    AproximarCamera(menu->GetNode(), posCameraMenuOriginal, rotCameraMenuOriginal, 1);
  float v = 1;
  while (menu && glm::distance(menu->GetNode().Position(), posCameraMenuOriginal) > kChegadaCamera) {
    const float dt = GetWorld().Time().DeltaTime();
    AproximarCamera(menu->GetNode(), posCameraMenuOriginal, rotCameraMenuOriginal, engine::Clamp01(dt * v));
    v += dt * 10;
    co_await engine::NextFrame{};
    menu = cameraMenu.Get();
  }

  // The sway leaves the pivot turned; the next flight there must find the camera at rest.
  if (engine::ClipPlayer* anim = animCameraSelecPersonagem.Get())
    anim->GetNode().SetRotation(engine::Quat(1, 0, 0, 0));
  co_await engine::NextFrame{};

  cameraEmVoo_ = false;
  if (engine::Node* painel = panelMenuPrincipal.Get()) painel->SetActive(true);
}

}  // namespace game
