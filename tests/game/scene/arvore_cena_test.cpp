// The built game scene, written out node by node (path, tag, activity, transform, every component
// with every field), against a snapshot kept beside this test. The scene is assembled from one
// template per screen; the snapshot proves the assembly builds exactly the tree it means to, and
// shows any change to it as a readable diff.
//
// After a change to the scene that is meant, write the snapshot again and read its diff:
//   PAWBOLT_ATUALIZAR_RETRATO=1 build/tests/pawbolt_game_tests --gtest_filter='ArvoreCena.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/core/ref_contexts.h"
#include "engine/core/world.h"
#include "tests/game/support/cena_headless.h"

namespace game {
namespace {

const std::string kRetrato = std::string(PAWBOLT_ASSETS_DIR) + "/../tests/game/scene/arvore_cena_jogo.txt";

// Four decimals are plenty to tell values apart and keep the text the same for every compiler;
// -0 reads as 0.
engine::Json Arredondar(const engine::Json& j) {
  if (j.is_number_float()) {
    const double r = std::round(j.get<double>() * 1e4) / 1e4;
    return r == 0 ? engine::Json(0) : engine::Json(r);
  }
  if (j.is_array() || j.is_object()) {
    engine::Json out = j;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Arredondar(*it);
    return out;
  }
  return j;
}

std::string Texto(const engine::Json& j) { return Arredondar(j).dump(); }

void Escrever(const engine::Node& node, const engine::RefContext& refs, std::ostringstream& out) {
  const engine::Vec3 p = node.LocalPosition();
  const engine::Vec3 e = node.LocalEuler();
  const engine::Vec3 s = node.LocalScale();
  out << node.Path() << " tag=" << node.Tag() << " active=" << node.ActiveSelf()
      << " position=" << Texto({p.x, p.y, p.z}) << " rotation=" << Texto({e.x, e.y, e.z})
      << " scale=" << Texto({s.x, s.y, s.z}) << "\n";
  for (const auto& c : node.Components()) {
    const engine::TypeInfo& type = c->Type();
    out << "  " << type.name << " enabled=" << c->Enabled() << "\n";
    for (const engine::FieldInfo& field : type.fields)
      out << "    " << field.name << " = " << Texto(field.get(c.get(), refs)) << "\n";
  }
  for (const engine::Node* child : node.Children()) Escrever(*child, refs, out);
}

// Every root of the scene in order, references written as paths from the scene's roots. Nodes
// already queued for destruction (the level check's copies) are not part of the scene that runs.
std::string Arvore(engine::World& world) {
  const engine::SceneRefContext refs(world);
  std::ostringstream out;
  for (const engine::Node* root : world.Roots())
    if (!root->IsDestroyPending()) Escrever(*root, refs, out);
  return out.str();
}

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  return linhas;
}

// As the host builds it, before the first frame builds the street.
TEST(ArvoreCena, TheAssembledSceneMatchesItsSnapshot) {
  testsupport::CenaHeadless cena;
  ASSERT_TRUE(cena.Ok()) << cena.Error();
  const std::string arvore = Arvore(cena.World());

  if (std::getenv("PAWBOLT_ATUALIZAR_RETRATO")) {
    std::ofstream(kRetrato, std::ios::binary) << arvore;
    GTEST_SKIP() << "snapshot written: " << kRetrato;
  }
  std::ifstream in(kRetrato, std::ios::binary);
  ASSERT_TRUE(in) << "no snapshot at " << kRetrato;
  std::ostringstream lido;
  lido << in.rdbuf();

  // The first line that differs says what changed; the whole text would bury it.
  const std::vector<std::string> esperadas = Linhas(lido.str());
  const std::vector<std::string> obtidas = Linhas(arvore);
  for (size_t i = 0; i < esperadas.size() && i < obtidas.size(); ++i)
    ASSERT_EQ(obtidas[i], esperadas[i]) << "line " << i + 1 << " of " << kRetrato;
  EXPECT_EQ(obtidas.size(), esperadas.size()) << "lines in the built scene against the snapshot";
}

}  // namespace
}  // namespace game
