#include "game/services/aparencia_acessivel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/render/text_utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_system.h"
#include "game/common/estado_processo.h"
#include "game/services/acessibilidade.h"

namespace game {
namespace {

// Dark plates become near-black and opaque; light translucent frames solid. A faint sheen (a
// bar's highlight) and every opaque colour (bars, buttons, icons) keep theirs.
engine::Color CorContrasteAparencia(const engine::Color& c) {
  const float luz = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  if (luz < 0.3f && c.a > 0.05f) return engine::Color{0.02f, 0.03f, 0.06f, std::max(c.a, 0.94f)};
  if (luz > 0.8f && c.a >= 0.2f && c.a < 1) return engine::Color{c.r, c.g, c.b, 1};
  return c;
}

// A line's width in font sizes, by a generous average per character: wide for CJK and capitals,
// narrow for spaces. No font is at hand here, so it only has to err on the wide side.
float LarguraEstimadaAparencia(const std::string& texto) {
  float largura = 0;
  for (size_t pos = 0; pos < texto.size();) {
    const char32_t cp = engine::DecodeUtf8(texto, pos);
    if (cp >= 0x2E80)
      largura += 1.0f;
    else if (cp == U' ')
      largura += 0.3f;
    else if ((cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9') || cp >= 0xC0)
      largura += 0.66f;
    else
      largura += 0.54f;
  }
  return largura;
}

}  // namespace

void AparenciaAcessivel::Awake() {
  vivas.push_back(this);
  if (contraste) {
    if (raizesContraste.empty()) {
      GuardarCores(GetNode());
    } else {
      for (const engine::Ref<engine::Node>& r : raizesContraste)
        if (engine::Node* n = r.Get()) GuardarCores(*n);
    }
  }
  if (escalarTextos) {
    GetNode().GetComponentsInChildren(scratchLabels_, true);
    textos_.reserve(scratchLabels_.size());
    for (engine::Label* lb : scratchLabels_) textos_.push_back({lb, lb->fontSize, lb->fontSize});
  }
}

void AparenciaAcessivel::OnEnable() { Aplicar(); }

void AparenciaAcessivel::OnDestroy() { std::erase(vivas, this); }

void AparenciaAcessivel::GuardarCores(engine::Node& raiz) {
  std::vector<engine::Image*> imagens;
  raiz.GetComponentsInChildren(imagens, true);
  for (engine::Image* img : imagens) cores_.push_back({img, img->color});
}

void AparenciaAcessivel::Aplicar() {
  if (contraste) AplicarContraste(Acessibilidade::AltoContraste());
  if (escalarTextos) AplicarTextos(Acessibilidade::TextoAmpliado());
}

void AparenciaAcessivel::AplicarEmTodas() {
  for (AparenciaAcessivel* a : vivas) a->Aplicar();
}

void AparenciaAcessivel::AplicarContraste(bool on) {
  for (const CorGuardada& c : cores_)
    if (engine::Image* img = c.imagem.Get()) img->color = on ? CorContrasteAparencia(c.original) : c.original;
}

void AparenciaAcessivel::AplicarTextos(bool on) {
  // Labels that joined since: taken at their size now.
  scratchLabels_.clear();
  GetNode().GetComponentsInChildren(scratchLabels_, true);
  if (scratchLabels_.size() != textos_.size()) {
    std::unordered_map<const engine::Label*, bool> conhecidas;
    for (const TextoGuardado& t : textos_)
      if (const engine::Label* lb = t.label.Get()) conhecidas[lb] = true;
    for (engine::Label* lb : scratchLabels_)
      if (!conhecidas.count(lb)) textos_.push_back({lb, lb->fontSize, lb->fontSize});
  }
  const float escala = on && escalaTexto > 0 ? escalaTexto : 1.0f;
  // A line that does not wrap grows only as far as its box allows.
  const engine::UISystem* ui = GetWorld().GetSystem<engine::UISystem>();
  const engine::Canvas* canvas = GetNode().GetComponent<engine::Canvas>();
  const float porUnidade = ui && canvas ? canvas->ScaleFactor(ui->ScreenSize()) : 0.0f;
  for (TextoGuardado& t : textos_) {
    engine::Label* lb = t.label.Get();
    if (!lb) continue;
    if (lb->fontSize != t.aplicado) t.base = lb->fontSize;  // the game set a size of its own
    float e = escala;
    if (e > 1 && !lb->wrap && porUnidade > 0 && t.base > 0) {
      const float caixa = ui->ScreenRect(lb->GetNode()).Size().x / porUnidade;
      const float texto = LarguraEstimadaAparencia(lb->Text()) * static_cast<float>(t.base);
      if (caixa > 0 && texto > 0) e = std::clamp(caixa / texto, 1.0f, escala);
    }
    t.aplicado = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.base) * e)));
    lb->fontSize = t.aplicado;
  }
}

ENGINE_REGISTER_COMPONENT(AparenciaAcessivel, [](engine::FieldTable<AparenciaAcessivel>& f) {
  f.Field("escalarTextos", &AparenciaAcessivel::escalarTextos);
  f.Field("escalaTexto", &AparenciaAcessivel::escalaTexto);
  f.Field("raizesContraste", &AparenciaAcessivel::raizesContraste);
  f.Field("contraste", &AparenciaAcessivel::contraste);
})

namespace {
[[maybe_unused]] const bool reinicioAparenciaAcessivel =
    (RegistrarReinicioDoProcesso([] { AparenciaAcessivel::vivas.clear(); }), true);
}  // namespace

}  // namespace game
