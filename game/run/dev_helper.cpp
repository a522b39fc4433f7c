/*
 * Saves screenshots under names that do not repeat within a process, and grants coins once on
 * request. Update watches the key and calls SalvarScreenshot, which advances a static tick
 * counter, builds the file name from it and asks the renderer to write the image. The counter and
 * the last name outlive scene reloads and are cleared by the restart hook at the end.
 */
#include "game/run/dev_helper.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "game/common/estado_processo.h"
#include "game/player/player_status.h"
#include "game/progress/player_info.h"

namespace game {

void DevHelper::Update() {
  const engine::Input* input = GetWorld().GetSystem<engine::Input>();
  if (input && input->GetKeyDown(teclaScreenshot)) SalvarScreenshot();
}

std::string DevHelper::NomeScreenshot(int64_t ticks) {
  return engine::Concat(kPrefixoScreenshot, ticks, ".png");
}

bool DevHelper::SalvarScreenshot() {
  engine::World& world = GetWorld();
  const engine::Platform* platform = world.GetSystem<engine::Platform>();
  // Without a platform the clock reads 0, and the test below turns successive shots into 1, 2, 3
  // and so on.
  int64_t ticks = platform ? platform->clock.Now() : 0;
  // A frozen clock (headless runs) or two presses within one tick must not overwrite a shot.
  if (ticks <= ultimosTicks) ticks = ultimosTicks + 1;
  // Stored before the renderer is asked, so a failed shot uses up its number too, and
  // UltimoScreenshot names the last attempt, not the last success.
  ultimosTicks = ticks;
  ultimoScreenshot = NomeScreenshot(ticks);
  const std::string caminho =
      platform && !platform->dataDir.empty() ? platform->dataDir + "/" + ultimoScreenshot : ultimoScreenshot;

  // This text stands when there is no renderer, as Screenshot is then not called.
  std::string erro = "no renderer";
  engine::RenderSystem* render = world.GetSystem<engine::RenderSystem>();
  if (render && render->Screenshot(caminho, erro)) {
    engine::Log::Line("screenshot salvo em " + caminho);
    return true;
  }
  engine::Log::Line(engine::Concat("screenshot ", caminho, " falhou: ", erro));
  return false;
}

void DevHelper::AddMoedas() {
  if (PlayerInfo* perfil = PlayerInfo::GetInstance()) perfil->AddMoedas(addMoedas, false);
  if (PlayerStatus* status = PlayerStatus::GetInstance()) status->Atualizar();
  GetNode().SetActive(false);
}

ENGINE_REGISTER_COMPONENT(DevHelper, [](engine::FieldTable<DevHelper>& f) {
  f.Field("teclaScreenshot", &DevHelper::teclaScreenshot);
  f.Field("addMoedas", &DevHelper::addMoedas);
})

[[maybe_unused]] const bool reinicioDevHelper = (RegistrarReinicioDoProcesso([] {
                                                   DevHelper::ultimosTicks = 0;
                                                   DevHelper::ultimoScreenshot.clear();
                                                 }),
                                                 true);

}  // namespace game
