// The four levels as the configuration lists them, with their segment templates and initial blocks
// under assets/Cenarios: what a run needs of them to build the street, recycle it and shift it back
// to the origin without a visible jump.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/platform/json_io.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "game/common/estado_processo.h"
#include "game/run/cenario.h"
#include "game/run/config/configs_gerais_helper.h"
#include "game/run/config/configuracoes_gerais.h"
#include "game/run/neve.h"

namespace game {
namespace {

constexpr float kDistanciaLimite = 1000;  // the run controller's default shift distance
constexpr int kMaxMalhasPorSegmento = 200;

bool Inteiro(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

ConfiguracoesGeraisScriptabelObject LerConfiguracao() {
  const std::string arquivo = std::string(PAWBOLT_ASSETS_DIR) + "/ConfiguracoesGlobais.json";
  nlohmann::json json;
  std::string erro;
  ConfiguracoesGeraisScriptabelObject configs;
  EXPECT_EQ(engine::LoadJsonFile(arquivo, json, erro), engine::JsonLoadStatus::OK) << erro;
  EXPECT_TRUE(ConfiguracoesGeraisScriptabelObject::FromJson(json, "ConfiguracoesGlobais.json", configs, erro))
      << erro;
  return configs;
}

TEST(NiveisConfiguracao, FourLevelsInMenuOrderWithRisingCostsAndTheirOwnMusic) {
  const ConfiguracoesGeraisScriptabelObject configs = LerConfiguracao();
  struct Esperado {
    int id;
    const char* caminho;
    const char* trilha;
  };
  const Esperado esperados[] = {{1, "bairro", "trilhaBairro"},
                                {2, "parque", "trilhaParque"},
                                {3, "halloween", "trilhaHalloween"},
                                {4, "natal", "trilhaNatal"}};
  const auto& lista = configs.ListaCenarios();
  ASSERT_EQ(lista.size(), std::size(esperados));
  EXPECT_EQ(configs.TimerParaReviver(), 3);
  EXPECT_EQ(configs.DistUmaEstrela(), 500);
  EXPECT_EQ(configs.DistDuasEstrelas(), 1000);
  EXPECT_EQ(configs.DistTresEstrelas(), 1500);
  EXPECT_EQ(configs.DistQuatroEstrelas(), 2000);
  EXPECT_EQ(configs.DistCincoEstrelas(), 2500);
  for (size_t i = 0; i < lista.size(); ++i) {
    const CenarioInfo& c = lista[i];
    SCOPED_TRACE(c.caminhoPrefab);
    EXPECT_EQ(c.id, esperados[i].id);
    EXPECT_EQ(c.caminhoPrefab, esperados[i].caminho);
    EXPECT_EQ(c.trilhaSonora, esperados[i].trilha);
    EXPECT_TRUE(
        std::filesystem::exists(std::string(PAWBOLT_ASSETS_DIR) + "/Sons/" + c.trilhaSonora + ".json"));
    if (i == 0)
      EXPECT_EQ(c.custo, 0) << "the first level is open from the start";
    else
      EXPECT_GT(c.custo, lista[i - 1].custo);
    EXPECT_GE(c.cenariosBuffer, 2);
    EXPECT_LT(c.fogStart, c.fogEnd);
    EXPECT_GT(c.xBordaRua, 0);
    EXPECT_GT(c.yOffroad, 0);
    // The street ends in the fog; where the buffer runs out the sky near the horizon shows instead,
    // so it must be the fog's colour or the end of the street shows as an edge.
    for (const engine::Color& ceu : {c.skyboxMat.horizon, c.skyboxMat.bottom}) {
      EXPECT_NEAR(ceu.r, c.corFog.r, 0.03f);
      EXPECT_NEAR(ceu.g, c.corFog.g, 0.03f);
      EXPECT_NEAR(ceu.b, c.corFog.b, 0.03f);
    }
  }
}

bool Dentro(const engine::Node& n, const engine::Node& raiz) {
  for (const engine::Node* p = &n; p; p = p->Parent())
    if (p == &raiz) return true;
  return false;
}

// Fences the kids jump: tagged "Cercado", with a collider their trigger can hear.
void Cercas(const engine::Node& raiz, int& comTag, int& semColisor) {
  if (raiz.Tag() == "Cercado") {
    ++comTag;
    if (!raiz.GetComponent<engine::BoxCollider>()) ++semColisor;
  }
  for (const engine::Node* filho : raiz.Children()) Cercas(*filho, comTag, semColisor);
}

// Exactly one decoration of a side list is shown after dressing, and none holds another.
void ConferirLado(const std::vector<engine::Ref<engine::Node>>& lado, const engine::Node& raiz,
                  const char* qual) {
  SCOPED_TRACE(qual);
  ASSERT_FALSE(lado.empty());
  int visiveis = 0;
  for (const auto& ref : lado) {
    ASSERT_TRUE(ref);
    EXPECT_TRUE(Dentro(*ref.Get(), raiz));
    for (const auto& outro : lado)
      if (outro.Get() != ref.Get()) {
        EXPECT_FALSE(Dentro(*outro.Get(), *ref.Get())) << "one decoration inside another";
      }
    visiveis += ref->ActiveInHierarchy() ? 1 : 0;
  }
  EXPECT_EQ(visiveis, 1);
}

// A level's segment and initial block, built in a world with the standard systems.
class NiveisRua : public ::testing::Test {
 protected:
  NiveisRua() {
    ReiniciarEstadoDoProcesso();
    engine::InstallStandardSystems(world);
    templates = world.GetSystem<engine::TemplateLibrary>();
    templates->SetLoader(engine::TemplateLibrary::FileLoader(PAWBOLT_ASSETS_DIR));
    physics = world.GetSystem<engine::PhysicsSystem>();
  }
  ~NiveisRua() override { ReiniciarEstadoDoProcesso(); }

  Cenario* Criar(const std::string& nome) {
    std::string erro;
    engine::Node* raiz = templates->Instantiate(world, nome, nullptr, erro);
    EXPECT_NE(raiz, nullptr) << erro;
    if (!raiz) return nullptr;
    Cenario* c = raiz->GetComponent<Cenario>();
    EXPECT_NE(c, nullptr) << nome << " has no Cenario at its root";
    return c;
  }

  // The height of the first solid collider a ray straight down from above (x, z) meets.
  bool Chao(float x, float z, float& y) const {
    engine::RaycastHit hit;
    if (!physics->RaycastDown({x, 20, z}, 40, hit)) return false;
    y = hit.point.y;
    return true;
  }

  // Every 0.5 along [z0, z1): the street at y 0 across |x| < xBordaRua, the raised ground at
  // yOffroad on both sides, far enough out for the kids that run beside the street.
  void ConferirChao(const CenarioInfo& info, float z0, float z1) const {
    const float rua[] = {0, 0.5f * info.xBordaRua, info.xBordaRua - 0.1f};
    const float fora[] = {info.xBordaRua + 0.1f, info.xBordaRua + 3, info.xBordaRua + 15};
    int falhas = 0;
    for (float z = z0; z < z1 && falhas < 5; z += 0.5f) {
      for (float lado : {-1.0f, 1.0f}) {
        for (float x : rua) {
          float y = -1;
          if (!Chao(lado * x, z, y) || std::fabs(y) > 1e-3f) {
            ADD_FAILURE() << "no street at x " << lado * x << " z " << z << " (hit at y " << y << ")";
            ++falhas;
          }
        }
        for (float x : fora) {
          float y = -1;
          if (!Chao(lado * x, z, y) || std::fabs(y - info.yOffroad) > 1e-3f) {
            ADD_FAILURE() << "no raised ground at x " << lado * x << " z " << z << " (hit at y " << y << ")";
            ++falhas;
          }
        }
      }
    }
  }

  engine::World world;
  engine::TemplateLibrary* templates = nullptr;
  engine::PhysicsSystem* physics = nullptr;
};

TEST_F(NiveisRua, EveryLevelBuildsAStreetThatRecyclesAndShiftsUnseen) {
  const ConfiguracoesGeraisScriptabelObject configs = LerConfiguracao();
  ASSERT_FALSE(configs.ListaCenarios().empty());
  for (const CenarioInfo& info : configs.ListaCenarios()) {
    SCOPED_TRACE(info.caminhoPrefab);
    Cenario* bloco = Criar(info.blocoInicial);
    Cenario* segmento = Criar("Cenarios/" + info.caminhoPrefab);
    ASSERT_TRUE(bloco && segmento);
    world.Step(1.0f / 60.0f);  // wakes and dresses both

    // The markers: straight ahead along +z, on the street's centre line at street height.
    ASSERT_TRUE(segmento->finalCenario);
    ASSERT_TRUE(bloco->finalCenario);
    const engine::Vec3 fimSegmento = segmento->PosicaoFinal() - segmento->GetNode().Position();
    const engine::Vec3 fimBloco = bloco->PosicaoFinal();
    EXPECT_FLOAT_EQ(fimSegmento.x, 0);
    EXPECT_FLOAT_EQ(fimSegmento.y, 0);
    EXPECT_FLOAT_EQ(fimBloco.x, 0);
    EXPECT_FLOAT_EQ(fimBloco.y, 0);
    const float comprimento = fimSegmento.z;
    ASSERT_GT(comprimento, 0);
    ASSERT_GT(fimBloco.z, 0);

    // The floating-origin shift is invisible only when a segment starts exactly at the shift
    // distance: whole segments from the end of the block reach it, and it is whole segments long.
    EXPECT_TRUE(Inteiro(kDistanciaLimite / comprimento)) << "segment length " << comprimento;
    const float segmentosAteLimite = (kDistanciaLimite - fimBloco.z) / comprimento;
    EXPECT_GE(segmentosAteLimite, 0);
    EXPECT_TRUE(Inteiro(segmentosAteLimite)) << "block ends at " << fimBloco.z;

    // The animal runs in the buffer's second segment, so the ones after it must reach the fog.
    EXPECT_GE((info.cenariosBuffer - 2) * comprimento, static_cast<float>(info.fogEnd));

    // Ground under every step of the run, and behind the start as far as the menu camera sees
    // (it looks back down the street from in front of the animal). One at a time, so each ray
    // meets only that template's colliders.
    bloco->GetNode().SetActive(false);
    ConferirChao(info, 0, comprimento);
    segmento->GetNode().SetActive(false);
    bloco->GetNode().SetActive(true);
    ConferirChao(info, -static_cast<float>(info.fogEnd), fimBloco.z);
    segmento->GetNode().SetActive(true);

    for (Cenario* c : {segmento, bloco}) {
      const engine::Node& raiz = c->GetNode();
      SCOPED_TRACE(raiz.Name());
      ConferirLado(c->objectosUnicosLadoDireito, raiz, "right");
      ConferirLado(c->objectosUnicosLadoEsquerdo, raiz, "left");
      for (const auto& v : c->objetosVariaveis) EXPECT_TRUE(v && Dentro(*v.Get(), raiz));
      int cercas = 0, semColisor = 0;
      Cercas(raiz, cercas, semColisor);
      EXPECT_GT(cercas, 0) << "no fence tagged Cercado for the kids to jump";
      EXPECT_EQ(semColisor, 0);

      // The street bends in the vertex shader: long meshes keep bounds that still cover them.
      std::vector<engine::MeshRenderer*> malhas;
      raiz.GetComponentsInChildren(malhas, true);
      for (const engine::MeshRenderer* m : malhas)
        if (m->WorldBounds().Size().z >= 10 * m->boundsScale) {
          EXPECT_GE(m->boundsScale, 1.5f * c->scaleBounds) << m->GetNode().Name();
        }
    }
    std::vector<engine::MeshRenderer*> malhas;
    segmento->GetNode().GetComponentsInChildren(malhas, true);
    EXPECT_LE(static_cast<int>(malhas.size()), kMaxMalhasPorSegmento) << "the whole buffer must draw fast";

    // The crossing object: a child of the segment, so its local x is across the street.
    ASSERT_TRUE(segmento->objetoTransitivo);
    EXPECT_EQ(segmento->objetoTransitivo->Parent(), &segmento->GetNode());
    std::vector<engine::MeshRenderer*> partes;
    segmento->objetoTransitivo->GetComponentsInChildren(partes, true);
    EXPECT_FALSE(partes.empty());

    world.Destroy(&bloco->GetNode());
    world.Destroy(&segmento->GetNode());
    world.Step(1.0f / 60.0f);
  }
}

// The shipped configuration and every level's templates pass the check the game scene makes
// before it starts, and the check leaves nothing in the world.
TEST_F(NiveisRua, TheShippedLevelsPassTheLoadCheck) {
  world.AddSystem<engine::Platform>().resources.SetRoot(PAWBOLT_ASSETS_DIR);
  std::string erro;
  EXPECT_TRUE(ConfigsGeraisHelper::VerificarRecursos(world, erro)) << erro;
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(world.Roots().empty());
}

// The North Pole segment snows: a Neve with a falling white emitter wide across the street.
TEST_F(NiveisRua, TheNorthPoleSegmentCarriesTheSnowfall) {
  const ConfiguracoesGeraisScriptabelObject configs = LerConfiguracao();
  const CenarioInfo* natal = configs.ObterCenarioPorID(4);
  ASSERT_NE(natal, nullptr);
  ASSERT_EQ(natal->caminhoPrefab, "natal");
  Cenario* segmento = Criar("Cenarios/natal");
  ASSERT_NE(segmento, nullptr);
  std::vector<Neve*> neves;
  segmento->GetNode().GetComponentsInChildren(neves, true);
  ASSERT_EQ(neves.size(), 1u);
  engine::ParticleEmitter* flocos = neves[0]->particulas.Get();
  ASSERT_NE(flocos, nullptr);
  EXPECT_TRUE(Dentro(flocos->GetNode(), neves[0]->GetNode()));
  EXPECT_FLOAT_EQ(neves[0]->offsetCamera.z, 20);
  EXPECT_EQ(flocos->shape, engine::ParticleShape::BOX);
  const engine::Vec3 largura = flocos->GetNode().LocalToWorld() * engine::Vec4(flocos->boxSize.x, 0, 0, 0);
  EXPECT_GE(std::fabs(largura.x), 2 * natal->xBordaRua) << "the snow covers the whole street";
  EXPECT_GT(flocos->gravity, 0) << "flakes fall";
  EXPECT_GT(flocos->startColor.r, 0.9f);
  EXPECT_GT(flocos->startColor.g, 0.9f);
  EXPECT_GT(flocos->startColor.b, 0.9f);
}

}  // namespace
}  // namespace game
