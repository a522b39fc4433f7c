// Killing the game in the middle of saving never costs the player the record: pawbolt --headless
// saves in a loop, is killed with SIGKILL at a random moment, and the stored record must then be
// whole, parseable and either the last save the game confirmed or the one it was writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace {

using Json = nlohmann::json;

// One pawbolt on a script file, stdout on a pipe, stderr thrown away (every save is logged there).
class Jogo {
 public:
  explicit Jogo(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int nulo = open("/dev/null", O_RDWR);
      if (nulo >= 0) {
        dup2(nulo, STDERR_FILENO);
        dup2(nulo, STDIN_FILENO);
      }
      close(out[0]);
      close(out[1]);
      std::string binary = PAWBOLT_BINARY;
      std::vector<std::string> copias = args;
      std::vector<char*> argv{binary.data()};
      for (std::string& a : copias) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    stdout_ = out[0];
  }
  ~Jogo() {
    Matar();
    if (stdout_ >= 0) close(stdout_);
  }
  bool Iniciou() const { return pid_ > 0 && stdout_ >= 0; }

  // Reads until at least one whole line has arrived; false after the timeout or at the end.
  bool EsperarPrimeiraLinha(int timeoutMs) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (saida_.find('\n') == std::string::npos) {
      const auto resta =
          std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
      if (resta.count() <= 0 || !Ler(static_cast<int>(resta.count()))) return false;
    }
    return true;
  }
  void Matar() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  // Everything it wrote before it died.
  std::string Saida() {
    while (Ler(5000)) {
    }
    return saida_;
  }

 private:
  bool Ler(int timeoutMs) {
    pollfd p{stdout_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char bloco[65536];
    const ssize_t n = read(stdout_, bloco, sizeof bloco);
    if (n <= 0) return false;
    saida_.append(bloco, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string saida_;
};

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  if (!texto.empty() && texto.back() != '\n' && !linhas.empty()) linhas.pop_back();  // cut short by the kill
  return linhas;
}

bool Existe(const std::string& caminho) {
  struct stat info {};
  return stat(caminho.c_str(), &info) == 0;
}

// The level id in the stored record, after checking the prefs file and the record are whole.
int64_t RegistroGuardado(const std::string& prefsPath, std::string& falha) {
  const std::string texto = testsupport::ReadFile(prefsPath);
  const Json prefs = Json::parse(texto, nullptr, false);
  if (prefs.is_discarded() || !prefs.is_object()) {
    falha = "prefs.json is not a JSON object: " + texto.substr(0, 200);
    return -1;
  }
  for (const auto& [chave, valor] : prefs.items())
    if (chave.rfind("saveNew.broken", 0) == 0) falha = "the record was once found broken: " + chave;
  if (!prefs.contains("saveNew") || !prefs["saveNew"].is_string()) {
    falha = "no saveNew text in " + texto.substr(0, 200);
    return -1;
  }
  const Json registro = Json::parse(prefs["saveNew"].get<std::string>(), nullptr, false);
  const char* chaves[] = {"opcoes",
                          "moedas",
                          "cenariosCollection",
                          "animaisCollection",
                          "coletaveisCollection",
                          "animalSelecionado",
                          "conquistasDesbloqueadasIDs",
                          "idUltimoCenarioJogado",
                          "distanciaVoando",
                          "pimentasColetadas",
                          "potesColetados",
                          "capasColetadas",
                          "moedasColetadas"};
  if (registro.is_discarded() || !registro.is_object() || registro.size() != std::size(chaves)) {
    falha = "saveNew is not a whole record: " + prefs["saveNew"].get<std::string>().substr(0, 200);
    return -1;
  }
  for (const char* c : chaves)
    if (!registro.contains(c)) falha = std::string("saveNew lacks ") + c;
  return registro["idUltimoCenarioJogado"].get<int64_t>();
}

TEST(SaveKill, StoredRecordIsAlwaysThePreviousOrTheNewOneWhole) {
  constexpr int kMortes = 30;
  constexpr int kSalvamentosPorScript = 4000;
  const uint32_t semente = static_cast<uint32_t>(std::random_device{}());
  SCOPED_TRACE("seed " + std::to_string(semente));
  std::mt19937 aleatorio(semente);
  std::uniform_int_distribution<int> espera(0, 150);

  testsupport::TempDir dir;
  const std::string dados = dir.File("dados");
  ASSERT_EQ(mkdir(dados.c_str(), 0700), 0);
  const std::string prefs = dados + "/prefs.json";
  int64_t guardado = -1;  // none yet
  int salvosConfirmados = 0;

  for (int morte = 0; morte < kMortes; ++morte) {
    SCOPED_TRACE("kill " + std::to_string(morte));
    // Each save stores another level id, so the record tells which save it came from.
    const int64_t base = int64_t{morte + 1} * 100000;
    const std::string script = dir.File("script.txt");
    {
      std::ofstream out(script);
      for (int j = 0; j < kSalvamentosPorScript; ++j)
        out << "set static GameManager.idCenarioSelecionado " << base + j << "\nsave\n";
    }
    Jogo jogo({"--headless", "--data-dir", dados, "--script", script});
    ASSERT_TRUE(jogo.Iniciou());
    ASSERT_TRUE(jogo.EsperarPrimeiraLinha(60'000)) << "the game did not answer";
    std::this_thread::sleep_for(std::chrono::milliseconds(espera(aleatorio)));
    jogo.Matar();

    const std::vector<std::string> linhas = Linhas(jogo.Saida());
    for (const std::string& l : linhas) ASSERT_EQ(l, R"({"ok":true})");
    const int confirmados = static_cast<int>(linhas.size() / 2);
    salvosConfirmados += confirmados;
    // The last save the game answered, and the one that may have been under way when it died
    // (its level had been set, its answer not written yet).
    std::set<int64_t> aceitos;
    aceitos.insert(confirmados > 0 ? base + confirmados - 1 : guardado);
    if (linhas.size() % 2 == 1) aceitos.insert(base + confirmados);

    if (!Existe(prefs)) {
      ASSERT_EQ(guardado, -1) << "prefs.json vanished";
      ASSERT_TRUE(aceitos.count(-1)) << "a confirmed save is not on disk";
      continue;
    }
    std::string falha;
    const int64_t agora = RegistroGuardado(prefs, falha);
    ASSERT_EQ(falha, "");
    ASSERT_TRUE(aceitos.count(agora)) << "stored " << agora << " after " << confirmados << " confirmed saves";
    guardado = agora;
  }
  RecordProperty("confirmed_saves", salvosConfirmados);
  EXPECT_GT(salvosConfirmados, kMortes) << "the kills came before any save: the test proved little";

  // The game starts normally on what was left and takes it as the profile (no broken record kept).
  const std::string final = dir.File("final.txt");
  testsupport::WriteFile(final, "get profile\nsave\nquit\n");
  Jogo ultimo({"--headless", "--data-dir", dados, "--script", final});
  ASSERT_TRUE(ultimo.Iniciou());
  const std::vector<std::string> respostas = Linhas(ultimo.Saida());
  ASSERT_EQ(respostas.size(), 3u);
  const Json perfil = Json::parse(respostas[0], nullptr, false);
  ASSERT_TRUE(perfil.is_object() && perfil.value("ok", false)) << respostas[0];
  EXPECT_FALSE(Json::parse(perfil["value"].get<std::string>(), nullptr, false).is_discarded());
  std::string falha;
  RegistroGuardado(prefs, falha);
  EXPECT_EQ(falha, "");
}

}  // namespace
