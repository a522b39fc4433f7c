#pragma once
// The bot that plays a run by itself (the executable's --autoplay). It presses the keys of the
// default control scheme through engine::Input, exactly as a player's keyboard would: Left/Right
// to steer, Space to jump; it writes no game state. What it looks at is what a player sees on the
// screen: the animal, the kids, coins and the item out within sight ahead, the flight and pepper
// effects, and the HUD's stamina.
//
// Every frame it plays some 40 short plans ahead in its head (hold a side or nothing for a while,
// then another; a side all along also with a jump when the stamina bar allows one) over the next
// two seconds: the animal moves as the keys move it, and each kid in sight runs at the animal's
// place at half its pace, as kids on the screen are seen to (away from it while they flee). A plan
// that meets a kid costs the more the sooner it meets it; coins and the item on its way pay (the
// pepper and the cape most: they act as they are taken). It holds the first keys of the best plan
// and plans again next frame. It does not answer the revive offer: the offer runs out and the run
// is over, which is when the bot stops and tells its summary line.

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace engine {
class World;
}

namespace game {

class ItemColetavel;

class PilotoAutomatico final : public engine::Component {
  ENGINE_COMPONENT(PilotoAutomatico)
 public:
  static constexpr const char* kNome = "pilotoAutomatico";

  // Asks every later build of the game scene for the bot, for the whole process (a reload after a
  // play-again gets one too). `segundosMaximos` above 0 ends its run after that much game time.
  static void Pedir(bool ativo, float segundosMaximos = 0);
  static bool Pedido() { return pedido_; }
  // Adds the bot to a built scene on a node of its own, when asked for.
  static void Instalar(engine::World& world);
  static PilotoAutomatico* GetInstance() { return instance_; }

  // fields
  float alcanceVisao = 50;      // metres ahead it looks (the fog hides what lies beyond)
  float margemPerigo = 0.1f;    // metres kept between the animal's body and a kid's
  float larguraColeta = 0.6f;   // a pickup closer sideways than this is taken
  float horizontePlano = 2.0f;  // seconds a plan looks ahead
  bool relatarNoLog = true;     // the summary line goes to the log (the headless runner prints it)

  // hooks
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // queries
  // The run is over (the game over, or the time asked for has passed): the bot no longer plays.
  bool Terminou() const { return terminou_; }
  int Distancia() const { return distancia_; }
  int Moedas() const { return moedas_; }
  int Itens() const { return itens_; }
  bool Capturado() const { return capturado_; }
  int64_t Quadros() const { return quadros_; }
  // `autoplay: 1234 m, 17 coins, 3 items, caught at 1234 m, 9500 frames/s`.
  std::string Resumo() const;

 private:
  void Terminar(bool capturado);
  void Segurar(engine::Key tecla, bool& segurada, bool querSegurar);
  void SoltarTudo();
  void ContarItem();
  struct Plano;
  struct Cena;
  // What a player sees this frame: the kids and the pickups ahead, the street's edges, the effects.
  void Olhar(Cena& cena) const;
  float Custo(const Cena& cena, const Plano& plano) const;

  static inline bool pedido_ = false;
  static inline float segundosMaximos_ = 0;
  static inline PilotoAutomatico* instance_ = nullptr;

  bool esquerda_ = false;
  bool direita_ = false;
  bool terminou_ = false;
  bool capturado_ = false;
  bool relatado_ = false;
  int distancia_ = 0;
  int moedas_ = 0;
  int itens_ = 0;
  int64_t quadros_ = 0;
  float tempoCorrida_ = 0;
  float ultimoPulo_ = -1;
  int ultimoLado_ = 0;  // the side held by the plan chosen last frame
  const ItemColetavel* itemVisto_ = nullptr;
  bool itemContado_ = false;
  std::chrono::steady_clock::time_point inicio_{};
  std::chrono::steady_clock::time_point fim_{};
};

}  // namespace game
