#pragma once
// The interface texts. One table is active at a time, in the selected language; a switch builds a
// fresh table of that language, makes it active and rewrites every label that is showing. Labels
// that are hidden at the time rewrite themselves when they are shown (UITextsHelper::OnEnable).
//
// Lookups never fail: a key, animal code or level beyond its table, or an entry no language
// filled, reads "n/a". Until the first switch there is no table; the first request for one builds
// the English table.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "game/common/codigo_animais.h"
#include "game/common/idiomas.h"
#include "game/common/nome_cenarios.h"
#include "game/localization/chave_textos.h"

namespace game {

class Textos {
 public:
  static constexpr size_t kTotalTextos = static_cast<size_t>(ChaveTextos::_ultimaChave);
  static constexpr size_t kTotalRacas = static_cast<size_t>(CodigoAnimais::_ultimaChave);
  static constexpr size_t kTotalCenarios = static_cast<size_t>(NomeCenarios::_ultimaChave);

  // fields
  std::array<std::string, kTotalTextos> textos;           // by ChaveTextos
  std::array<std::string, kTotalRacas> nomesRacas;        // by CodigoAnimais; unnamed codes stay empty
  std::array<std::string, kTotalCenarios> nomesCenarios;  // by NomeCenarios; SEM_NOME stays empty
  std::string fraseTwitter;                               // with "[distancia]" and "[loja]"

  // class-wide
  static inline std::unique_ptr<Textos> instance;  // the active table; empty until the first switch
  static inline Idiomas idiomaSelecionado = Idiomas::INGLES;

  virtual ~Textos() = default;

  // Fills the tables. This base one gives every text "n/a"; each language overrides it.
  virtual void PreencherTextos();
  // The brag text for a run of `vl` metres.
  virtual std::string GetTextoTwitter(int vl) const;

  // queries; the references stay valid until the next language switch
  const std::string& ObterTexto(ChaveTextos chave) const;
  const std::string& ObterNomesRacas(CodigoAnimais chave) const;
  const std::string& ObterNomesCenario(NomeCenarios chave) const;

  // class-wide operations
  // The active table, building the English one (and selecting English) when there is none.
  static Textos& GetInstance();
  // Selects the language (the raw value is kept, even one outside the languages), builds its
  // table (English for any value that is not a language), makes it active and refreshes the labels.
  // A new table is built at every call, also for the language already active.
  static void TrocarIdioma(Idiomas idioma);
  static Idiomas GetIdiomaSeleiconado() { return idiomaSelecionado; }
  // The selected language's own name ("Português"); "" when the selection is not a language.
  static const std::string& GetTextoIdiomaLocal();
  // Rewrites every UITextsHelper on an active node of the current world.
  static void AtualizarUITexts();

  static const std::string& NaoDisponivel();  // "n/a"

 protected:
  void PreencherChaves(std::initializer_list<std::pair<ChaveTextos, const char*>> entradas);
  void PreencherRacas(std::initializer_list<std::pair<CodigoAnimais, const char*>> entradas);
  void PreencherCenarios(std::initializer_list<std::pair<NomeCenarios, const char*>> entradas);
};

}  // namespace game
