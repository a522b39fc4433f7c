/*
 * Starts the real game world without a window and lets a test drive it. The constructor resets the
 * process-wide state, starts the host and, only if that worked, builds the automation driver on
 * the new world. Tests then step frames or send commands, and the free functions at the end turn
 * common checks into one call.
 */
#include "tests/game/support/cena_headless.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template_library.h"
#include "engine/host/headless/host_world.h"
#include "engine/ui/label.h"
#include "game/common/estado_processo.h"
#include "game/services/sons_sintetizados.h"

namespace testsupport {

CenaHeadless::CenaHeadless() : CenaHeadless(Opcoes{}) {}

// A failed start doesn't throw: ok_ stays false, error_ holds the reason and driver_ stays null,
// so check Ok() before calling Run.
CenaHeadless::CenaHeadless(Opcoes opcoes) : dt_(opcoes.dt) {
  game::ReiniciarEstadoDoProcesso();               // each scene starts as in a fresh process
  engine::TemplateLibrary::SetSharedParses(true);  // the same templates, parsed once per process
  game::CompartilharSonsSintetizados(true);        // and the same sounds rendered once
  engine::HostOptions options;
  options.headless = true;
  options.seed = opcoes.seed;
  options.frameTime = opcoes.dt;
  options.scene = opcoes.scene;
  options.assetsDir = PAWBOLT_ASSETS_DIR;
  options.language = opcoes.language;
  if (opcoes.dataDir.empty()) {
    temp_ = std::make_unique<TempDir>();
    options.dataDir = temp_->Path();
  } else {
    options.dataDir = opcoes.dataDir;
  }
  engine::HostWorldSettings settings;
  settings.hostName = "headless";
  engine::HostWorld started;
  ok_ = engine::StartHostWorld(options, std::move(settings), started, error_);
  dataDir_ = std::move(started.dataDir);
  logFileOpen_ = started.logFileOpen;
  world_ = std::move(started.world);
  if (ok_) driver_ = std::make_unique<engine::AutomationDriver>(*world_, dt_);
}

// The driver refers to the world, so it goes first. The log closes after the world, and temp_, a
// member, is destroyed only after this body ends.
CenaHeadless::~CenaHeadless() {
  driver_.reset();
  world_.reset();
  if (logFileOpen_) engine::Log::CloseFile();
}

void CenaHeadless::Frames(int n) {
  for (int i = 0; i < n; ++i) world_->Step(dt_);
}

// Rounds up to whole frames: 0.31 s at 60 frames a second is 18.6, so 19 are stepped.
void CenaHeadless::Seconds(float s) { Frames(static_cast<int>(std::ceil(s / dt_))); }

std::string CenaHeadless::Run(const std::string& command) { return driver_->Execute(command); }

void Ok(CenaHeadless& cena, const std::string& comando) {
  const std::string resposta = cena.Run(comando);
  ASSERT_NE(resposta.find("\"ok\":true"), std::string::npos) << comando << ": " << resposta;
}

std::string Rotulo(CenaHeadless& cena, const std::string& caminho) {
  engine::Node* n = cena.World().FindPathOrName(caminho);
  const auto* lb = n ? n->GetComponent<engine::Label>() : nullptr;
  return lb ? lb->Text() : "<no label at " + caminho + ">";
}

bool Mostrando(CenaHeadless& cena, const std::string& caminho) {
  engine::Node* n = cena.World().FindPathOrName(caminho);
  return n && n->ActiveInHierarchy();
}

}  // namespace testsupport
