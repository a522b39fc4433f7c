#pragma once
// The player profile: the one in-memory owner of everything that outlives a run (coins, owned
// animals, level records, collectible stocks, achievements, options, lifetime counters).
//
// Process-wide: created by the first GetInstance(), which reads the stored record once (or sets up
// a new player), and kept across scene reloads; storage is never read again. The profile never
// saves by itself: whoever changes something worth keeping calls SaveGameManager::Salvar.
//
// Sums are done in 64 bits and clamped to the 32-bit range the record stores, so a huge grant can
// saturate a counter but never wrap it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/codigo_animais.h"
#include "game/common/tipo_animal.h"
#include "game/progress/animal_info_save.h"
#include "game/progress/cenario_info_save.h"
#include "game/progress/coletaveis_info_save.h"
#include "game/services/opcoes.h"

namespace engine {
class PrefsStore;
}

namespace game {

class Animal;
struct SaveGame;

class PlayerInfo {
 public:
  // The singleton; empty until the first GetInstance.
  static inline std::unique_ptr<PlayerInfo> instance;

  // The profile, created on the first call from the preference store of the current world's
  // Platform ("saveNew"), or as a new player when there is no stored record (or no store at all).
  static PlayerInfo* GetInstance();

  // A new player: AN001 (dog) owned and saved as the selection, level 1 unlocked, default options.
  // Logs as the first start does; touches neither the store nor the language.
  static std::unique_ptr<PlayerInfo> NovoJogador();
  // What creation does with a store: deletes "save", loads "saveNew" (or starts a new player,
  // keeping an unreadable text aside; a record with values brought into range is loaded, and its
  // text as it was kept aside the same way), applies the volume and the language.
  static std::unique_ptr<PlayerInfo> Carregar(engine::PrefsStore* prefs);

  // ---- coins and options ----
  void AddMoedas(int qtd, bool coletadas);
  int ObterMoedas() const { return moedas; }
  int ObterMoedasColetadas() const { return moedasColetadas; }
  Opcoes& GetOpcoes() { return opcoes; }
  const Opcoes& GetOpcoes() const { return opcoes; }
  void SetOpcoes(const Opcoes& o) { opcoes = o; }

  // ---- achievements ----
  void AddConquista(std::string_view id);
  bool TemConquista(std::string_view id) const;
  std::vector<std::string>& GetListaConquistasDesbloqueadasIDs() { return conquistasDesbloqueadasIDs; }
  const std::vector<std::string>& GetListaConquistasDesbloqueadasIDs() const {
    return conquistasDesbloqueadasIDs;
  }

  // ---- levels ----
  std::vector<CenarioInfoSave>& ObterCenarios() { return cenariosCollection; }
  const std::vector<CenarioInfoSave>& ObterCenarios() const { return cenariosCollection; }
  bool TemNivel(int id) const;
  int ObterDistanciaMaximaDoNivel(int id) const;
  int ObterEstrelasDoNivel(int id) const;
  int ObterDistanciaTotalDoNivel(int id) const;
  // Records a run (or, with 0 and 0, unlocks a level). True only for a new best distance.
  bool AtualizarInfoCenario(int id, int distancia, int estrelas);
  // Raises every level's stars to what its best distance earns now; never lowers them.
  void SincronizaInfosCenarios();
  // The last level played; a stored 0 becomes 1 (and stays 1).
  int GetIDUltimoCenarioJogado();

  // ---- animals ----
  std::vector<AnimalInfoSave>& ObterAnimais() { return animaisCollection; }
  const std::vector<AnimalInfoSave>& ObterAnimais() const { return animaisCollection; }
  bool TemAnimal(CodigoAnimais idAnimal) const;
  bool TemEspecie(TipoAnimal t) const;
  void AdicionarAnimal(const Animal& a);
  void AdicionarAnimal(CodigoAnimais codigo, TipoAnimal tipo);
  // Stored exactly as given; nothing when the animal is not owned.
  void SetNomeAnimal(CodigoAnimais cod, std::string_view nome);
  // The name, or "" when it has none or it is shorter than 2 characters.
  std::string ObterNomeDoAnimal(CodigoAnimais cod) const;
  CodigoAnimais ObterCodigoAnimalSalvo() const { return codigoAnimalSalvo; }
  void SetCodigoAnimalSalvo(const Animal& a);
  void SetCodigoAnimalSalvo(CodigoAnimais codigo) { codigoAnimalSalvo = codigo; }
  void AddDistanciaCorridaComAnimal(const Animal& a, int vl);
  void AddDistanciaCorridaComAnimal(CodigoAnimais codigo, int vl);
  int ObterDistanciaTotalCorrida() const;
  int ObterDistanciaTotalDaEspecie(TipoAnimal t) const;

  // ---- collectibles ----
  std::vector<ColetaveisInfoSave>& ObterColetaveis() { return coletaveisCollections; }
  const std::vector<ColetaveisInfoSave>& ObterColetaveis() const { return coletaveisCollections; }
  int ObterQtdColetavel(TipoAnimal tipo) const;
  int ObterQtdTotalColetavel(TipoAnimal tipo) const;
  void AddQtdAoColetavel(TipoAnimal tipo, int qtd, bool coletado);

  // ---- lifetime counters ----
  void AddDistanciaVoando(int vl);
  int GetDistanciaVoando() const { return distanciaVoando; }
  void AddCapasColetadas(int vl);
  int GetCapasColetadas() const { return capasColetadas; }
  void AddPimentasColetads(int vl);
  int GetPimentasColetadas() const { return pimentasColetadas; }
  void AddPotesDeAgua(int vl);
  int GetPotesDeAguaColetados() const { return potesColetados; }

  // The record a save writes now: the profile with the given selected level and animal.
  SaveGame MontarSaveGame(int idCenarioSelecionado, CodigoAnimais animalSelecionado) const;
  // Takes over a loaded record (lists, counters, options: a missing options record gets the
  // defaults and its log line) and repairs the stars.
  void AplicarSaveGame(SaveGame save);

 private:
  std::vector<CenarioInfoSave> cenariosCollection;
  std::vector<AnimalInfoSave> animaisCollection;
  std::vector<ColetaveisInfoSave> coletaveisCollections;
  std::vector<std::string> conquistasDesbloqueadasIDs;
  int32_t moedas = 0;
  Opcoes opcoes;
  CodigoAnimais codigoAnimalSalvo = CodigoAnimais::INDEFINIDO;
  int32_t idUltimoCenarioJogado = 0;
  int32_t distanciaVoando = 0;
  int32_t pimentasColetadas = 0;
  int32_t potesColetados = 0;
  int32_t capasColetadas = 0;
  int32_t moedasColetadas = 0;

  CenarioInfoSave* AcharCenario(int id);
  const CenarioInfoSave* AcharCenario(int id) const;
  AnimalInfoSave* AcharAnimal(CodigoAnimais cod);
  const AnimalInfoSave* AcharAnimal(CodigoAnimais cod) const;
  ColetaveisInfoSave* AcharColetavel(TipoAnimal tipo);
  const ColetaveisInfoSave* AcharColetavel(TipoAnimal tipo) const;
};

}  // namespace game
