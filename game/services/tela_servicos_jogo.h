#pragma once
// The game service's own screens, drawn by the game because the service here is the local
// simulation (engine::LocalGameServices): its sign-in prompt, its achievements list and its
// leaderboards. The service decides when they are open (SignIn, ShowAchievements,
// ShowLeaderboards); this screen follows that state every frame and hands the player's clicks back
// to it (AnswerPrompt, CloseScreen). It lies over everything on a canvas of its own, comes with the
// first scene and survives every reload; the copy a reloaded scene brings destroys itself.
//
// What it shows is the service's: unlocked or locked as the service has it, the player's best as
// the service keeps it (among made-up rivals), and the signed-in player's name. Names, icons and
// progress come from the game's achievement list and the profile, as a service console would be
// set up from them.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
class Label;
class LocalGameServices;
class Node;
}  // namespace engine

namespace game {

class TelaServicosJogo final : public engine::Component {
  ENGINE_COMPONENT(TelaServicosJogo)
 public:
  static constexpr int kLinhas = 8;

  // fields
  engine::Ref<engine::Node> panelEntrar;
  engine::Ref<engine::Label> lbContaEntrar;
  engine::Ref<engine::Button> btEntrar;
  engine::Ref<engine::Button> btCancelar;
  engine::Ref<engine::Node> panelConquistas;
  engine::Ref<engine::Node> panelPlacares;

  static inline TelaServicosJogo* instance = nullptr;

  // hooks
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static TelaServicosJogo* GetInstance() { return instance; }

  // what the buttons do
  void Entrar();
  void Cancelar();
  void Fechar();
  void PaginaAnterior();
  void ProximaPagina();

  // queries (tests)
  int Pagina() const { return pagina_; }
  // The made-up rivals' scores on a leaderboard: the same every time for one id, best first.
  static std::array<int, 7> PontosRivais(const std::string& idPlacar);

 private:
  struct LinhaConquista {
    engine::Ref<engine::Image> fundo;
    engine::Ref<engine::Image> icone;
    engine::Ref<engine::Label> letra;
    engine::Ref<engine::Label> nome;
    engine::Ref<engine::Label> estado;
  };
  struct LinhaPlacar {
    engine::Ref<engine::Image> fundo;
    engine::Ref<engine::Label> posicao;
    engine::Ref<engine::Label> nome;
    engine::Ref<engine::Label> pontos;
  };
  struct Cabecalho {
    engine::Ref<engine::Label> conta;
    engine::Ref<engine::Label> resumo;
    engine::Ref<engine::Label> pagina;
  };

  engine::LocalGameServices* Servico() const;
  void LigarPainel(engine::Node* painel, Cabecalho& cabecalho);
  void Mostrar(int estado);
  void PreencherConquistas(const engine::LocalGameServices& servico);
  void PreencherPlacares(const engine::LocalGameServices& servico);
  int Paginas() const;

  std::array<LinhaConquista, kLinhas> linhasConquistas_{};
  std::array<LinhaPlacar, kLinhas> linhasPlacares_{};
  Cabecalho cabecalhoConquistas_;
  Cabecalho cabecalhoPlacares_;
  int mostrado_ = 0;  // 0 nothing, 1 prompt, 2 achievements, 3 leaderboards
  int pagina_ = 0;
  bool copia_ = false;
};

}  // namespace game
