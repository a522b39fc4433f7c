#pragma once
// The player's options: sound, vibration, push notifications, the interface language and whether
// to sign in to the game service at start. A plain record owned by the profile and stored in the
// save record in this field order. The switches are booleans kept as integers (1 or 0 written, any
// value above 0 read as on); a fresh record is all zeros until Defaults() or Setup() fills it.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/common/idiomas.h"

namespace game {

struct Opcoes {
  // fields
  int audio = 0;
  int vibrar = 0;
  int notificacoes = 0;
  int idioma = 0;  // an Idiomas value
  int social = 0;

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

  // ---- JSON, as the save record holds it ----
  // {"audio":1,"vibrar":1,"notificacoes":1,"idioma":0,"social":1}: field order, no whitespace.
  std::string ParaJson() const;
  void AcrescentarJson(std::string& destino) const;
  // Reads an object whose keys may come in any order; unknown keys are ignored and absent ones keep
  // this record's values. Every value must be a 32-bit integer, `idioma` a language. On a fault
  // `erro` names it ("<contexto>.idioma: 9 is outside 0..5") and the record is left unchanged.
  bool LerJson(const nlohmann::json& objeto, std::string_view contexto, std::string& erro);
};

}  // namespace game
