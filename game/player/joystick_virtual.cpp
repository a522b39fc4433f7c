#include "game/player/joystick_virtual.h"

#include <cmath>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_system.h"
#include "game/common/estado_processo.h"
#include "game/screens/hud.h"

namespace game {

namespace {

// How a rect's centre moves on the screen per unit of its anchoredPosition (the parent's scale),
// measured by nudging it, so any canvas scale and node scale is honoured. False when the node is
// not laid out by a canvas; the caller then takes layer units as screen pixels.
bool MedirNaTela(const engine::UISystem* ui, engine::RectTransform& rt, engine::Vec2& centro,
                 engine::Vec2& escala) {
  if (!ui) return false;
  const engine::Rect antes = ui->ScreenRect(rt.GetNode());
  if (antes.Size().x <= 0 && antes.Size().y <= 0) return false;
  const engine::Vec2 original = rt.anchoredPosition;
  rt.anchoredPosition = original + engine::Vec2(1, 1);
  const engine::Rect depois = ui->ScreenRect(rt.GetNode());
  rt.anchoredPosition = original;
  escala = depois.Center() - antes.Center();
  if (!(std::fabs(escala.x) > 1e-6f) || !(std::fabs(escala.y) > 1e-6f)) return false;
  centro = antes.Center();
  return true;
}

// The stick's layer is in screen pixels whatever canvas it sits under: the base undoes its parent's
// scale, so `raio`, the knob's offset and the stick's own graphics are all measured in pixels and a
// touch's screen position is used as it is.
void CamadaEmPixels(const engine::UISystem* ui, engine::RectTransform& base) {
  engine::Vec2 centro, escala;
  if (!MedirNaTela(ui, base, centro, escala)) return;  // not laid out: its units are pixels already
  engine::Node& node = base.GetNode();
  const engine::Vec3 atual = node.LocalScale();
  node.SetLocalScale(engine::Vec3(1 / escala.x, 1 / escala.y, atual.z));
}

// Puts the rect's centre on a screen point.
void ColocarNaTela(const engine::UISystem* ui, engine::RectTransform& rt, engine::Vec2 ponto) {
  engine::Vec2 centro, escala;
  if (MedirNaTela(ui, rt, centro, escala))
    rt.anchoredPosition += (ponto - centro) / escala;
  else
    rt.anchoredPosition = ponto;
}

}  // namespace

void JoystickVirtual::Awake() {
  inputX = 0;
  inputY = 0;
  instance = this;
}

void JoystickVirtual::OnDisable() {
  // A hidden stick (paused, another scheme, the run over) has no late step to publish its release,
  // so it must not leave the last steering behind for the player controller.
  SoltarJoystick();
  inputX = 0;
  inputY = 0;
}

void JoystickVirtual::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void JoystickVirtual::Update() {
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (!input) return;
  const int n = input->TouchCount();
  if (n > 0) {
    const engine::Screen* screen = GetWorld().GetSystem<engine::Screen>();
    const int metade = (screen ? screen->Width() : engine::Screen().Width()) / 2;
    for (int i = 0; i < n; ++i) {
      const engine::Touch t = input->GetTouch(i);
      // Every beginning touch on the left half re-opens the stick; the last one of a frame wins.
      if (t.position.x < static_cast<float>(metade) && t.phase == engine::TouchPhase::BEGAN) {
        indiceTouch = i;
        MoverJoystick(t.position);
      }
      if (i == indiceTouch && t.phase == engine::TouchPhase::ENDED) SoltarJoystick();
    }
  } else if (moverJostick) {
    SoltarJoystick();
  }
}

void JoystickVirtual::MoverJoystick(engine::Vec2 posicao) {
  HUD::OcultaLabelsControles();
  if (auto* base = GetComponent<engine::RectTransform>()) {
    const engine::UISystem* ui = GetWorld().GetSystem<engine::UISystem>();
    CamadaEmPixels(ui, *base);
    ColocarNaTela(ui, *base, posicao);
  }
  if (cg) cg->alpha = 1;
  moverJostick = true;
}

void JoystickVirtual::SoltarJoystick() {
  indiceTouch = -1;
  if (cg) cg->alpha = 0;
  if (joystick) joystick->anchoredPosition = engine::Vec2(0, 0);
  moverJostick = false;
}

void JoystickVirtual::LateUpdate() {
  engine::RectTransform* knob = joystick.Get();
  if (moverJostick && knob) {
    const engine::Input* input = GetWorld().GetSystem<engine::Input>();
    const int n = input ? input->TouchCount() : 0;
    if (n > 0) {
      const engine::UISystem* ui = GetWorld().GetSystem<engine::UISystem>();
      // The window may have changed size since the stick opened.
      if (auto* base = GetComponent<engine::RectTransform>()) CamadaEmPixels(ui, *base);
      engine::Vec2 centro, escala;
      const bool naTela = MedirNaTela(ui, *knob, centro, escala);
      if (!naTela) {
        // Without a laid-out canvas the layer's units are screen pixels: the base sits at its
        // anchoredPosition and the knob is offset from it.
        const auto* base = GetComponent<engine::RectTransform>();
        centro = (base ? base->anchoredPosition : engine::Vec2(0, 0)) + knob->anchoredPosition;
        escala = engine::Vec2(1, 1);
      }
      // The knob follows whichever finger is nearest to it; a later one only when strictly nearer.
      engine::Vec2 alvo = input->GetTouch(0).position;
      float melhor = glm::length(alvo - centro);
      for (int i = 1; i < n; ++i) {
        const engine::Vec2 p = input->GetTouch(i).position;
        const float d = glm::length(p - centro);
        if (d < melhor) {
          melhor = d;
          alvo = p;
        }
      }
      knob->anchoredPosition += (alvo - centro) / escala;
    }
    engine::Vec2 a = knob->anchoredPosition;
    const float comprimento = glm::length(a);
    if (comprimento > raio && comprimento > 0) a *= raio / comprimento;
    if (travarEixo) {
      if (eixoTravado == EixosJoystick::HORIZONTAL)
        a.x = 0;
      else
        a.y = 0;
    }
    knob->anchoredPosition = a;
  }
  const engine::Vec2 a = knob ? knob->anchoredPosition : engine::Vec2(0, 0);
  inputY = raio != 0 ? a.y / raio : 0;
  inputX = raio != 0 ? a.x / raio : 0;
}

ENGINE_REGISTER_COMPONENT(JoystickVirtual, [](engine::FieldTable<JoystickVirtual>& f) {
  f.Field("joystick", &JoystickVirtual::joystick);
  f.Field("travarEixo", &JoystickVirtual::travarEixo);
  f.Field("eixoTravado", &JoystickVirtual::eixoTravado);
  f.Field("raio", &JoystickVirtual::raio);
  f.Field("cg", &JoystickVirtual::cg);
  f.Field("moverJostick", &JoystickVirtual::moverJostick);
  f.Field("indiceTouch", &JoystickVirtual::indiceTouch);
  f.Static("inputY", &JoystickVirtual::inputY);
  f.Static("inputX", &JoystickVirtual::inputX);
})

namespace {
[[maybe_unused]] const bool reinicioJoystickVirtual = (RegistrarReinicioDoProcesso([] {
                                          JoystickVirtual::inputX = 0;
                                          JoystickVirtual::inputY = 0;
                                          JoystickVirtual::instance = nullptr;
                                        }),
                                        true);
}  // namespace

}  // namespace game
