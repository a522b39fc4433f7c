#pragma once
// One leaderboard: the best distance on one level. Built at start-up, not read from data; the
// service ids are settings (ServicoIds).

#include <string>

namespace game {

struct Placar {
  std::string id;  // "P" and the two-digit level id
  std::string idGoogle;
  std::string idGameCenter;  // carried, not used here
  int idNivel = 0;

  const std::string& ObterCodigoNaPlataforma() const { return idGoogle; }
};

}  // namespace game
