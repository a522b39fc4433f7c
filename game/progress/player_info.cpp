/*
 * Loads the player's progress from the preference store, answers queries and updates in memory,
 * and copies it into a save record on request. GetInstance leads to Carregar, which parses the
 * stored text and hands the record to AplicarSaveGame, or falls back to NovoJogador, and then sets
 * the language. Lookups by level, animal or species are linear searches that return a pointer into
 * a vector, so such a pointer must not be held across an insertion. Additions to existing counters
 * go through Somar, which saturates.
 */
#include "game/progress/player_info.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/file_ops.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs_store.h"
#include "game/common/estado_processo.h"
#include "game/localization/textos.h"
#include "game/player/animal.h"
#include "game/progress/leitura_registro.h"
#include "game/progress/save_game.h"
#include "game/progress/save_game_json.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"

namespace game {
namespace {

// Runs during static initialisation; the comma expression only gives the registration a bool to
// initialise. The callback drops the profile, so the next GetInstance loads it again and pointers
// handed out earlier dangle.
[[maybe_unused]] const bool reinicioPlayerInfo =
    (RegistrarReinicioDoProcesso([] { PlayerInfo::instance.reset(); }), true);

// Adds without ever overflowing: the record holds 32-bit values, so a sum past them saturates.
void Somar(int32_t& campo, int64_t valor) {
  // With campo at 2147483000 and valor at 1000 the sum is 2147484000, stored as 2147483647. A
  // negative valor subtracts, and the only floor is the 32-bit minimum, so keeping a balance at
  // zero or above is up to the caller.
  const int64_t soma = static_cast<int64_t>(campo) + valor;
  campo = static_cast<int32_t>(
      std::clamp<int64_t>(soma, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

engine::PrefsStore* PrefsDoMundo() {
  engine::World* world = engine::World::Current();
  engine::Platform* platform = world ? world->GetSystem<engine::Platform>() : nullptr;
  return platform ? &platform->prefs : nullptr;
}

// The text under a key whatever it holds: the store keeps integers apart from texts.
std::string TextoGuardado(const engine::PrefsStore& prefs, std::string_view chave) {
  std::string texto = prefs.GetString(chave);
  // The two defaults differ, so equal answers mean an integer really is stored there: 42 comes
  // back as "42". Otherwise each call returns its own default and the text stays empty.
  if (texto.empty() && prefs.GetInt(chave, INT_MIN) == prefs.GetInt(chave, INT_MAX))
    texto = std::to_string(prefs.GetInt(chave));
  return texto;
}

// "a/b/prefs" gives "a/b", "/prefs" gives "/" (the root must keep its slash) and a bare "prefs"
// gives ".".
std::string PastaDe(const std::string& caminho) {
  const size_t barra = caminho.find_last_of('/');
  if (barra == std::string::npos) return ".";
  return caminho.substr(0, barra == 0 ? 1 : barra);
}

// A stored text the profile does not take as it stands (unreadable, or with values brought into
// range) is kept twice before the next save replaces it: under the first free "saveNew.broken-<N>"
// key (it travels with the store) and as a file beside the store (it survives even a store that is
// later reset). A text already kept is not kept again, so restarting on the same record does not
// pile up copies. Returns where the text is, for the caller's one log line.
std::string GuardarTextoOriginal(engine::PrefsStore& prefs, const std::string& texto) {
  const std::string base = engine::Concat(SaveGameManager::kChaveSave, ".broken-");
  std::string chave;
  // If numbers 1 and 2 hold other texts, the copy goes under 3. A match on the way returns before
  // anything is written, neither key nor file.
  for (int n = 1;; ++n) {
    std::string candidata = engine::Concat(base, n);
    if (!prefs.HasKey(candidata)) {
      chave = std::move(candidata);
      break;
    }
    if (TextoGuardado(prefs, candidata) == texto)
      return engine::Concat("o texto já estava guardado na chave \"", candidata, "\"");
  }
  prefs.SetString(chave, texto);

  std::string onde = engine::Concat("o texto foi guardado na chave \"", chave, "\"");
  // A store without a file path gets the copy under the key only. A failed file write is just
  // reported in the returned text, since the key already holds the copy.
  if (!prefs.FilePath().empty()) {
    const std::string arquivo =
        engine::Concat(PastaDe(prefs.FilePath()), "/", SaveGameManager::kChaveSave, ".json");
    std::string guardado, falha;
    if (engine::SaveCopyAsideUnique(arquivo, texto, guardado, falha))
      onde += engine::Concat(" e no arquivo ", guardado);
    else
      onde += engine::Concat(" (o arquivo não pôde ser escrito: ", falha, ")");
    // Tested apart from the result above, so a path reported together with a failure is noted too.
    if (!guardado.empty()) prefs.NoteKeptAside(guardado);
  }
  return onde;
}

}  // namespace

PlayerInfo* PlayerInfo::GetInstance() {
  // The profile is kept even when no store was found, so a first call made before the world has
  // its Platform settles on a new player until instance is reset.
  if (!instance) {
    engine::PrefsStore* prefs = PrefsDoMundo();
    if (!prefs)
      engine::Log::Line(
          "PlayerInfo: no Platform in the current world; the profile is not loaded from storage");
    instance = Carregar(prefs);
  }
  return instance.get();
}

std::unique_ptr<PlayerInfo> PlayerInfo::NovoJogador() {
  auto pi = std::make_unique<PlayerInfo>();
  pi->animaisCollection.push_back({CodigoAnimais::AN001, TipoAnimal::CAO, "", 0});
  pi->codigoAnimalSalvo = CodigoAnimais::AN001;
  // Values follow the field order of CenarioInfoSave: id 1, then best distance, stars and total at
  // zero. idUltimoCenarioJogado stays 0 here, and GetIDUltimoCenarioJogado turns it into 1.
  pi->cenariosCollection.push_back({1, 0, 0, 0});
  pi->opcoes.Defaults();
  engine::Log::Line("NAO tem save e opcoes é nulo");
  engine::Log::Line("Save Game não existe. Definindo informações iniciais.");
  return pi;
}

std::unique_ptr<PlayerInfo> PlayerInfo::Carregar(engine::PrefsStore* prefs) {
  std::unique_ptr<PlayerInfo> pi;
  if (prefs && prefs->HasKey(SaveGameManager::kChaveSaveAntigo))
    prefs->DeleteKey(SaveGameManager::kChaveSaveAntigo);
  if (prefs && prefs->HasKey(SaveGameManager::kChaveSave)) {
    // Read through TextoGuardado so that an integer stored under the key also reaches the parser
    // and, if refused, can be kept aside.
    const std::string texto = TextoGuardado(*prefs, SaveGameManager::kChaveSave);
    SaveGame save;
    LeituraRegistro leitura;
    if (SaveGameJson::Ler(texto, save, leitura)) {
      // Values that cannot be (a negative balance, six stars) are in range now; the rest is the
      // player's, so the profile goes on with it, and the text as it was stays at hand.
      if (leitura.QtdAjustes() > 0)
        engine::Log::Line(engine::Concat("saveNew: valores fora do intervalo ajustados (", leitura.Ajustes(),
                                         "); o resto do perfil foi lido; ",
                                         GuardarTextoOriginal(*prefs, texto)));
      // Built only once the whole record has been read, so a refused record leaves pi null and
      // none of its values reach the profile.
      pi = std::make_unique<PlayerInfo>();
      pi->AplicarSaveGame(std::move(save));
      // Only the load path sets the volume; a new player keeps the start value until the options screen.
      engine::World* world = engine::World::Current();
      if (auto* audio = world ? world->GetSystem<engine::AudioSystem>() : nullptr)
        audio->SetGlobalVolume(pi->opcoes.audio >= 1 ? 1.0f : 0.0f);
    } else {
      engine::Log::Line(engine::Concat("saveNew ilegível (", leitura.Erro(), "); começando um novo jogador; ",
                                       GuardarTextoOriginal(*prefs, texto)));
    }
  }
  // Reached with pi still null when there is no store, no stored record or an unreadable one. The
  // language below is therefore applied to loaded and new profiles alike.
  if (!pi) pi = NovoJogador();
  Textos::TrocarIdioma(static_cast<Idiomas>(pi->opcoes.idioma));
  return pi;
}

// Takes the record by value so the lists can be moved out of it. A field added to the profile has
// to be copied both here and in MontarSaveGame, or it is lost between sessions.
void PlayerInfo::AplicarSaveGame(SaveGame save) {
  moedas = save.moedas;
  if (save.opcoes) {
    opcoes = *save.opcoes;
  } else {
    engine::Log::Line("tem save, mas opcoes é nulo");
    opcoes = Opcoes();
    opcoes.Defaults();
  }
  codigoAnimalSalvo = save.animalSelecionado;
  cenariosCollection = std::move(save.cenariosCollection.cenarios);
  animaisCollection = std::move(save.animaisCollection.animais);
  coletaveisCollections = std::move(save.coletaveisCollection.coletaveis);
  distanciaVoando = save.distanciaVoando;
  pimentasColetadas = save.pimentasColetadas;
  potesColetados = save.potesColetados;
  capasColetadas = save.capasColetadas;
  moedasColetadas = save.moedasColetadas;
  conquistasDesbloqueadasIDs = std::move(save.conquistasDesbloqueadasIDs);
  idUltimoCenarioJogado = save.idUltimoCenarioJogado;
  // Has to follow the assignment of cenariosCollection, because it walks that list and raises the
  // stars in place.
  SincronizaInfosCenarios();
}

// The level and animal come from the arguments, not from idUltimoCenarioJogado and
// codigoAnimalSalvo, and the profile's own two fields stay as they are. The lists are copied, so
// later changes to the profile do not touch the record.
SaveGame PlayerInfo::MontarSaveGame(int idCenarioSelecionado, CodigoAnimais animalSelecionado) const {
  SaveGame s;
  s.moedas = moedas;
  s.distanciaVoando = distanciaVoando;
  s.pimentasColetadas = pimentasColetadas;
  s.potesColetados = potesColetados;
  s.capasColetadas = capasColetadas;
  s.moedasColetadas = moedasColetadas;
  s.conquistasDesbloqueadasIDs = conquistasDesbloqueadasIDs;
  s.idUltimoCenarioJogado = idCenarioSelecionado;
  s.opcoes = opcoes;
  s.animalSelecionado = animalSelecionado;
  s.animaisCollection.animais = animaisCollection;
  s.cenariosCollection.cenarios = cenariosCollection;
  s.coletaveisCollection.coletaveis = coletaveisCollections;
  return s;
}

// ---- coins ----

void PlayerInfo::AddMoedas(int qtd, bool coletadas) {
  // The balance changes either way; the lifetime count moves only for coins picked up. A grant of
  // 100 with coletadas false leaves moedasColetadas alone.
  Somar(moedas, qtd);
  if (coletadas) Somar(moedasColetadas, qtd);
}

// ---- achievements ----

void PlayerInfo::AddConquista(std::string_view id) {
  if (!TemConquista(id)) conquistasDesbloqueadasIDs.emplace_back(id);
}

bool PlayerInfo::TemConquista(std::string_view id) const {
  return std::find(conquistasDesbloqueadasIDs.begin(), conquistasDesbloqueadasIDs.end(), id) !=
         conquistasDesbloqueadasIDs.end();
}

// ---- levels ----

CenarioInfoSave* PlayerInfo::AcharCenario(int id) {
  // The first match wins, so with a duplicate id in a loaded list the later entry is never read or
  // updated through this lookup.
  for (auto& c : cenariosCollection)
    if (c.id == id) return &c;
  return nullptr;
}

const CenarioInfoSave* PlayerInfo::AcharCenario(int id) const {
  // Casting const away lets both versions share one search; it writes nothing, and the result is
  // const again on return.
  return const_cast<PlayerInfo*>(this)->AcharCenario(id);
}

bool PlayerInfo::TemNivel(int id) const { return AcharCenario(id) != nullptr; }

int PlayerInfo::ObterDistanciaMaximaDoNivel(int id) const {
  const CenarioInfoSave* c = AcharCenario(id);
  return c ? c->distMax : 0;
}

int PlayerInfo::ObterEstrelasDoNivel(int id) const {
  const CenarioInfoSave* c = AcharCenario(id);
  return c ? c->estrelas : 0;
}

int PlayerInfo::ObterDistanciaTotalDoNivel(int id) const {
  const CenarioInfoSave* c = AcharCenario(id);
  return c ? c->distanciaCorridaTotal : 0;
}

bool PlayerInfo::AtualizarInfoCenario(int id, int distancia, int estrelas) {
  CenarioInfoSave* c = AcharCenario(id);
  if (!c) {
    engine::Log::Line("Dados do cenário não encontrados. Adicionado agora...");
    engine::Log::Line(engine::Concat(distancia));
    // The stars are not stored here: the next start's star repair derives them from the best.
    cenariosCollection.push_back({id, distancia, 0, 0});
    // False even though this distance is now the best: a level's first entry does not count as a
    // record.
    return false;
  }
  // The total grows with every run, while best and stars only rise. With a best of 500 and 1 star,
  // a run of 300 worth 2 stars adds 300 to the total, keeps 500, stores 2 stars and returns false.
  Somar(c->distanciaCorridaTotal, distancia);
  bool recorde = false;
  if (distancia > c->distMax) {
    c->distMax = distancia;
    recorde = true;
  }
  if (estrelas > c->estrelas) c->estrelas = estrelas;
  return recorde;
}

void PlayerInfo::SincronizaInfosCenarios() {
  // By index: AtualizarInfoCenario never adds here (the entry exists), but keep it safe if it did.
  for (size_t i = 0; i < cenariosCollection.size(); ++i) {
    const int estrelas = GameManager::VerificarEstrelas(cenariosCollection[i].distMax);
    // Distance 0 adds nothing to the total and cannot beat a best of zero or more, so only the
    // stars can change.
    if (estrelas > 0) AtualizarInfoCenario(cenariosCollection[i].id, 0, estrelas);
  }
}

int PlayerInfo::GetIDUltimoCenarioJogado() {
  // Writes the replacement back into the profile, which is why this getter is not const.
  if (idUltimoCenarioJogado == 0) idUltimoCenarioJogado = 1;
  return idUltimoCenarioJogado;
}

// ---- animals ----

AnimalInfoSave* PlayerInfo::AcharAnimal(CodigoAnimais cod) {
  for (auto& a : animaisCollection)
    if (a.id == cod) return &a;
  return nullptr;
}

const AnimalInfoSave* PlayerInfo::AcharAnimal(CodigoAnimais cod) const {
  return const_cast<PlayerInfo*>(this)->AcharAnimal(cod);
}

bool PlayerInfo::TemAnimal(CodigoAnimais idAnimal) const { return AcharAnimal(idAnimal) != nullptr; }

bool PlayerInfo::TemEspecie(TipoAnimal t) const {
  return std::any_of(animaisCollection.begin(), animaisCollection.end(),
                     [t](const AnimalInfoSave& a) { return a.tipo == t; });
}

void PlayerInfo::AdicionarAnimal(const Animal& a) { AdicionarAnimal(a.codigo, a.tipo); }

void PlayerInfo::AdicionarAnimal(CodigoAnimais codigo, TipoAnimal tipo) {
  // An animal already owned is left alone, so adding it again keeps its name and distance.
  if (!TemAnimal(codigo)) animaisCollection.push_back({codigo, tipo, "", 0});
}

void PlayerInfo::SetNomeAnimal(CodigoAnimais cod, std::string_view nome) {
  if (AnimalInfoSave* a = AcharAnimal(cod)) a->nome = std::string(nome);
}

std::string PlayerInfo::ObterNomeDoAnimal(CodigoAnimais cod) const {
  const AnimalInfoSave* a = AcharAnimal(cod);
  if (!a) return {};
  // Characters, not bytes: "Zé" is a name, "é" alone is not.
  size_t caracteres = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "Zé" is 5A C3 A9: the first
  // two bytes count, A9 does not, which makes 2.
  for (unsigned char byte : a->nome)
    if ((byte & 0xC0) != 0x80) ++caracteres;
  return caracteres >= 2 ? a->nome : std::string();
}

void PlayerInfo::SetCodigoAnimalSalvo(const Animal& a) { codigoAnimalSalvo = a.codigo; }

void PlayerInfo::AddDistanciaCorridaComAnimal(const Animal& a, int vl) {
  AddDistanciaCorridaComAnimal(a.codigo, vl);
}

void PlayerInfo::AddDistanciaCorridaComAnimal(CodigoAnimais codigo, int vl) {
  // Distance run with an animal that is not owned is dropped; no entry is created for it.
  if (AnimalInfoSave* a = AcharAnimal(codigo)) Somar(a->distanciaCorridaTotal, vl);
}

int PlayerInfo::ObterDistanciaTotalCorrida() const {
  int32_t total = 0;
  // Saturates at each step, so many large distances stop at the 32-bit maximum instead of
  // wrapping.
  for (const auto& a : animaisCollection) Somar(total, a.distanciaCorridaTotal);
  return total;
}

int PlayerInfo::ObterDistanciaTotalDaEspecie(TipoAnimal t) const {
  int32_t total = 0;
  for (const auto& a : animaisCollection)
    if (a.tipo == t) Somar(total, a.distanciaCorridaTotal);
  return total;
}

// ---- collectibles ----

ColetaveisInfoSave* PlayerInfo::AcharColetavel(TipoAnimal tipo) {
  for (auto& c : coletaveisCollections)
    if (c.tipo == tipo) return &c;
  return nullptr;
}

const ColetaveisInfoSave* PlayerInfo::AcharColetavel(TipoAnimal tipo) const {
  return const_cast<PlayerInfo*>(this)->AcharColetavel(tipo);
}

int PlayerInfo::ObterQtdColetavel(TipoAnimal tipo) const {
  const ColetaveisInfoSave* c = AcharColetavel(tipo);
  // A species without an entry reads as 0, and asking does not create one.
  return c ? c->qtd : 0;
}

int PlayerInfo::ObterQtdTotalColetavel(TipoAnimal tipo) const {
  const ColetaveisInfoSave* c = AcharColetavel(tipo);
  return c ? c->coletadoTotal : 0;
}

void PlayerInfo::AddQtdAoColetavel(TipoAnimal tipo, int qtd, bool coletado) {
  if (ColetaveisInfoSave* c = AcharColetavel(tipo)) {
    Somar(c->qtd, qtd);
    if (coletado) Somar(c->coletadoTotal, qtd);
    return;
  }
  engine::Log::Line("Dados do coletavel não encontrados. Adicionado agora...");
  // The first amount is stored directly, as there is nothing to add it to. A reward of 5 creates
  // qtd 5 and coletadoTotal 0; picking up 3 afterwards gives 8 and 3.
  coletaveisCollections.push_back({tipo, qtd, coletado ? qtd : 0});
}

// ---- lifetime counters ----

void PlayerInfo::AddDistanciaVoando(int vl) { Somar(distanciaVoando, vl); }
void PlayerInfo::AddCapasColetadas(int vl) { Somar(capasColetadas, vl); }
void PlayerInfo::AddPimentasColetads(int vl) { Somar(pimentasColetadas, vl); }
// The count lives in potesColetados, the name it also has in the save record.
void PlayerInfo::AddPotesDeAgua(int vl) { Somar(potesColetados, vl); }

}  // namespace game
