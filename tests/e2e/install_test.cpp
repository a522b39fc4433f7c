// The desktop install: CMake's install of this build into a staging folder (DESTDIR and a prefix,
// as a package build does), then the installed executable run from elsewhere, headless, finding
// its assets under the prefix; the menu entry and the icons where a desktop looks for them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace {

struct SaidaInstalado {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `command` in the folder `cwd` (every path here is free of spaces).
SaidaInstalado RodarEm(const testsupport::TempDir& dir, const std::string& cwd, const std::string& command) {
  const std::string out = dir.File("out.txt"), err = dir.File("err.txt");
  const std::string line = "cd " + cwd + " && " + command + " </dev/null >" + out + " 2>" + err;
  const int status = std::system(line.c_str());
  SaidaInstalado run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = testsupport::ReadFile(out);
  run.err = testsupport::ReadFile(err);
  return run;
}

constexpr const char* kPrefixo = "/opt/pawbolt";

// One install for the whole suite: the stage holds <stage>/opt/pawbolt/...
class Instalacao : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    stage_ = new testsupport::TempDir;
    const SaidaInstalado install = RodarEm(*stage_, "/",
                                           std::string("DESTDIR=") + stage_->Path() + " " + PAWBOLT_CMAKE +
                                               " --install " + PAWBOLT_BUILD_DIR + " --prefix " + kPrefixo);
    installExit_ = install.exitCode;
    installLog_ = install.out + install.err;
  }
  static void TearDownTestSuite() {
    delete stage_;
    stage_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installExit_, 0) << installLog_; }

  static std::string Raiz() { return stage_->Path() + kPrefixo; }

  static testsupport::TempDir* stage_;
  static int installExit_;
  static std::string installLog_;
};
testsupport::TempDir* Instalacao::stage_ = nullptr;
int Instalacao::installExit_ = -1;
std::string Instalacao::installLog_;

TEST_F(Instalacao, EachFileLandsWhereTheDesktopLooks) {
  namespace fs = std::filesystem;
  const std::string raiz = Raiz();
  EXPECT_TRUE(fs::is_regular_file(raiz + "/bin/pawbolt"));
  EXPECT_EQ(fs::status(raiz + "/bin/pawbolt").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_TRUE(fs::is_regular_file(raiz + "/share/pawbolt/assets/Cena/Jogo.json"));
  EXPECT_TRUE(fs::is_regular_file(raiz + "/share/pawbolt/assets/ConfiguracoesGlobais.json"));
  EXPECT_TRUE(fs::is_regular_file(raiz + "/share/applications/pawbolt.desktop"));
  // Each icon is a PNG of its folder's size: the signature, then IHDR's width and height.
  for (int lado : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(lado);
    const std::string dim = std::to_string(lado) + "x" + std::to_string(lado);
    const std::string png = testsupport::ReadFile(raiz + "/share/icons/hicolor/" + dim + "/apps/pawbolt.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    auto u32 = [&](size_t at) {
      return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
             (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
             (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
             static_cast<uint32_t>(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(u32(16), static_cast<uint32_t>(lado));
    EXPECT_EQ(u32(20), static_cast<uint32_t>(lado));
  }
}

// Run from a folder that is neither the source tree nor the build, the installed game loads its
// scene from the prefix's assets; with that copy gone it falls back to the source tree of its build.
TEST_F(Instalacao, TheInstalledGameFindsItsAssetsUnderThePrefix) {
  testsupport::TempDir dir;
  const std::string longe = dir.File("longe");
  std::filesystem::create_directories(longe);
  const std::string script = dir.File("script.txt");
  testsupport::WriteFile(script, "frames 3\nget GameManager.fase\n");
  const std::string rodar =
      Raiz() + "/bin/pawbolt --headless --data-dir " + dir.File("dados") + " --script " + script;

  const SaidaInstalado instalado = RodarEm(dir, longe, rodar);
  EXPECT_EQ(instalado.exitCode, 0) << instalado.err;
  EXPECT_NE(instalado.err.find("assets " + Raiz() + "/bin/../share/pawbolt/assets\n"), std::string::npos)
      << instalado.err;
  EXPECT_NE(instalado.out.find("{\"ok\":true,\"frames\":3}"), std::string::npos) << instalado.out;
  EXPECT_NE(instalado.out.find("\"value\":0"), std::string::npos) << instalado.out << instalado.err;

  std::filesystem::rename(Raiz() + "/share/pawbolt/assets", Raiz() + "/share/pawbolt/fora");
  const SaidaInstalado semCopia = RodarEm(dir, longe, rodar);
  std::filesystem::rename(Raiz() + "/share/pawbolt/fora", Raiz() + "/share/pawbolt/assets");
  EXPECT_EQ(semCopia.exitCode, 0) << semCopia.err;
  EXPECT_EQ(semCopia.err.find("/share/pawbolt/assets"), std::string::npos) << semCopia.err;
  EXPECT_NE(semCopia.out.find("\"value\":0"), std::string::npos) << semCopia.out << semCopia.err;

  // --assets still wins over the installed copy.
  const SaidaInstalado escolhido =
      RodarEm(dir, longe, rodar + " --assets " + Raiz() + "/share/pawbolt/assets/");
  EXPECT_NE(escolhido.err.find("assets " + Raiz() + "/share/pawbolt/assets/\n"), std::string::npos)
      << escolhido.err;
}

TEST_F(Instalacao, VersionIsTheProjectVersion) {
  testsupport::TempDir dir;
  const SaidaInstalado versao = RodarEm(dir, dir.Path(), Raiz() + "/bin/pawbolt --version");
  EXPECT_EQ(versao.exitCode, 0);
  EXPECT_EQ(versao.out, std::string("pawbolt ") + PAWBOLT_PROJECT_VERSION + "\n");
}

// desktop-file-validate where it is installed; in any case the keys a menu needs, naming the
// installed executable and icon.
TEST_F(Instalacao, TheMenuEntryIsAValidDesktopFile) {
  testsupport::TempDir dir;
  const std::string entrada = Raiz() + "/share/applications/pawbolt.desktop";
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    const SaidaInstalado v = RodarEm(dir, dir.Path(), "desktop-file-validate " + entrada);
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
  }
  std::istringstream linhas(testsupport::ReadFile(entrada));
  std::string linha;
  ASSERT_TRUE(std::getline(linhas, linha));
  EXPECT_EQ(linha, "[Desktop Entry]");
  std::map<std::string, std::string> chaves;
  while (std::getline(linhas, linha)) {
    if (linha.empty() || linha[0] == '#') continue;
    const size_t igual = linha.find('=');
    ASSERT_NE(igual, std::string::npos) << "not a key: " << linha;
    EXPECT_TRUE(chaves.emplace(linha.substr(0, igual), linha.substr(igual + 1)).second) << "twice: " << linha;
  }
  EXPECT_EQ(chaves["Type"], "Application");
  EXPECT_EQ(chaves["Name"], "Paw Bolt");
  EXPECT_EQ(chaves["Exec"], "pawbolt");
  EXPECT_TRUE(std::filesystem::exists(Raiz() + "/bin/" + chaves["Exec"]));
  EXPECT_TRUE(std::filesystem::exists(Raiz() + "/share/icons/hicolor/48x48/apps/" + chaves["Icon"] + ".png"));
  EXPECT_EQ(chaves["Terminal"], "false");
  ASSERT_FALSE(chaves["Categories"].empty());
  EXPECT_EQ(chaves["Categories"].back(), ';');
  EXPECT_EQ(chaves["Categories"].rfind("Game;", 0), 0u);
}

}  // namespace
