// The game service's own screens drawn in the game, in the real scene headless: the achievements
// list, the leaderboards among rivals, the sign-in prompt, closed by clicks through the driver and
// kept across a scene reload.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/sdk/sdk.h"
#include "game/progress/player_info.h"
#include "game/services/servico_ids.h"
#include "game/services/social_helper.h"
#include "game/services/tela_servicos_jogo.h"
#include "tests/game/support/cena_headless.h"

namespace tela_servicos_jogo_test {

using game::SocialHelper;
using game::TelaServicosJogo;
using testsupport::CenaHeadless;

// The driver's success answer up to but not including its closing brace, so rfind(kOk, 0) == 0
// accepts it whether or not a value follows.
constexpr const char* kOk = "{\"ok\":true";

// The simulated service belongs to the scene's own world, so settings changed through this
// reference last only as long as that CenaHeadless.
engine::LocalGameServices& Servico(CenaHeadless& cena) {
  return cena.World().GetSystem<engine::Sdk>()->GamesSim();
}

// Returns the driver's whole JSON answer, not the bare text, so expected strings carry the wrapper
// and a failed command shows up as a mismatch.
std::string Label(CenaHeadless& cena, const std::string& caminho) { return cena.Run("get label " + caminho); }

// False both when no node sits at the path and when the node, or a parent of it, is inactive.
bool Ativo(CenaHeadless& cena, const char* caminho) {
  engine::Node* n = cena.World().FindPath(caminho);
  return n && n->ActiveInHierarchy();
}

// Sets up the service before the first frame steps. The 0.3 s wait outlasts the 0.1 s latency, so
// with social on the player is already signed in on return, without a call to Logar; the prompt
// test passes false to start signed out.
void Entrar(CenaHeadless& cena, bool social = true) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  Servico(cena).settings.latency = 0.1f;
  Servico(cena).settings.playerName = "Ana";
  game::PlayerInfo::GetInstance()->GetOpcoes().SetSocial(social);
  cena.Frames(1);
  cena.Seconds(0.3f);
}

TEST(TelaServicosJogo, TheAchievementsListPagesClosesByPathAndOutlivesAReload) {
  CenaHeadless cena;
  Entrar(cena);
  ASSERT_TRUE(Servico(cena).IsSignedIn());
  // A 300 m run banked in the neighbourhood: "just a little run" (250 m) unlocks.
  game::PlayerInfo& pi = *game::PlayerInfo::GetInstance();
  pi.AtualizarInfoCenario(1, 300, 0);
  SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, game::TipoAnimal::CAO, 1, 300);
  cena.Seconds(0.3f);
  // Unlocking alone must not open the list; it takes the explicit request below.
  EXPECT_FALSE(Ativo(cena, "ServicosJogo/panelConquistas"));

  SocialHelper::GetInstance()->MostrarConquistasUI();
  cena.Frames(1);
  ASSERT_TRUE(Ativo(cena, "ServicosJogo/panelConquistas"));
  const std::string cartao = "ServicosJogo/panelConquistas/cartao/";
  // One of 44 is 2.27%, shown as 2%.
  EXPECT_EQ(Label(cena, cartao + "lbResumo"), "{\"ok\":true,\"value\":\"1 of 44 unlocked (2%)\"}");
  EXPECT_EQ(Label(cena, cartao + "lbConta"), "{\"ok\":true,\"value\":\"Ana\"}");
  EXPECT_EQ(Label(cena, cartao + "linha0/lbNome"), "{\"ok\":true,\"value\":\"Nice cape\"}");
  EXPECT_EQ(Label(cena, cartao + "linha0/lbEstado"), "{\"ok\":true,\"value\":\"0 / 1\"}");
  EXPECT_EQ(Label(cena, cartao + "linha2/lbEstado"), "{\"ok\":true,\"value\":\"300 / 50,000 m\"}");
  // Eight rows to a page: 44 achievements fill five pages and leave four for a sixth.
  EXPECT_EQ(Label(cena, cartao + "lbPagina"), "{\"ok\":true,\"value\":\"1 / 6\"}");

  // Page 4 holds "just a little run" (the 31st), unlocked by the 300 m run.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(cena.Run("click " + cartao + "btProxima").rfind(kOk, 0), 0u);
  // Pagina() counts from 0 while the label counts from 1, so three clicks from the first page give
  // 3. Row linha6 there is index 3 * 8 + 6 = 30, the 31st achievement.
  EXPECT_EQ(TelaServicosJogo::GetInstance()->Pagina(), 3);
  EXPECT_EQ(Label(cena, cartao + "linha6/lbNome"), "{\"ok\":true,\"value\":\"Just a little run\"}");
  EXPECT_EQ(Label(cena, cartao + "linha6/lbEstado"), "{\"ok\":true,\"value\":\"Unlocked\"}");

  // A scene reload leaves the service's screen where it is.
  engine::Node* tela = cena.World().FindPath("ServicosJogo");
  cena.World().LoadScene("Jogo");
  cena.Frames(3);
  // Comparing the pointer taken before the load proves the same node survived, not that an equal
  // one was built again.
  EXPECT_EQ(cena.World().FindPath("ServicosJogo"), tela);
  EXPECT_TRUE(Ativo(cena, "ServicosJogo/panelConquistas"));
  EXPECT_TRUE(Servico(cena).IsScreenOpen());

  ASSERT_EQ(cena.Run("click " + cartao + "btFechar").rfind(kOk, 0), 0u);
  EXPECT_FALSE(Servico(cena).IsScreenOpen());
  EXPECT_FALSE(Ativo(cena, "ServicosJogo/panelConquistas"));
}

TEST(TelaServicosJogo, ALeaderboardRanksThePlayersBestAmongTheRivals) {
  CenaHeadless cena;
  Entrar(cena);
  const auto rivais = TelaServicosJogo::PontosRivais(game::ServicoIds::leaderboard_neighborhood);
  // Two calls must agree, since the score chosen below is worked out from this copy and then
  // ranked against the scores the screen shows.
  EXPECT_EQ(rivais, TelaServicosJogo::PontosRivais(game::ServicoIds::leaderboard_neighborhood));
  // Strictly falling scores leave no ties among rivals, so the position expected below is
  // unambiguous.
  for (size_t i = 1; i < rivais.size(); ++i) EXPECT_GT(rivais[i - 1], rivais[i]);
  // Between the second and the third rival: third place.
  const int melhor = (rivais[1] + rivais[2]) / 2;
  SocialHelper::GetInstance()->AtualizarPlacar(1, melhor);
  // A worse score sent after the best one must not replace it; if it did, Ana would drop from
  // third place.
  SocialHelper::GetInstance()->AtualizarPlacar(1, 10);
  cena.Seconds(0.3f);
  SocialHelper::GetInstance()->MostrarPlacaresUI();
  cena.Frames(1);
  const std::string cartao = "ServicosJogo/panelPlacares/cartao/";
  EXPECT_EQ(Label(cena, cartao + "lbResumo"), "{\"ok\":true,\"value\":\"Neighborhood\"}");
  // Rows count from 0, so linha2 is the third place and reads #3.
  EXPECT_EQ(Label(cena, cartao + "linha2/lbNome"), "{\"ok\":true,\"value\":\"Ana\"}");
  EXPECT_EQ(Label(cena, cartao + "linha2/lbPosicao"), "{\"ok\":true,\"value\":\"#3\"}");
  // Level 4 has no score yet: rivals only.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(cena.Run("click " + cartao + "btProxima").rfind(kOk, 0), 0u);
  EXPECT_EQ(Label(cena, cartao + "lbResumo"), "{\"ok\":true,\"value\":\"North pole\"}");
  // With no row for the player the list is shorter, and the eighth row, linha7, stays hidden.
  EXPECT_FALSE(Ativo(cena, "ServicosJogo/panelPlacares/cartao/linha7"));
  ASSERT_EQ(cena.Run("click " + cartao + "btFechar").rfind(kOk, 0), 0u);
  EXPECT_FALSE(Servico(cena).IsScreenOpen());

  // The back key leaves it too.
  SocialHelper::GetInstance()->MostrarPlacaresUI();
  cena.Frames(1);
  ASSERT_TRUE(Ativo(cena, "ServicosJogo/panelPlacares"));
  ASSERT_EQ(cena.Run("key Escape tap").rfind(kOk, 0), 0u);
  // Checked straight after the key, with no further frame stepped by the test.
  EXPECT_FALSE(Servico(cena).IsScreenOpen());
  EXPECT_FALSE(Ativo(cena, "ServicosJogo/panelPlacares"));
}

// Runs the prompt once per button, each in a fresh scene so the first answer can't leak into the
// second. Entering signs the player in; cancelling closes the panel and leaves them signed out.
TEST(TelaServicosJogo, ThePromptAnswersWithThePlayersClick) {
  struct Caso {
    const char* botao;
    bool logado;
  };
  for (const Caso& c : {Caso{"btEntrar", true}, Caso{"btCancelar", false}}) {
    SCOPED_TRACE(c.botao);
    CenaHeadless cena;
    Entrar(cena, false);
    // Set before Logar, so that the request stays open until a button is clicked.
    Servico(cena).settings.promptWaitsForPlayer = true;
    SocialHelper::GetInstance()->Logar();
    // Thirty times the 0.1 s latency: a prompt still showing after this is waiting for the player,
    // not for the service.
    cena.Seconds(3);
    ASSERT_TRUE(Ativo(cena, "ServicosJogo/panelEntrar"));
    EXPECT_EQ(Label(cena, "ServicosJogo/panelEntrar/cartao/lbConta"),
              "{\"ok\":true,\"value\":\"Continue as Ana?\"}");
    ASSERT_EQ(cena.Run(std::string("click ServicosJogo/panelEntrar/cartao/") + c.botao).rfind(kOk, 0), 0u);
    cena.Seconds(0.3f);
    EXPECT_FALSE(Ativo(cena, "ServicosJogo/panelEntrar"));
    EXPECT_EQ(Servico(cena).IsSignedIn(), c.logado);
  }
}

}  // namespace tela_servicos_jogo_test
