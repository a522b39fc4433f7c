// The order the real scene's components actually step in, during a run.

#include <gtest/gtest.h>


#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_order.h"
#include "engine/core/world.h"
#include "game/run/game_manager.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

struct Passo {
  const engine::Component* componente;
  engine::StepKind tipo;
};

// The game's own types are those in namespace game (engine types never are).
bool DoJogo(const engine::Component& c) { return std::string(typeid(c).name()).rfind("N4game", 0) == 0; }

// The game's types in the order they first stepped, each once; `contiguo` false when a type's
// components were split by another type's.
std::vector<std::string> Sequencia(const std::vector<Passo>& passos, engine::StepKind tipo, bool& contiguo) {
  std::vector<std::string> tipos;
  contiguo = true;
  for (const Passo& p : passos) {
    if (p.tipo != tipo || !DoJogo(*p.componente)) continue;
    const std::string& nome = p.componente->Type().name;
    if (!tipos.empty() && tipos.back() == nome) continue;
    for (const std::string& visto : tipos) contiguo = contiguo && visto != nome;
    tipos.push_back(nome);
  }
  return tipos;
}

// Where each of `esperados` stands in `sequencia`; -1 when it did not step.
std::vector<int> Posicoes(const std::vector<std::string>& sequencia,
                          const std::vector<std::string>& esperados) {
  std::vector<int> posicoes;
  for (const std::string& e : esperados) {
    int at = -1;
    for (size_t i = 0; i < sequencia.size(); ++i)
      if (sequencia[i] == e) at = static_cast<int>(i);
    posicoes.push_back(at);
  }
  return posicoes;
}

std::string Juntar(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

TEST(OrdemDosComponentes, ARunningFrameStepsInTheDeclaredOrder) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  ASSERT_NE(cena.Run("set static GameManager.jogarDeNovo true").find("\"ok\":true"), std::string::npos);
  ASSERT_NE(cena.Run("until GameManager.inicializado == true 10").find("\"ok\":true"), std::string::npos);
  cena.Frames(2);

  std::vector<Passo> passos;
  passos.reserve(20000);
  cena.World().SetStepObserver(
      [](void* user, const engine::Component& c, engine::StepKind tipo) {
        static_cast<std::vector<Passo>*>(user)->push_back({&c, tipo});
      },
      &passos);
  cena.World().Step(engine::Clock::kFixedDeltaTime);  // one fixed step too
  cena.World().SetStepObserver(nullptr);

  bool contiguo = false;
  const std::vector<std::string> porQuadro = Sequencia(passos, engine::StepKind::UPDATE, contiguo);
  EXPECT_TRUE(contiguo) << Juntar(porQuadro);
  // The street's segments are built after the HUD, yet step before it.
  const std::vector<std::string> nucleo = {"GameManager", "PlayerController", "Cenario", "HUD", "JoystickVirtual"};
  // Types with no step of their own are not walked at all: the player status, rects, meshes.
  std::set<std::string> parados;
  for (const Passo& p : passos)
    for (const char* nome : {"PlayerStatus", "RectTransform", "MeshRenderer", "Label"})
      if (p.componente->Type().name == nome) parados.insert(nome);
  EXPECT_TRUE(parados.empty()) << "walked with no step of their own: " << Juntar({parados.begin(), parados.end()});
  const std::vector<int> posicoes = Posicoes(porQuadro, nucleo);
  for (size_t i = 0; i < nucleo.size(); ++i) {
    EXPECT_GE(posicoes[i], 0) << nucleo[i] << " did not step: " << Juntar(porQuadro);
    if (i > 0) {
      EXPECT_LT(posicoes[i - 1], posicoes[i])
          << nucleo[i - 1] << " before " << nucleo[i] << ": " << Juntar(porQuadro);
    }
  }
  EXPECT_EQ(porQuadro.front(), "GameManager") << "the run controller steps first of the game's components";

  const std::vector<std::string> fixos = Sequencia(passos, engine::StepKind::FIXED, contiguo);
  EXPECT_EQ(fixos, porQuadro) << "fixed steps follow the per-frame order";

  const std::vector<std::string> tardios = Sequencia(passos, engine::StepKind::LATE, contiguo);
  EXPECT_TRUE(contiguo) << Juntar(tardios);
  const std::vector<int> tarde = Posicoes(tardios, {"CameraManager", "JoystickVirtual"});
  EXPECT_EQ(tarde[0], 0) << "the camera follows first: " << Juntar(tardios);
  EXPECT_GT(tarde[1], tarde[0]) << "the stick's output after the camera: " << Juntar(tardios);

  // Every game component that steps has a declared place in both walks.
  std::set<std::string> semOrdem;
  for (const Passo& p : passos)
    if (DoJogo(*p.componente)) {
      const engine::StepOrder o = engine::ComponentOrder::Of(p.componente->Type());
      if (o.update == 0 || o.late == 0) semOrdem.insert(p.componente->Type().name);
    }
  EXPECT_TRUE(semOrdem.empty()) << "no declared order: " << Juntar({semOrdem.begin(), semOrdem.end()});
}

}  // namespace
}  // namespace game
