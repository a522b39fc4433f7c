#pragma once
// What an achievement measures. Stored in the achievement list as its integer value, so the values
// never change.

#include <string_view>

namespace game {

enum class TipoConquista : int {
  INDEFINIDO = 0,         // total distance of a species without its own kind (bear, none)
  DISTANCIA_CORRIDA = 1,  // this run's distance
  DISTANCIA_TOTAL = 2,    // all owned animals together
  DISTANCIA_VOANDO = 3,   // metres flown, lifetime
  BAIRRO = 4,             // total distance in level 1
  CAPA_HEROI = 5,         // capes picked up
  PIMENTA = 6,            // peppers picked up
  AGUA = 7,               // water pots picked up
  CAO = 8,                // total distance of the owned dogs
  GATO = 9,
  RAPOSA = 10,
  URSO = 11,   // never unlocked by the check
  OSSOS = 12,  // bones collected
  NOVELOS = 13,
  CLT_URSO = 14,  // never unlocked by the check
  UVAS = 15,
  MOEDAS = 16,  // coins picked up, lifetime
  PARQUE = 17,  // total distance in level 2
  HALLOWEEN = 18,
  NATAL = 19,
  TOCAR_PERSONAGEM = 20,  // only the tap trigger unlocks it
};

inline constexpr int kUltimoTipoConquista = 20;

inline constexpr std::string_view kNomesTipoConquista[] = {"INDEFINIDO",
                                                           "DISTANCIA_CORRIDA",
                                                           "DISTANCIA_TOTAL",
                                                           "DISTANCIA_VOANDO",
                                                           "BAIRRO",
                                                           "CAPA_HEROI",
                                                           "PIMENTA",
                                                           "AGUA",
                                                           "CAO",
                                                           "GATO",
                                                           "RAPOSA",
                                                           "URSO",
                                                           "OSSOS",
                                                           "NOVELOS",
                                                           "CLT_URSO",
                                                           "UVAS",
                                                           "MOEDAS",
                                                           "PARQUE",
                                                           "HALLOWEEN",
                                                           "NATAL",
                                                           "TOCAR_PERSONAGEM"};

// The enumerator's name; "n/a" for a value outside the list.
inline std::string_view NomeTipoConquista(TipoConquista t) {
  const int i = static_cast<int>(t);
  return i >= 0 && i <= kUltimoTipoConquista ? kNomesTipoConquista[i] : std::string_view("n/a");
}

}  // namespace game
