#include "game/services/opcoes.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/localization/textos.h"
#include "game/player/teclas_jogo.h"

namespace game {
namespace {

// "pt", and also a region-qualified "pt-br" or "pt_BR" from a forced language.
bool EhPortugues(std::string_view idioma) {
  if (idioma.size() < 2 || (idioma[0] != 'p' && idioma[0] != 'P') || (idioma[1] != 't' && idioma[1] != 'T'))
    return false;
  return idioma.size() == 2 || std::string_view("-_.@").find(idioma[2]) != std::string_view::npos;
}

}  // namespace

void Opcoes::Defaults() {
  engine::World* world = engine::World::Current();
  const engine::Platform* platform = world ? world->GetSystem<engine::Platform>() : nullptr;
  Defaults(platform ? platform->device.SystemLanguage() : engine::Device::LanguageFromEnvironment());
}

void Opcoes::Defaults(std::string_view idiomaSistema) {
  audio = 1;
  vibrar = 1;
  notificacoes = 1;
  engine::Log::Line(engine::Concat("idioma do sistema: ", idiomaSistema));
  // Only Portuguese is recognised here; the other languages are reached from the options screen.
  idioma = static_cast<int>(EhPortugues(idiomaSistema) ? Idiomas::PORTUGUES : Idiomas::INGLES);
  social = 1;
  TeclasJogo::RestaurarPadroes(*this);
}

void Opcoes::Setup(bool a, bool v, bool n, Idiomas idm, bool s) {
  audio = a ? 1 : 0;
  vibrar = v ? 1 : 0;
  notificacoes = n ? 1 : 0;
  idioma = static_cast<int>(idm);
  Textos::TrocarIdioma(idm);
  social = s ? 1 : 0;
}

}  // namespace game
