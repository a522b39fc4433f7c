#include "game/common/ordem_componentes.h"

#include "engine/core/component_order.h"
#include "engine/core/type_info.h"
#include "game/bot/piloto_automatico.h"
#include "game/localization/ui_texts_helper.h"
#include "game/menu/expositor_loja_coletavel.h"
#include "game/menu/loja_coletaveis_manager.h"
#include "game/menu/menu_manager.h"
#include "game/menu/popup_entrega_item.h"
#include "game/player/animal.h"
#include "game/player/coletavel_especie.h"
#include "game/player/item_capa_de_heroi.h"
#include "game/player/item_coletavel.h"
#include "game/player/item_estamina.h"
#include "game/player/item_pimenta.h"
#include "game/player/joystick_virtual.h"
#include "game/player/moeda.h"
#include "game/player/player_controller.h"
#include "game/player/player_status.h"
#include "game/player/pose_animal.h"
#include "game/run/camera_manager.h"
#include "game/run/cenario.h"
#include "game/run/dev_helper.h"
#include "game/run/game_manager.h"
#include "game/run/inimigo.h"
#include "game/run/mostrar_fps.h"
#include "game/run/neve.h"
#include "game/run/pose_crianca.h"
#include "game/run/world_curver.h"
#include "game/screens/aviso_arquivo_guardado.h"
#include "game/screens/dica_teclas.h"
#include "game/screens/hud.h"
#include "game/screens/safe_area.h"
#include "game/screens/tela_game_over.h"
#include "game/services/acessibilidade_manager.h"
#include "game/services/anuncios_helper.h"
#include "game/services/anuncios_helper_editor_proxy.h"
#include "game/services/aparencia_acessivel.h"
#include "game/services/audio_helper.h"
#include "game/services/conquista_por_toque_helper.h"
#include "game/services/mercado_itens_gratis.h"
#include "game/services/opcoes_manager.h"
#include "game/services/painel_teclas.h"
#include "game/services/social_helper.h"
#include "game/services/tela_servicos_jogo.h"

namespace game {

void DeclararOrdemDosComponentes() {
  // Per-frame steps (and fixed steps), top to bottom. The player moves with the run's speed of this
  // frame and the stick's steering of the last one; the kids chase the moved animal; the segments
  // recycle behind it; the HUD shows the outcome; the stick reads the touches last.
  const engine::TypeInfo* const porQuadro[] = {
      &GameManager::StaticType(),       // timers, capture, stamina, speed, recycling, origin shift
      &PlayerController::StaticType(),  // forward, steering, jump
      &PlayerStatus::StaticType(),
      &Inimigo::StaticType(),  // the kids
      &Cenario::StaticType(),  // the segments
      &HUD::StaticType(),
      &SafeArea::StaticType(),         // panels refitted to the screen's safe part before they draw
      &JoystickVirtual::StaticType(),  // touch handling
      &WorldCurver::StaticType(),      // the bend, from this frame's state
      &Neve::StaticType(),
      &TelaGameOver::StaticType(),
      &PopupEntregaItem::StaticType(),
      &LojaColetaveisManager::StaticType(),  // the offers follow this frame's balance
      &ExpositorLojaColetavel::StaticType(),
      &MenuManager::StaticType(),  // the menu's back key, after the item popup's own state
      &OpcoesManager::StaticType(),
      &AcessibilidadeManager::StaticType(),
      &AparenciaAcessivel::StaticType(),
      &PainelTeclas::StaticType(),  // a key at the prompt; the back key reaches it through the menu
      &MercadoItensGratis::StaticType(),
      &AvisoArquivoGuardado::StaticType(),
      &MostrarFPS::StaticType(),
      &DevHelper::StaticType(),
      &Animal::StaticType(),
      &ItemColetavel::StaticType(),  // pickups act on contacts only
      &Moeda::StaticType(),
      &ColetavelEspecie::StaticType(),
      &ItemCapaDeHeroi::StaticType(),
      &ItemEstamina::StaticType(),
      &ItemPimenta::StaticType(),
      &PoseAnimal::StaticType(),
      &PoseCrianca::StaticType(),
      &AnunciosHelper::StaticType(),
      &AnunciosHelperEditorProxy::StaticType(),
      &AudioHelper::StaticType(),
      &UITextsHelper::StaticType(),
      &DicaTeclas::StaticType(),
      &SocialHelper::StaticType(),
      &ConquistaPorToqueHelper::StaticType(),
      &TelaServicosJogo::StaticType(),  // the service's own screens follow the service
      &PilotoAutomatico::StaticType(),  // the bot: sees this frame's outcome, its keys act next frame
  };
  // Late steps, top to bottom: the camera follows the moved animal, the kids speak and park behind
  // the camera where it now is, the stick publishes its output for the next frame; poses last.
  const engine::TypeInfo* const tardios[] = {
      &CameraManager::StaticType(),   &Inimigo::StaticType(),
      &GameManager::StaticType(),  // coins far behind the animal, once the kids have moved
      &JoystickVirtual::StaticType(), &PoseAnimal::StaticType(), &PoseCrianca::StaticType(),
  };
  // A type named in one list only takes the next places of the other, after those named there, so
  // every game type has a place in both walks. Engine components keep 0 and step first, in
  // creation order.
  auto contem = [](const auto& lista, const engine::TypeInfo* tipo) {
    for (const engine::TypeInfo* t : lista)
      if (t == tipo) return true;
    return false;
  };
  int ordem = 0;
  for (const engine::TypeInfo* tipo : porQuadro) engine::ComponentOrder::SetUpdate(*tipo, ++ordem);
  for (const engine::TypeInfo* tipo : tardios)
    if (!contem(porQuadro, tipo)) engine::ComponentOrder::SetUpdate(*tipo, ++ordem);
  ordem = 0;
  for (const engine::TypeInfo* tipo : tardios) engine::ComponentOrder::SetLate(*tipo, ++ordem);
  for (const engine::TypeInfo* tipo : porQuadro)
    if (!contem(tardios, tipo)) engine::ComponentOrder::SetLate(*tipo, ++ordem);
}

namespace {
[[maybe_unused]] const bool ordemDeclarada = (DeclararOrdemDosComponentes(), true);
}  // namespace

}  // namespace game
