#include "game/localization/ui_texts_helper.h"
#include "game/common/estado_processo.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/localization/textos.h"

namespace game {
namespace {

// A headless world with a canvas holding a visible panel and a hidden one, each with labels that
// name their keys as a screen layout would.
class UITextsHelperTest : public ::testing::Test {
 protected:
  UITextsHelperTest() {
    ReiniciarEstadoDoProcesso();
    engine::InstallStandardSystems(world);
    canvas = world.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    visivel = world.CreateNode("panelMenu", canvas);
    oculto = world.CreateNode("panelOpcoes", canvas);
    oculto->SetActive(false);
  }
  ~UITextsHelperTest() override { ReiniciarEstadoDoProcesso(); }

  // Fields are set inside a creation batch, as a template load sets them, before the label wakes.
  engine::Label* AddLabel(const char* nome, engine::Node* painel, ChaveTextos chave, bool caixaAlta = false) {
    world.BeginCreation();
    engine::Node* n = world.CreateNode(nome, painel);
    n->AddComponent<engine::RectTransform>();
    auto* label = n->AddComponent<engine::Label>();
    auto* helper = n->AddComponent<UITextsHelper>();
    helper->chave = chave;
    helper->caixaAlta = caixaAlta;
    world.EndCreation();
    return label;
  }

  engine::World world;
  engine::Node* canvas = nullptr;
  engine::Node* visivel = nullptr;
  engine::Node* oculto = nullptr;
};

TEST_F(UITextsHelperTest, SwitchRewritesVisibleLabelsAtOnceAndHiddenOnesWhenShown) {
  engine::Label* jogar = AddLabel("lbJogarDeNovo", visivel, ChaveTextos::JOGAR_DE_NOVO, true);
  engine::Label* voltar = AddLabel("lbVoltar", visivel, ChaveTextos::VOLTAR);
  engine::Label* fechar = AddLabel("lbFechar", oculto, ChaveTextos::FECHAR);
  world.Step(1.0f / 60);
  EXPECT_EQ(jogar->Text(), "PLAY AGAIN");  // the first label built the English table
  EXPECT_EQ(voltar->Text(), "Back");
  EXPECT_EQ(fechar->Text(), "");  // never shown yet

  Textos::TrocarIdioma(Idiomas::PORTUGUES);  // no frame in between: at once
  EXPECT_EQ(jogar->Text(), "JOGAR DE NOVO");
  EXPECT_EQ(voltar->Text(), "Voltar");
  EXPECT_EQ(fechar->Text(), "");

  oculto->SetActive(true);
  EXPECT_EQ(fechar->Text(), "Sair");

  // Hidden again through a switch, the panel shows the newer language when it comes back.
  oculto->SetActive(false);
  Textos::TrocarIdioma(Idiomas::ALEMAO);
  EXPECT_EQ(fechar->Text(), "Sair");
  EXPECT_EQ(voltar->Text(), "Zurück");
  oculto->SetActive(true);
  EXPECT_EQ(fechar->Text(), "Verlassen");

  Textos::TrocarIdioma(Idiomas::FRANCES);
  EXPECT_EQ(jogar->Text(), "JOUER DE NOUVEAU");
  EXPECT_EQ(fechar->Text(), "Quitter");
}

TEST_F(UITextsHelperTest, UpperCaseFollowsTheLanguageWithAccents) {
  engine::Label* notificacoes = AddLabel("lbNotificacoes", visivel, ChaveTextos::NOTIFICACOES, true);
  struct Caso {
    Idiomas idioma;
    const char* texto;
  };
  const Caso casos[] = {
      {Idiomas::PORTUGUES, "NOTIFICAÇÕES"},
      {Idiomas::ESPANHOL, "NOTIFICACIONES"},
      {Idiomas::CHINES, "通知事项"},
  };
  for (const Caso& c : casos) {
    Textos::TrocarIdioma(c.idioma);
    EXPECT_EQ(notificacoes->Text(), c.texto);
  }
}

TEST_F(UITextsHelperTest, HelperWithoutLabelIsSkipped) {
  engine::Node* n = world.CreateNode("semLabel", visivel);
  n->AddComponent<UITextsHelper>();
  Textos::TrocarIdioma(Idiomas::PORTUGUES);
  world.Step(1.0f / 60);
  // and the label added afterwards is picked up at the next refresh
  auto* label = n->AddComponent<engine::Label>();
  Textos::AtualizarUITexts();
  EXPECT_EQ(label->Text(), "Sim");
}

}  // namespace
}  // namespace game
