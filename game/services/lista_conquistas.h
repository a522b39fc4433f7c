#pragma once
// The achievement list, read from its JSON asset:
//
//   {"conquistas": [{"id": "C01", "idGoogle": "...", "idGameCenter": "...", "valor": 1000, "tipo": 1}]}
//
// Reading is all or nothing: a list with one bad entry is refused with a message naming the entry,
// so a typo never silently drops an achievement.

#include <string>
#include <string_view>
#include <vector>

#include "game/services/conquista.h"

namespace game {

struct ListaConquistas {
  std::vector<Conquista> conquistas;

  // False with `erro` (naming `arquivo` and the entry) when the text is not a valid list; `out` is
  // then left as it was.
  static bool LerJson(std::string_view texto, std::string_view arquivo, ListaConquistas& out,
                      std::string& erro);
  // The first entry with this game id (ordinal), or null.
  const Conquista* Achar(std::string_view id) const;
  // The first entry with this service id, or null.
  const Conquista* AcharPorCodigoNaPlataforma(std::string_view idGoogle) const;
};

}  // namespace game
