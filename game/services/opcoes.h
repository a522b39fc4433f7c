#pragma once
// The player's options: sound, vibration, push notifications, the interface language and whether
// to sign in to the game service at start. A plain record owned by the profile and stored in the
// save record in this field order. The switches are booleans kept as integers (1 or 0 written, any
// value above 0 read as on); a fresh record is all zeros until Defaults() or Setup() fills it, but
// for the keys, which start at their defaults.

#include <string>
#include <string_view>

#include "game/common/idiomas.h"
#include "game/progress/tabela_registro.h"

namespace game {

struct Opcoes {
  // fields
  int audio = 0;
  int vibrar = 0;
  int notificacoes = 0;
  int idioma = 0;  // an Idiomas value
  int social = 0;
  // accessibility: all off in a fresh record and in a save from before they existed
  int movimentoReduzido = 0;  // cuts instead of camera flights, no camera sway
  int altoContraste = 0;      // the HUD's plates opaque, its frames solid
  int textoAmpliado = 0;      // every label of the canvas larger
  // the run's keys, by key name (TeclasJogo reads them); a record without them has the defaults
  std::string teclaEsquerda = "Left";
  std::string teclaDireita = "Right";
  std::string teclaPular = "Space";
  std::string teclaPausar = "Escape";

  // operations
  // Everything on; the language Portuguese on a Portuguese device and English on any other. The
  // system language comes from the current world's Platform device (the environment without one).
  void Defaults();
  // The same for a given system language, a lower-case code such as "pt" or "de".
  void Defaults(std::string_view idiomaSistema);
  // Replaces every field and switches the interface to `idm` (also when it is already active).
  void Setup(bool a, bool v, bool n, Idiomas idm, bool s);
  void SetSocial(bool vl) { social = vl ? 1 : 0; }

  // queries
  bool SocialOn() const { return social > 0; }
  bool MovimentoReduzidoOn() const { return movimentoReduzido > 0; }
  bool AltoContrasteOn() const { return altoContraste > 0; }
  bool TextoAmpliadoOn() const { return textoAmpliado > 0; }
};

// Every value means something, so all are kept as stored: a switch is on above 0 and off at or
// below it, and a language beyond the table shows English while the stored value stays.
template <>
struct TabelaRegistro<Opcoes> {
  static constexpr auto campos = std::tuple{
      Campo("audio", &Opcoes::audio), Campo("vibrar", &Opcoes::vibrar),
      Campo("notificacoes", &Opcoes::notificacoes), Campo("idioma", &Opcoes::idioma),
      Campo("social", &Opcoes::social), Campo("movimentoReduzido", &Opcoes::movimentoReduzido),
      Campo("altoContraste", &Opcoes::altoContraste), Campo("textoAmpliado", &Opcoes::textoAmpliado),
      // the run's keys
      Campo("teclaEsquerda", &Opcoes::teclaEsquerda), Campo("teclaDireita", &Opcoes::teclaDireita),
      Campo("teclaPular", &Opcoes::teclaPular), Campo("teclaPausar", &Opcoes::teclaPausar)};
};

}  // namespace game
