// Achievements and leaderboards in the real scene headless, against the simulated game service:
// thresholds, which kinds a run examines, unlocks remembered once, faults of the service, sign-in
// answers reaching the current screen across a reload, and the account across two program runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/label.h"
#include "game/common/tipo_conquista.h"
#include "game/progress/player_info.h"
#include "game/progress/save_game_manager.h"
#include "game/services/conquista_por_toque_helper.h"
#include "game/services/servico_ids.h"
#include "game/services/social_helper.h"
#include "tests/game/support/cena_headless.h"

namespace social_helper_test {

using game::Conquista;
using game::PlayerInfo;
using game::SocialHelper;
using game::TipoAnimal;
using game::TipoConquista;
using testsupport::CenaHeadless;

// Reaches the simulated service through the world's Sdk system, so a scene must have been built
// before it is called. It returns a reference: settings changed here act on the service the game's
// own code is talking to, and Record() shows what that same service has kept.
engine::LocalGameServices& Servico(CenaHeadless& cena) {
  return cena.World().GetSystem<engine::Sdk>()->GamesSim();
}

// The scene with the service answering at once-ish; the social flag as given, before the first frame.
void Comecar(CenaHeadless& cena, bool social = true) {
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  Servico(cena).settings.latency = 0.1f;
  Servico(cena).settings.playerName = "Ana";
  // The flag goes in before the first frame because the scene signs in by itself at its start when
  // the flag is on; set after the frame, it would come too late for that.
  PlayerInfo::GetInstance()->GetOpcoes().SetSocial(social);
  cena.Frames(1);
}

// Relies on the automatic sign-in rather than calling Logar: Comecar leaves the social flag on,
// and 0.3 s is three times the 0.1 s latency, so the answer has arrived when the check is made.
void Logado(CenaHeadless& cena) {
  Comecar(cena);
  cena.Seconds(0.3f);
  ASSERT_TRUE(Servico(cena).IsSignedIn());
}

// Counts every request found in the log kept in memory, not just those of the last step, so
// callers take the number before and after an action and compare the two.
int PedidosDeDesbloqueio() {
  const auto& linhas = engine::Log::Lines();
  return static_cast<int>(std::count_if(linhas.begin(), linhas.end(), [](const std::string& l) {
    return l.rfind("game services: unlock achievement ", 0) == 0;
  }));
}

// Builds a one-off entry whose service id is the game id with a prefix: "A" is reported to the
// service as "svc_A". The two differ, so a test can tell an unlock kept in the profile from one
// recorded by the service.
Conquista Uma(const char* id, TipoConquista tipo, int valor) {
  return Conquista{id, std::string("svc_") + id, "", valor, tipo};
}

// ---- the list asset ----------------------------------------------------------------------------

TEST(ListaConquistasAsset, FortyFourEntriesEachServiceNameOnceWithValidKinds) {
  CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  cena.Frames(1);
  const std::vector<Conquista>& lista = SocialHelper::conquistas.conquistas;
  ASSERT_EQ(lista.size(), 44u);

  std::set<std::string> ids, servicos;
  int primeiraHora = 0, semanas = 0;
  bool tem11 = false, tem14 = false, tem20 = false;
  for (const Conquista& c : lista) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(ids.insert(c.id).second) << "game id used twice";
    EXPECT_TRUE(servicos.insert(c.idGoogle).second) << "service id used twice";
    EXPECT_FALSE(game::ServicoIds::NomeDe(c.idGoogle).empty()) << "not a ServicoIds value: " << c.idGoogle;
    const int tipo = static_cast<int>(c.tipo);
    EXPECT_GE(tipo, 0);
    EXPECT_LE(tipo, game::kUltimoTipoConquista);
    tem11 |= c.tipo == TipoConquista::URSO;
    tem14 |= c.tipo == TipoConquista::CLT_URSO;
    tem20 |= c.tipo == TipoConquista::TOCAR_PERSONAGEM;
    // A first hour is some 40 runs of up to a kilometre or two, a few capes, peppers and pots.
    const bool pequeno = (c.tipo == TipoConquista::DISTANCIA_CORRIDA && c.valor <= 1000) ||
                         (c.tipo == TipoConquista::DISTANCIA_TOTAL && c.valor <= 20000) ||
                         ((c.tipo == TipoConquista::CAPA_HEROI || c.tipo == TipoConquista::PIMENTA ||
                           c.tipo == TipoConquista::AGUA) &&
                          c.valor <= 3) ||
                         (c.tipo == TipoConquista::DISTANCIA_VOANDO && c.valor <= 200);
    // A bool adds 1 or 0. A DISTANCIA_CORRIDA entry of 500 counts here, one of 1500 does not; the
    // limits are inclusive, so 1000 counts as well.
    primeiraHora += pequeno;
    // The long-term goals use the opposite comparison: a DISTANCIA_TOTAL of 100000 or more counts,
    // 99999 does not. A total of 50000 lies between the bounds and counts for neither tally.
    semanas += (c.tipo == TipoConquista::DISTANCIA_TOTAL && c.valor >= 100000) ||
               (c.tipo == TipoConquista::DISTANCIA_VOANDO && c.valor >= 10000) ||
               (c.tipo == TipoConquista::CAPA_HEROI && c.valor >= 100);
  }
  // Each id was already found to be a ServicoIds value and to occur once, so equal sizes leave no
  // name without an entry.
  EXPECT_EQ(servicos.size(), game::ServicoIds::Conquistas().size()) << "every ServicoIds name once";
  EXPECT_TRUE(tem11 && tem14 && tem20);
  EXPECT_GE(primeiraHora, 4);
  EXPECT_GE(semanas, 3);
  for (const auto& nome :
       {"achievement_100km_just_that", "achievement_ace_of_skies", "achievement_flying_low",
        "achievement_what_im_flying", "achievement_its_better_to_fly"}) {
    for (const Conquista& c : lista)
      if (game::ServicoIds::NomeDe(c.idGoogle) == nome) {
        SCOPED_TRACE(nome);
        // The name itself states a distance, so its threshold is pinned to 100 km in metres; for
        // the other names only the kind is fixed and the threshold may be tuned.
        if (std::string(nome) == "achievement_100km_just_that")
          EXPECT_EQ(c.valor, 100000);
        else
          EXPECT_EQ(c.tipo, TipoConquista::DISTANCIA_VOANDO) << "a name about flying is a flight kind";
      }
  }
}

// ---- the check after a run ----------------------------------------------------------------------

TEST(SocialHelperVerificacao, ThresholdsAndTheKindsARunExamines) {
  struct Caso {
    const char* nome;
    Conquista conquista;
    TipoAnimal especie;
    int nivel;
    int distancia;
    void (*perfil)(PlayerInfo&);
    bool desbloqueia;
  };
  auto nada = [](PlayerInfo&) {};
  auto cincoMilComCao = [](PlayerInfo& pi) {
    pi.AddDistanciaCorridaComAnimal(game::CodigoAnimais::AN001, 5000);
  };
  auto quaseCincoMil = [](PlayerInfo& pi) {
    pi.AddDistanciaCorridaComAnimal(game::CodigoAnimais::AN001, 4999);
  };
  // The second argument decides whether the coins count as picked up: the same 10 coins reach the
  // MOEDAS threshold of 10 with true and miss it with false.
  auto dezMoedas = [](PlayerInfo& pi) { pi.AddMoedas(10, true); };
  auto dezMoedasGanhas = [](PlayerInfo& pi) { pi.AddMoedas(10, false); };
  // Level 2 is the park. The first call carries only zeros, so the 2000 that meets the PARQUE
  // threshold comes from the second one.
  auto duasMilNoParque = [](PlayerInfo& pi) {
    pi.AtualizarInfoCenario(2, 0, 0);
    pi.AtualizarInfoCenario(2, 2000, 0);
  };
  // Pairs such as 1000 against 999 and 5000 against 4999 fix the comparison as reached-or-passed.
  // In the rows with threshold 0 the amount cannot be the reason for a refusal, so a false there
  // means that the kind was not examined for that species and level.
  const Caso casos[] = {
      {"a run of exactly 1000 m", Uma("A", TipoConquista::DISTANCIA_CORRIDA, 1000), TipoAnimal::CAO, 1, 1000,
       nada, true},
      {"a run of 999 m", Uma("A", TipoConquista::DISTANCIA_CORRIDA, 1000), TipoAnimal::CAO, 1, 999, nada,
       false},
      {"dogs' total at 5000", Uma("A", TipoConquista::CAO, 5000), TipoAnimal::CAO, 1, 0, cincoMilComCao,
       true},
      {"dogs' total at 4999", Uma("A", TipoConquista::CAO, 5000), TipoAnimal::CAO, 1, 0, quaseCincoMil,
       false},
      {"coins picked up", Uma("A", TipoConquista::MOEDAS, 10), TipoAnimal::GATO, 3, 0, dezMoedas, true},
      {"coins earned are not picked up", Uma("A", TipoConquista::MOEDAS, 10), TipoAnimal::GATO, 3, 0,
       dezMoedasGanhas, false},
      {"the park's total in a park run", Uma("A", TipoConquista::PARQUE, 2000), TipoAnimal::CAO, 2, 0,
       duasMilNoParque, true},
      // Only the run's species and level: a threshold of 0 is reached by any run that looks.
      {"dog run, dog kind", Uma("A", TipoConquista::CAO, 0), TipoAnimal::CAO, 2, 0, nada, true},
      {"dog run, bones", Uma("A", TipoConquista::OSSOS, 0), TipoAnimal::CAO, 2, 0, nada, true},
      {"dog run in the park, park kind", Uma("A", TipoConquista::PARQUE, 0), TipoAnimal::CAO, 2, 0, nada,
       true},
      {"dog run, cat kind", Uma("A", TipoConquista::GATO, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"dog run, balls of yarn", Uma("A", TipoConquista::NOVELOS, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"dog run, grapes", Uma("A", TipoConquista::UVAS, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"park run, neighbourhood", Uma("A", TipoConquista::BAIRRO, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"park run, Halloween", Uma("A", TipoConquista::HALLOWEEN, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"park run, North Pole", Uma("A", TipoConquista::NATAL, 0), TipoAnimal::CAO, 2, 0, nada, false},
      {"the bear kind never", Uma("A", TipoConquista::URSO, 0), TipoAnimal::CAO, 1, 5000, nada, false},
      {"the bear's collectible never", Uma("A", TipoConquista::CLT_URSO, 0), TipoAnimal::CAO, 1, 5000, nada,
       false},
      {"the tap kind never by a run", Uma("A", TipoConquista::TOCAR_PERSONAGEM, 0), TipoAnimal::CAO, 1, 5000,
       nada, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new scene for each case, as all of them use the id "A": an unlock left over from one row
    // would decide the next.
    CenaHeadless cena;
    Logado(cena);
    PlayerInfo& pi = *PlayerInfo::GetInstance();
    c.perfil(pi);
    // Replaces the whole list, so no entry of the real asset can unlock or send a request during
    // the case.
    SocialHelper::conquistas.conquistas = {c.conquista};
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, c.especie, c.nivel, c.distancia);
    cena.Seconds(0.3f);
    EXPECT_EQ(pi.TemConquista("A"), c.desbloqueia);
    EXPECT_EQ(Servico(cena).Record().achievements.count("svc_A") > 0, c.desbloqueia);
  }
}

TEST(SocialHelperVerificacao, AnUnlockIsRequestedUntilConfirmedAndRememberedOnce) {
  struct Caso {
    const char* nome;
    int falhas;  // reports the service fails first
    bool trava;  // the first report never comes back
    bool duas;   // every answer comes twice
    bool noPerfilDepoisDaPrimeira;
  };
  const Caso casos[] = {
      {"confirmed at once", 0, false, false, true},
      {"the first report fails: retried at the next check", 1, false, false, false},
      {"the first report hangs: retried at the next check", 0, true, false, false},
      {"the answer comes twice: one entry", 0, false, true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    Logado(cena);
    PlayerInfo& pi = *PlayerInfo::GetInstance();
    SocialHelper::conquistas.conquistas = {Uma("A", TipoConquista::DISTANCIA_CORRIDA, 100)};
    auto& s = Servico(cena).settings;
    // A run reports both its unlocks and its score, and this count fails whichever reports come
    // first. The case with 1 expects "A" to be missing, so it depends on the unlock being sent
    // ahead of the score.
    s.failNextReports = c.falhas;
    s.reportsHang = c.trava;
    s.reportsTwice = c.duas;
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 1, 500);
    cena.Seconds(0.5f);
    EXPECT_EQ(pi.TemConquista("A"), c.noPerfilDepoisDaPrimeira);

    // Only the hang has to be lifted by hand: the failure count is used up by the first check, and
    // double answers stay on for the rest of the case.
    s.reportsHang = false;
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 1, 500);
    cena.Seconds(0.5f);
    EXPECT_EQ(std::count(pi.GetListaConquistasDesbloqueadasIDs().begin(),
                         pi.GetListaConquistasDesbloqueadasIDs().end(), "A"),
              1);
    // Owned now: a third check asks nothing.
    const int antes = PedidosDeDesbloqueio();
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 1, 500);
    cena.Seconds(0.5f);
    // The profile would look the same if a needless request had been sent, so the log is what
    // shows that none was.
    EXPECT_EQ(PedidosDeDesbloqueio(), antes);
  }
}

TEST(SocialHelperVerificacao, TheScoreGoesToTheLevelsLeaderboardAndLevelFiveToNone) {
  CenaHeadless cena;
  Logado(cena);
  ASSERT_EQ(SocialHelper::listaPlacares.size(), 4u);
  std::set<std::string> ids;
  for (const game::Placar& p : SocialHelper::listaPlacares) ids.insert(p.idGoogle);
  EXPECT_EQ(ids.size(), 4u) << "level 4 has a leaderboard of its own";
  EXPECT_EQ(SocialHelper::listaPlacares[0].id, "P01");
  EXPECT_EQ(SocialHelper::listaPlacares[3].id, "P04");

  SocialHelper* social = SocialHelper::GetInstance();
  social->AtualizarPlacar(4, 700);
  social->AtualizarPlacar(4, 300);  // every run is posted; the service keeps the best
  // Levels 5 and 0 lie on either side of the four leaderboards, so neither 9000 may appear
  // anywhere: one board remains, with best 700 out of two posts.
  social->AtualizarPlacar(5, 9000);
  social->AtualizarPlacar(0, 9000);
  cena.Seconds(0.5f);
  const auto& boards = Servico(cena).Record().leaderboards;
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards.begin()->first, game::ServicoIds::leaderboard_north_pole);
  EXPECT_EQ(boards.begin()->second.best, 700);
  EXPECT_EQ(boards.begin()->second.postCount, 2);
}

TEST(SocialHelperVerificacao, AScoreTheServiceFailedIsPostedAgainAtTheNextCheck) {
  CenaHeadless cena;
  Logado(cena);
  PlayerInfo& pi = *PlayerInfo::GetInstance();
  // With no achievements to report, the score is the run's only report, so the single failure set
  // below must fall on it.
  SocialHelper::conquistas.conquistas.clear();
  Servico(cena).settings.failNextReports = 1;
  SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 2, 1500);
  cena.Seconds(0.3f);
  EXPECT_TRUE(Servico(cena).Record().leaderboards.empty());

  SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 3, 400);
  cena.Seconds(0.3f);
  // The 1500 on the park's board comes from the run that failed: the check that delivered it
  // belonged to a run on level 3, whose own 400 went to another board.
  const auto& boards = Servico(cena).Record().leaderboards;
  ASSERT_TRUE(boards.count(game::ServicoIds::leaderboard_park));
  EXPECT_EQ(boards.at(game::ServicoIds::leaderboard_park).best, 1500);
  EXPECT_EQ(boards.at(game::ServicoIds::leaderboard_halloween).best, 400);

  // Once kept, it is not posted again.
  SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 3, 300);
  cena.Seconds(0.3f);
  EXPECT_EQ(boards.at(game::ServicoIds::leaderboard_park).postCount, 1);
}

TEST(SocialHelperVerificacao, OfflineOrSignedOutLosesNoLocalProgress) {
  for (bool offline : {true, false}) {
    SCOPED_TRACE(offline ? "offline" : "signed out");
    CenaHeadless cena;
    Logado(cena);
    PlayerInfo& pi = *PlayerInfo::GetInstance();
    // C01 must still be the only entry afterwards: the 5000 m run may add nothing to the list, as
    // an unlock enters the profile only once the service has confirmed it.
    pi.AddConquista("C01");
    pi.AddMoedas(50, true);
    if (offline)
      Servico(cena).settings.offline = true;
    else
      Servico(cena).DropSignIn();
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 1, 5000);
    SocialHelper::GetInstance()->Logar();
    cena.Seconds(1.0f);
    EXPECT_EQ(pi.GetListaConquistasDesbloqueadasIDs(), std::vector<std::string>{"C01"});
    EXPECT_EQ(pi.ObterMoedasColetadas(), 50);
    EXPECT_TRUE(Servico(cena).Record().leaderboards.empty());
  }
}

TEST(SocialHelperVerificacao, TheTapTriggerUnlocksItsAchievementOnce) {
  CenaHeadless cena;
  Logado(cena);
  engine::Node* avo = cena.World().CreateNode("vovo");
  auto* toque = avo->AddComponent<game::ConquistaPorToqueHelper>();
  toque->idConquista = "C08";
  toque->OnTap();
  cena.Seconds(0.3f);
  EXPECT_TRUE(PlayerInfo::GetInstance()->TemConquista("C08"));
  const int antes = PedidosDeDesbloqueio();
  // The second tap finds C08 in the profile and must send no request; the log count is the
  // evidence.
  toque->OnTap();
  cena.Seconds(0.3f);
  EXPECT_EQ(PedidosDeDesbloqueio(), antes);
}

// ---- sign-in and the controls -------------------------------------------------------------------

// Controls the menu will hold, made for the test and given to the current instance.
struct Controles {
  engine::Node* btLogar;
  engine::Node* btConquistas;
  engine::Node* btPlacares;
  engine::Node* sair;
  engine::Label* nome;
};

// Hands the controls to whichever SocialHelper is current at the moment of the call, so a test
// that reloads the scene has to call it after the reload for the new instance to get them.
Controles DarControles(CenaHeadless& cena) {
  engine::World& w = cena.World();
  Controles c{w.CreateNode("btLogar"), w.CreateNode("btConquistas"), w.CreateNode("btPlacares"),
              w.CreateNode("sair"), w.CreateNode("lbNome")->AddComponent<engine::Label>()};
  // The scene's defaults show everything.
  SocialHelper* s = SocialHelper::GetInstance();
  s->btLogarComOGoogle = c.btLogar;
  s->btConquistasMenu = c.btConquistas;
  s->btPlacaresGameOver = c.btPlacares;
  s->servicoLogoutUI = c.sair;
  s->lbNomeJogador = c.nome;
  return c;
}

// "in" (signed-in controls), "out", or what is inconsistent.
std::string Mostra(const Controles& c) {
  // Each state demands that all five controls agree, so a single one left behind gives "mixed" and
  // fails whichever state the test expected.
  const bool dentro = c.btConquistas->ActiveSelf() && c.btPlacares->ActiveSelf() && c.sair->ActiveSelf() &&
                      c.nome->GetNode().ActiveSelf() && !c.btLogar->ActiveSelf();
  const bool fora = !c.btConquistas->ActiveSelf() && !c.btPlacares->ActiveSelf() && !c.sair->ActiveSelf() &&
                    !c.nome->GetNode().ActiveSelf() && c.btLogar->ActiveSelf();
  return dentro ? "in " + c.nome->Text() : fora ? "out" : "mixed";
}

TEST(SocialHelperLogin, SignInOutcomesFromTheButton) {
  struct Caso {
    const char* nome;
    engine::SignInStatus resultado;
    bool trava;
    const char* mostra;
  };
  const Caso casos[] = {
      {"success", engine::SignInStatus::SUCCESS, false, "in Ana"},
      {"failure", engine::SignInStatus::FAILED, false, "out"},
      {"cancelled at the prompt", engine::SignInStatus::CANCELLED, false, "out"},
      {"hangs", engine::SignInStatus::SUCCESS, true, "out"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    CenaHeadless cena;
    Comecar(cena, false);
    Controles ui = DarControles(cena);
    cena.Frames(1);
    EXPECT_FALSE(Servico(cena).IsSignedIn()) << "no sign-in with the social flag off";
    Servico(cena).settings.signInOutcome = c.resultado;
    Servico(cena).settings.signInHangs = c.trava;
    SocialHelper::GetInstance()->Logar();
    EXPECT_TRUE(PlayerInfo::GetInstance()->GetOpcoes().SocialOn());
    engine::PrefsStore& prefs = cena.World().GetSystem<engine::Platform>()->prefs;
    // No time passes between Logar and this read, so the flag found in the store was written
    // before the answer to the sign-in could arrive.
    const std::string salvo = prefs.GetString(game::SaveGameManager::kChaveSave);
    EXPECT_NE(salvo.find("\"social\":1"), std::string::npos) << "saved before the sign-in";
    cena.Seconds(0.5f);
    EXPECT_EQ(Mostra(ui), c.mostra);
  }
}

TEST(SocialHelperLogin, ALateAnswerReachesTheScreenOfTheReloadedScene) {
  for (bool trava : {false, true}) {
    SCOPED_TRACE(trava ? "the sign-in hangs across the reload" : "the answer comes after the reload");
    CenaHeadless cena;
    ASSERT_TRUE(cena.Ok());
    // Set up by hand instead of through Comecar, whose 0.1 s latency would let the answer in
    // before the reload. Here it is due 2 s after the first frame: 0.5 s pass in the old scene and
    // 2 s more in the new one.
    Servico(cena).settings.latency = 2.0f;
    Servico(cena).settings.signInHangs = trava;
    Servico(cena).settings.playerName = "Ana";
    PlayerInfo::GetInstance()->GetOpcoes().SetSocial(true);
    cena.Frames(1);  // the automatic sign-in is asked
    cena.Seconds(0.5f);
    cena.World().LoadScene("Jogo");
    cena.Frames(1);  // the new scene is built; its components start next frame
    SocialHelper* nova = SocialHelper::GetInstance();
    ASSERT_NE(nova, nullptr);
    Controles ui = DarControles(cena);
    cena.Frames(1);
    EXPECT_EQ(Mostra(ui), "out") << "signed-out controls while the sign-in is on its way";
    cena.Seconds(2.0f);
    EXPECT_EQ(SocialHelper::GetInstance(), nova);
    EXPECT_EQ(Mostra(ui), trava ? "out" : "in Ana");
  }
}

TEST(SocialHelperLogin, TheServiceSigningThePlayerOutIsNoticedWithinASecond) {
  CenaHeadless cena;
  Logado(cena);
  Controles ui = DarControles(cena);
  // The sign-in finished before the controls were handed over, and until they are updated they
  // show everything, so the display is brought up to date by hand.
  SocialHelper::GetInstance()->AtualizarUI(true);
  ASSERT_EQ(Mostra(ui), "in Ana");
  Servico(cena).DropSignIn();
  // Just over a second, the longest the helper may take to notice.
  cena.Seconds(1.05f);
  EXPECT_EQ(Mostra(ui), "out");

  // The player signs out: the flag goes off and the next start asks nothing.
  SocialHelper::GetInstance()->Logar();
  cena.Seconds(0.5f);
  ASSERT_EQ(Mostra(ui), "in Ana");
  SocialHelper::GetInstance()->Deslogar();
  // Checked with no frame in between: signing out takes effect within the call, unlike signing in,
  // which waits for the service.
  EXPECT_EQ(Mostra(ui), "out");
  EXPECT_FALSE(PlayerInfo::GetInstance()->GetOpcoes().SocialOn());
  EXPECT_FALSE(Servico(cena).IsSignedIn());
}

TEST(SocialHelperLogin, TheAccountUnlocksAndScoresSurviveARestartOfTheProgram) {
  testsupport::TempDir dir;
  {
    CenaHeadless::Opcoes o;
    o.dataDir = dir.Path();
    CenaHeadless cena(o);
    Logado(cena);
    PlayerInfo& pi = *PlayerInfo::GetInstance();
    // 600 m on level 2 serves both halves of the check: it passes C13's 500 m and goes to the
    // park's board as its score.
    SocialHelper::GetInstance()->ReportarFimDaCorrida(pi, TipoAnimal::CAO, 2, 600);
    cena.Seconds(0.5f);
    ASSERT_TRUE(pi.TemConquista("C13"));  // warming up: 500 m in one run
    // Saved explicitly; leaving the block then ends the first program before the second opens the
    // same folder.
    game::SaveGameManager::Salvar(&pi);
  }
  CenaHeadless::Opcoes o;
  o.dataDir = dir.Path();
  CenaHeadless cena(o);
  Comecar(cena);
  cena.Seconds(0.3f);
  EXPECT_TRUE(Servico(cena).IsSignedIn()) << "the social flag was stored";
  EXPECT_TRUE(PlayerInfo::GetInstance()->TemConquista("C13"));
  // This second run reports nothing, so whatever the record holds was read back from the data
  // folder.
  const auto& registro = Servico(cena).Record();
  ASSERT_TRUE(registro.achievements.count(game::ServicoIds::achievement_warming_up));
  EXPECT_TRUE(registro.achievements.at(game::ServicoIds::achievement_warming_up).unlocked);
  ASSERT_TRUE(registro.leaderboards.count(game::ServicoIds::leaderboard_park));
  EXPECT_EQ(registro.leaderboards.at(game::ServicoIds::leaderboard_park).best, 600);
}

}  // namespace social_helper_test
