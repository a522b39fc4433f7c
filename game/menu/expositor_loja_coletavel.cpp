/*
 * Runs one shop offer that trades coins for an animal's collectible. AtualizarLabels chooses the
 * species, refreshes the labels and picture, and locks or frees the button; a click then leads to
 * Comprar, which checks the offer again, changes the profile, shows the delivery popup and saves.
 * AtualizarLabels has to run first, because it sets the species that Comprar sells. The values
 * last written are remembered so that repeated refreshes skip unchanged labels.
 */
#include "game/menu/expositor_loja_coletavel.h"

#include <string>
#include <string_view>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/localization/caixa_alta.h"
#include "game/localization/textos.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/audio_helper.h"

namespace game {
namespace {

const std::string& NomeColetavelExpositor(TipoAnimal t) {
  // The function returns a reference, so the empty result must be static to outlive the call.
  static const std::string vazio;
  switch (t) {
    case TipoAnimal::CAO: return Textos::GetInstance().ObterTexto(ChaveTextos::OSSOS);
    case TipoAnimal::GATO: return Textos::GetInstance().ObterTexto(ChaveTextos::NOVELOS);
    case TipoAnimal::RAPOSA: return Textos::GetInstance().ObterTexto(ChaveTextos::UVAS);
    default: return vazio;
  }
}

// The coins the offers are shown against: the player status's figure, the profile's without one.
int MoedasMostradasExpositor() {
  // Without a status or a profile the figure is 0, which locks any offer that costs more than
  // nothing.
  if (const PlayerStatus* ps = PlayerStatus::GetInstance()) return ps->ObterMoedas();
  const PlayerInfo* perfil = PlayerInfo::GetInstance();
  return perfil ? perfil->ObterMoedas() : 0;
}

// A locked buy button is drawn grey and faded, so an offer out of reach reads as such.
void PintarBotaoExpositor(engine::Node& n, bool cinza) {
  // A node without an image is passed over, but its children are still visited.
  if (engine::Image* im = n.GetComponent<engine::Image>()) im->grey = cinza;
  for (engine::Node* filho : n.Children()) PintarBotaoExpositor(*filho, cinza);
}

constexpr float kAlfaBotaoBloqueado = 0.55f;

}  // namespace

void ExpositorLojaColetavel::Awake() {
  if (engine::Button* b = btComprar.Get()) b->onClick.Add<&ExpositorLojaColetavel::Comprar>(this);
}

void ExpositorLojaColetavel::AtualizarLabels(TipoAnimal t, engine::Node* img) {
  tipo = t;
  const std::string& nome = NomeColetavelExpositor(t);
  // Comparing the name as well catches a language switch, when species and quantity stay the same
  // but the word changes.
  if (!labelsEscritos_ || tipoEscrito_ != t || qtdEscrita_ != quantidade || nomeEscrito_ != nome) {
    std::string texto = std::to_string(quantidade);
    texto += ' ';
    AcrescentarCaixaBaixa(nome, texto);
    if (engine::Label* lb = lbQtd.Get()) lb->SetText(texto);
    tipoEscrito_ = t;
    qtdEscrita_ = quantidade;
    nomeEscrito_ = nome;
  }
  if (!labelsEscritos_ || custoEscrito_ != custo) {
    if (engine::Label* lb = lbCusto.Get()) lb->SetText("x" + std::to_string(custo));
    custoEscrito_ = custo;
  }
  // Set only after both label blocks, so that the first call writes the quantity and the cost
  // whatever the remembered values hold.
  labelsEscritos_ = true;
  // The old picture is hidden before the new one shows, and a null picture hides the whole slot.
  if (imgMostrada_.Get() != img) {
    if (engine::Node* antiga = imgMostrada_.Get()) antiga->SetActive(false);
    if (img) img->SetActive(true);
    imgMostrada_ = img;
    if (engine::Node* slot = imgProduto.Get()) slot->SetActive(img != nullptr);
  }
  // Checked on each call, since coins can change while the labels do not: 250 coins against a cost
  // of 300 locks the button.
  LiberarBotao(MoedasMostradasExpositor() >= custo);
}

void ExpositorLojaColetavel::LiberarBotao(bool liberado) {
  engine::Button* b = btComprar.Get();
  if (!b) return;
  b->interactable = liberado;
  // Only the walk through the child nodes is skipped when the state is unchanged; interactable has
  // already been set above.
  if (botaoPintado_ == static_cast<int>(liberado)) return;
  botaoPintado_ = static_cast<int>(liberado);
  PintarBotaoExpositor(b->GetNode(), !liberado);
  if (engine::CanvasGroup* g = b->GetComponent<engine::CanvasGroup>())
    g->alpha = liberado ? 1.0f : kAlfaBotaoBloqueado;
}

void ExpositorLojaColetavel::Comprar() {
  PlayerInfo* perfil = PlayerInfo::GetInstance();
  if (!perfil) return;
  // A negative cost would add coins when it is subtracted below. A cost of 0 passes as a free
  // offer.
  if (tipo == TipoAnimal::INDEFINIDO || quantidade <= 0 || custo < 0) {
    engine::Log::Line(engine::Concat("Oferta invalida: ", quantidade, " por ", custo, " moedas, especie ",
                                     static_cast<int>(tipo)));
    return;
  }
  // The button may still be enabled from the last refresh after an earlier purchase this frame.
  if (perfil->ObterMoedas() < custo) {
    engine::Log::Line("Moedas insuficientes...");
    LiberarBotao(false);
    return;
  }
  engine::Log::Line("Comprando coletavel");
  engine::Log::Line(engine::Concat(perfil->ObterQtdColetavel(tipo)));
  // Both changes are made before Salvar, so the saved profile holds the goods together with the
  // payment.
  perfil->AddQtdAoColetavel(tipo, quantidade, false);
  perfil->AddMoedas(-custo, false);
  // Has to come before the last line, which reads the coin figure from PlayerStatus first.
  if (PlayerStatus* ps = PlayerStatus::GetInstance()) ps->Atualizar();
  engine::Log::Line(engine::Concat("Pos compra: ", perfil->ObterQtdColetavel(tipo)));
  if (PopupEntregaItem* popup = PopupEntregaItem::GetInstance()) popup->Mostrar(tipo, quantidade);
  SaveGameManager::Salvar(perfil);
  if (AudioHelper* audio = AudioHelper::GetInstance()) {
    // Only cats and dogs have a sound here; a fox purchase is silent.
    if (tipo == TipoAnimal::GATO) AudioHelper::TocarSom2D(audio->noveloDeLa);
    if (tipo == TipoAnimal::CAO) AudioHelper::TocarSom2D(audio->osso);
  }
  LiberarBotao(MoedasMostradasExpositor() >= custo);
}

// The species is not registered as a field, because AtualizarLabels supplies it.
ENGINE_REGISTER_COMPONENT(ExpositorLojaColetavel, [](engine::FieldTable<ExpositorLojaColetavel>& f) {
  f.Field("quantidade", &ExpositorLojaColetavel::quantidade);
  f.Field("custo", &ExpositorLojaColetavel::custo);
  f.Field("imgProduto", &ExpositorLojaColetavel::imgProduto);
  f.Field("lbQtd", &ExpositorLojaColetavel::lbQtd);
  f.Field("lbCusto", &ExpositorLojaColetavel::lbCusto);
  f.Field("btComprar", &ExpositorLojaColetavel::btComprar);
})

}  // namespace game
