// The cost of one save of a full profile (28 animals, 4 levels, 4 stocks, 44 achievements):
// building the record's text alone, and the whole Salvar with the durable flush of the prefs and
// its log line in the log file, beside the same durable protocol done bare on the same bytes in the
// same folder (BM_ProtocoloDuravelCru), so the figures say how much the game adds on top of what
// the disk costs anyway; and a plain write-and-fsync, what a save without the protocol would cost.
//
// The game-over screen banks the run into the profile and saves on its first frame, so that frame
// costs the banking and the save together: BM_BancarESalvar, beside BM_SalvarComFlushDuravel, the
// bare save of the same record.
//
// The files go to a fresh folder under BENCH_SAVE_DIR (default: the working directory, which is
// usually a real disk, where /tmp may be memory).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/run/game_manager.h"
#include "game/screens/tela_game_over.h"

namespace {

std::unique_ptr<game::PlayerInfo> PerfilCompleto() {
  auto pi = game::PlayerInfo::NovoJogador();
  for (int c = 2; c <= 28; ++c) {
    const auto codigo = static_cast<game::CodigoAnimais>(c);
    pi->AdicionarAnimal(codigo, static_cast<game::TipoAnimal>(c % 4 == 2 ? 3 : c % 2));
    pi->SetNomeAnimal(codigo, "Filhote número " + std::to_string(c));
    pi->AddDistanciaCorridaComAnimal(codigo, 12345 * c);
  }
  for (int id = 1; id <= 4; ++id) pi->AtualizarInfoCenario(id, 2600 + id, 5);
  for (int t : {0, 1, 2, 3}) pi->AddQtdAoColetavel(static_cast<game::TipoAnimal>(t), 900 + t, true);
  for (int i = 0; i < 44; ++i) pi->AddConquista("CgkIqfrs1ZcfEAIQ" + std::to_string(100 + i));
  pi->AddMoedas(987654, true);
  pi->AddDistanciaVoando(43210);
  game::GameManager::idCenarioSelecionado = 3;
  return pi;
}

struct Pasta {
  std::string caminho;
  Pasta() {
    const char* base = std::getenv("BENCH_SAVE_DIR");
    std::string modelo = std::string(base ? base : ".") + "/bench_save.XXXXXX";
    if (mkdtemp(modelo.data())) caminho = modelo;
  }
  // The game's log file beside the prefs, as the game keeps it: every save writes its line there.
  void AbrirLog() const { engine::Log::OpenFile(caminho + "/pawbolt.log", 0); }
  ~Pasta() {
    engine::Log::CloseFile();
    if (caminho.empty()) return;
    std::remove((caminho + "/prefs.json").c_str());
    std::remove((caminho + "/cru.json").c_str());
    std::remove((caminho + "/pawbolt.log").c_str());
    rmdir(caminho.c_str());
  }
};

void BM_SalvarSoSerializacao(benchmark::State& state) {
  auto pi = PerfilCompleto();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string texto = game::SaveGameManager::MontarTexto(*pi);
    bytes = texto.size();
    benchmark::DoNotOptimize(texto);
  }
  state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SalvarSoSerializacao);

void BM_SalvarComFlushDuravel(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Pasta pasta;
  if (pasta.caminho.empty()) return state.SkipWithError("no folder for the files");
  pasta.AbrirLog();
  engine::PrefsStore prefs;
  prefs.Open(pasta.caminho);
  auto pi = PerfilCompleto();
  for (auto _ : state) {
    game::SaveGameManager::Salvar(pi.get(), prefs);
    engine::Log::ClearMemory();
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_SalvarComFlushDuravel)->Unit(benchmark::kMicrosecond);

// A run banked into the full profile (collectibles, a level's record and stars, coins, distances),
// then saved: what the game-over screen's first frame does with the profile. The record keeps its
// size from one run to the next.
void BM_BancarESalvar(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Pasta pasta;
  if (pasta.caminho.empty()) return state.SkipWithError("no folder for the files");
  pasta.AbrirLog();
  engine::PrefsStore prefs;
  prefs.Open(pasta.caminho);
  auto pi = PerfilCompleto();
  game::CorridaTerminada corrida;
  corrida.tipoAnimal = game::TipoAnimal::GATO;
  corrida.codigoAnimal = static_cast<game::CodigoAnimais>(3);
  corrida.temAnimal = true;
  corrida.idCenario = 3;
  corrida.distancia = 2750;
  corrida.distanciaVoando = 310;
  corrida.moedasGanhas = 55;
  corrida.moedasColetadas = 120;
  corrida.coletavel = 9;
  for (auto _ : state) {
    ++corrida.distancia;  // a new record every run, so the star count and the best are written
    benchmark::DoNotOptimize(game::TelaGameOver::BancarCorrida(*pi, corrida));
    game::SaveGameManager::Salvar(pi.get(), prefs);
    engine::Log::ClearMemory();
  }
  engine::Log::SetStderr(true);
}
BENCHMARK(BM_BancarESalvar)->Unit(benchmark::kMicrosecond);

// The bytes Salvar leaves in prefs.json for the full profile, saved once into `pasta`.
std::string BytesDeUmSave(const std::string& pasta) {
  engine::PrefsStore prefs;
  prefs.Open(pasta);
  auto pi = PerfilCompleto();
  game::SaveGameManager::Salvar(pi.get(), prefs);
  engine::Log::SetStderr(true);
  std::string bytes;
  std::FILE* f = std::fopen((pasta + "/prefs.json").c_str(), "rb");
  char bloco[4096];
  for (size_t n; f && (n = std::fread(bloco, 1, sizeof bloco, f)) > 0;) bytes.append(bloco, n);
  if (f) std::fclose(f);
  return bytes;
}

// Writes `bytes` over `caminho` and syncs the file, bare.
bool EscreverESincronizar(const std::string& caminho, const std::string& bytes) {
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// The same bytes Salvar leaves in prefs.json, written over one file and synced: no temporary, no
// rename, no folder sync, no JSON.
void BM_EscritaCruaComFsync(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Pasta pasta;
  if (pasta.caminho.empty()) return state.SkipWithError("no folder for the files");
  const std::string bytes = BytesDeUmSave(pasta.caminho);
  const std::string cru = pasta.caminho + "/cru.json";
  for (auto _ : state) {
    if (!EscreverESincronizar(cru, bytes)) return state.SkipWithError("raw write failed");
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EscritaCruaComFsync)->Unit(benchmark::kMicrosecond);

// The durable protocol Salvar runs, done bare on the same bytes: a temporary file written and
// synced, renamed over the old one, the folder synced. What the disk and the kernel cost anyway;
// Salvar's own work is whatever it takes beyond this.
void BM_ProtocoloDuravelCru(benchmark::State& state) {
  engine::Log::SetStderr(false);
  Pasta pasta;
  if (pasta.caminho.empty()) return state.SkipWithError("no folder for the files");
  const std::string bytes = BytesDeUmSave(pasta.caminho);
  const std::string cru = pasta.caminho + "/cru.json";
  const std::string temporario = pasta.caminho + "/cru.json.tmp";
  for (auto _ : state) {
    if (!EscreverESincronizar(temporario, bytes)) return state.SkipWithError("raw write failed");
    if (::rename(temporario.c_str(), cru.c_str()) != 0) return state.SkipWithError("rename failed");
    const int pastaFd = ::open(pasta.caminho.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pastaFd < 0 || ::fsync(pastaFd) != 0) {
      if (pastaFd >= 0) ::close(pastaFd);
      return state.SkipWithError("folder sync failed");
    }
    ::close(pastaFd);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ProtocoloDuravelCru)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
