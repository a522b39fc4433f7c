#pragma once
// The options screen: sound, vibration and push-notification switches and the language selector,
// over the profile's options record, and the credits text in the selected language.
//
// Every change is in effect at once (volume, language, the device's subscription); the record in
// the profile changes only on Salvar. This layout saves on leaving the screen (back, the back key,
// or opening the credits): a player who pressed back expects their choices kept. Closing the game
// with the screen open keeps the change for that run only.
//
// The component lives on the options panel, so it is created the first time the panel shows; until
// then vibration follows the stored flag. Set-up sets the switches without raising their events.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/common/idiomas.h"

namespace engine {
class Button;
class Label;
class Toggle;
}  // namespace engine

namespace game {

// The options' switches (here and on the accessibility panel) are a track, the toggle's own image,
// with a knob, its child "marca", at the right end when on and at the left end when off.
void PintarChave(engine::Toggle* tg);
// The stored value, not a player's flip: sets the switch without its handler and paints it.
void AjustarChave(engine::Toggle* tg, bool on);

class OpcoesManager final : public engine::Component {
  ENGINE_COMPONENT(OpcoesManager)
 public:
  // fields
  engine::Ref<engine::Toggle> tgAudio;
  engine::Ref<engine::Toggle> tgVibrar;
  engine::Ref<engine::Toggle> tgNotificacoes;
  std::string somCheckbox;  // a clip of the audio library
  engine::Ref<engine::Label> lbIdiomaSelecionado;
  engine::Ref<engine::Label> lbTextoCreditos;
  // text assets, by name
  std::string creditosPT;
  std::string creditosEN;
  std::string creditosES;
  std::string creditosFR;
  std::string creditosGE;
  std::string creditosCN;
  std::string textoCreditos;
  bool audioOn = false;
  bool vibrateOn = false;
  bool notificacoesOn = false;
  Idiomas idioma = Idiomas::INGLES;
  bool socialOn = false;
  // the layout's other controls (each may be absent)
  engine::Ref<engine::Button> btIdiomaAnterior;
  engine::Ref<engine::Button> btIdiomaProximo;
  bool salvarAoSair = true;  // Salvar when the screen hides after a change
  // the accessibility panel, opened over the card (its own component keeps its switches)
  engine::Ref<engine::Button> btAbrirAcessibilidade;
  engine::Ref<engine::Node> panelAcessibilidade;

  static inline bool inicializado = false;
  static inline OpcoesManager* instance = nullptr;

  // hooks
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // class-wide
  static OpcoesManager* GetOpcoes() { return instance; }
  // The live screen's switch; with no screen, the stored flag.
  static bool PodeVibrar();
  static void AtualizaAudio(bool a);

  // operations
  void Setup();
  void AudioToggle();
  void VibrateToggle();
  void NotificacoesToggle();
  void TrocarIdioma(int dir);
  void Salvar();
  void AtualizarTextoTelaCreditos();

  // accessors
  int GetAudioOn() const { return audioOn ? 1 : 0; }
  int GetVibrarOn() const { return vibrateOn ? 1 : 0; }
  int GetNotificacoes() const { return notificacoesOn ? 1 : 0; }
  bool GetSocialOn() const { return socialOn; }
  void SetSocialOn(bool vl);

 private:
  void AoMudarAudio(bool) { AudioToggle(); }
  void AoMudarVibrar(bool) { VibrateToggle(); }
  void AoMudarNotificacoes(bool) { NotificacoesToggle(); }
  void IdiomaAnterior() { TrocarIdioma(-1); }
  void IdiomaProximo() { TrocarIdioma(1); }
  void AbrirAcessibilidade();
  void MostrarIdioma();
  const std::string& AssetCreditos(Idiomas i) const;

  bool alterado_ = false;  // a change since the last save
};

}  // namespace game
