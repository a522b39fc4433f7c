#pragma once
// The real game scene in a headless host world, as `pawbolt --headless` runs it: every system, the
// real assets, a fresh data folder, the process-wide game state reset, a seeded random generator and the
// automation driver, so a test can step frames, read and set fields directly, or speak the driver's commands.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/host/headless/automation_driver.h"
#include "engine/host/headless/host_options.h"
#include "tests/support/test_support.h"

namespace testsupport {

class CenaHeadless {
 public:
  struct Opcoes {
    std::string scene = "Jogo";
    uint64_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string language = "en";
    std::string dataDir;  // empty: a fresh temporary folder, removed afterwards
  };

  CenaHeadless();
  explicit CenaHeadless(Opcoes opcoes);
  ~CenaHeadless();

  // False when the host could not start; Error() says why.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

  engine::World& World() { return *world_; }
  engine::AutomationDriver& Driver() { return *driver_; }
  const std::string& DataDir() const { return dataDir_; }
  float Dt() const { return dt_; }

  void Frames(int n);
  // Unscaled seconds, as the driver's `seconds` command.
  void Seconds(float s);
  // One driver command; its JSON answer.
  std::string Run(const std::string& command);

 private:
  std::unique_ptr<TempDir> temp_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::AutomationDriver> driver_;
  std::string dataDir_;
  std::string error_;
  float dt_ = 1.0f / 60.0f;
  bool ok_ = false;
  bool logFileOpen_ = false;
};

// A driver command that must answer ok; the test fails with the answer otherwise.
void Ok(CenaHeadless& cena, const std::string& comando);
// The text of the label at the path, or a note naming the path when no label is there.
std::string Rotulo(CenaHeadless& cena, const std::string& caminho);
// The node at the path exists and shows.
bool Mostrando(CenaHeadless& cena, const std::string& caminho);

}  // namespace testsupport
