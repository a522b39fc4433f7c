#pragma once
// The stored record: the whole profile as one JSON object under the preference key "saveNew",
// fields in their stored order. Built fresh by every save; read once, when the profile is created.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/common/codigo_animais.h"
#include "game/progress/animais_collection.h"
#include "game/progress/cenarios_collection.h"
#include "game/progress/coletaveis_collection.h"
#include "game/progress/tabela_registro.h"
#include "game/services/opcoes.h"

namespace game {

struct SaveGame {
  std::optional<Opcoes> opcoes;  // absent in a record written without options: repaired at load
  int32_t moedas = 0;
  CenariosCollection cenariosCollection;
  AnimaisCollection animaisCollection;
  ColetaveisCollection coletaveisCollection;
  CodigoAnimais animalSelecionado = CodigoAnimais::INDEFINIDO;
  std::vector<std::string> conquistasDesbloqueadasIDs;
  int32_t idUltimoCenarioJogado = 0;
  int32_t distanciaVoando = 0;
  int32_t pimentasColetadas = 0;
  int32_t potesColetados = 0;
  int32_t capasColetadas = 0;
  int32_t moedasColetadas = 0;
};

template <>
struct TabelaRegistro<SaveGame> {
  static constexpr auto campos =
      std::tuple{Campo("opcoes", &SaveGame::opcoes),
                 Campo("moedas", &SaveGame::moedas, kNaoNegativo),
                 Campo("cenariosCollection", &SaveGame::cenariosCollection),
                 Campo("animaisCollection", &SaveGame::animaisCollection),
                 Campo("coletaveisCollection", &SaveGame::coletaveisCollection),
                 Campo("animalSelecionado",
                       &SaveGame::animalSelecionado),  // an unknown code is kept: no model matches it
                 Campo("conquistasDesbloqueadasIDs", &SaveGame::conquistasDesbloqueadasIDs),
                 Campo("idUltimoCenarioJogado",
                       &SaveGame::idUltimoCenarioJogado),  // unknown ids fall back to the first level
                 Campo("distanciaVoando", &SaveGame::distanciaVoando, kNaoNegativo),
                 Campo("pimentasColetadas", &SaveGame::pimentasColetadas, kNaoNegativo),
                 Campo("potesColetados", &SaveGame::potesColetados, kNaoNegativo),
                 Campo("capasColetadas", &SaveGame::capasColetadas, kNaoNegativo),
                 Campo("moedasColetadas", &SaveGame::moedasColetadas, kNaoNegativo)};
};

}  // namespace game
