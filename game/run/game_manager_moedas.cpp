// GameManager: coins and items. A small ring of coin objects is placed wherever coins are needed
// (the flight trail, the coins fleeing kids drop), and one object per item type waits hidden until
// the recycling step puts one of them on the street. Everything is made when the scene is built;
// during a run objects are only moved, shown and hidden, and the lists keep the room reserved here.
//
// How often items come is fixed by the release rule: one item at a time, put 100 units ahead at a
// recycling (every segment, 50 units) once the last one was taken or passed. The weights only pick
// which one, and they live with the data (assets/Cena/Jogo.json names the templates, each template
// under assets/Itens/ carries its `chanceDeCair`): the species collectible 7, the water pot 3, the
// pepper 2 and the cape 2. Half of what lies on the street is the collectible that unlocks breeds,
// so a run always brings some home; the pot, a fifth, keeps jumps possible on a long run; the
// cape and the pepper come about once every seven items each, roughly once a minute at the
// starting speed and more often as the run speeds up: a treat rather than a habit, since each cape
// lays up to a ring of coins in the air, the run's main source of picked-up coins, and a pepper
// every few segments would keep the kids away for good.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "game/common/instanciar.h"
#include "game/player/coletavel_especie.h"
#include "game/player/moeda.h"
#include "game/player/player_status.h"
#include "game/run/game_manager.h"

namespace game {
namespace {

// Room kept for the placed coins' list: it holds a coin once per placement until the clean-up
// passes it, so a long flight trail lists each ring coin several times.
constexpr size_t kMinMoedasVisiveis = 256;
constexpr float kDistanciaLimpezaMoedas = 10;
constexpr float kAlcancePassouItem = 10;
constexpr float kFrenteTrilhaVoo = 30;
constexpr int kMoedasAMenosNaTrilha = 5;

// L − |L − (t mod 2L)|: from 0 up to L and back down to 0 as t grows.
float MoedasPingPong(float t, float l) {
  if (l <= 0) return 0;
  return l - std::fabs(l - std::fmod(t, 2 * l));
}

template <class T>
T* MoedasInstanciar(engine::World& world, const std::string& nome, std::string& erro) {
  T* componente = InstanciarComComponente<T>(world, nome, nullptr, erro);
  if (!componente) return nullptr;
  engine::Node* raiz = &componente->GetNode();
  raiz->SetPosition(engine::Vec3(0));
  raiz->SetRotation(engine::Quat(1, 0, 0, 0));
  raiz->SetActive(false);
  return componente;
}

// Takes the front coin of the ring, moves it to the back, and shows it at `pos` as a fresh coin.
Moeda* MoedasColocarDoAnel(GameManager& gm, engine::Vec3 pos) {
  auto& anel = gm.poolMoedas;
  if (anel.empty()) return nullptr;
  engine::Ref<Moeda> ref = anel.front();
  std::rotate(anel.begin(), anel.begin() + 1, anel.end());
  Moeda* moeda = ref.Get();
  if (!moeda) return nullptr;
  engine::Node& no = moeda->GetNode();
  no.SetPosition(pos);
  // Every placement is a fresh showing, also for a coin that was still shown elsewhere (a dropped
  // coin credited by a kid, or one of a trail that the ring takes back before it was reached).
  moeda->NovaExibicao();
  no.SetActive(true);
  auto& visiveis = gm.moedasVisiveis;
  // Full (only on a trail far longer than the ring): the oldest entry goes; every coin listed
  // before the ring's last round of placements has been placed again since and is listed later
  // too, so no shown coin loses its place on the list.
  if (visiveis.size() == visiveis.capacity() && visiveis.size() > anel.size())
    visiveis.erase(visiveis.begin());
  visiveis.push_back(ref);
  return moeda;
}

int MoedasIndiceDaEspecie(const GameManager& gm, TipoAnimal tipo) {
  for (size_t i = 0; i < gm.coletaveisEspecie.size(); ++i)
    if (const ColetavelEspecie* c = gm.coletaveisEspecie[i].Get(); c && c->tipo == tipo)
      return static_cast<int>(i);
  return -1;
}

TipoAnimal MoedasTipoDoAnimal(const GameManager& gm) {
  const PlayerStatus* status = gm.ps.Get();
  if (!status) status = PlayerStatus::GetInstance();
  return status ? status->GetTipoAnimalSelecionado() : TipoAnimal::INDEFINIDO;
}

}  // namespace

// ---- building ------------------------------------------------------------------------------------

void GameManager::PrepararMoedasEItens() {
  engine::World& world = GetWorld();
  std::string erro;
  poolMoedas.clear();
  moedasVisiveis.clear();
  itensColetaveis.clear();
  coletaveisEspecie.clear();
  listaIdsItens.clear();
  itemLiberado.Reset();

  // The coin ring.
  if (qtdMoedasNaPool < 1)
    engine::Log::Line(engine::Concat("GameManager: qtdMoedasNaPool is ", qtdMoedasNaPool,
                                     "; at least one coin is needed, no coin will be placed"));
  poolMoedas.reserve(static_cast<size_t>(std::max(qtdMoedasNaPool, 0)));
  for (int i = 0; i < qtdMoedasNaPool; ++i) {
    Moeda* moeda = MoedasInstanciar<Moeda>(world, prefabMoeda, erro);
    if (!moeda) {
      engine::Log::Line("GameManager: no coin can be made from prefabMoeda: " + erro);
      break;
    }
    poolMoedas.emplace_back(moeda);
  }
  moedasVisiveis.reserve(std::max(kMinMoedasVisiveis, poolMoedas.size() * 4));

  // One object per species collectible: switching species in the menu only changes slot 0.
  coletaveisEspecie.reserve(prefabsColetaveisEspecie.size());
  for (const std::string& nome : prefabsColetaveisEspecie) {
    ColetavelEspecie* c = MoedasInstanciar<ColetavelEspecie>(world, nome, erro);
    if (!c) engine::Log::Line("GameManager: species collectible left out: " + erro);
    coletaveisEspecie.emplace_back(c);
  }

  // Slot 0 takes the collectible of the shown animal's species, when one matches; it keeps the
  // template it had otherwise.
  const int especie = MoedasIndiceDaEspecie(*this, MoedasTipoDoAnimal(*this));
  if (!prefabsItensColetaveis.empty() && especie >= 0)
    prefabsItensColetaveis[0] = prefabsColetaveisEspecie[static_cast<size_t>(especie)];

  itensColetaveis.reserve(prefabsItensColetaveis.size());
  for (size_t j = 0; j < prefabsItensColetaveis.size(); ++j) {
    ItemColetavel* item = nullptr;
    // The species collectibles already have their objects.
    for (size_t k = 0; j == 0 && !item && k < prefabsColetaveisEspecie.size(); ++k)
      if (prefabsColetaveisEspecie[k] == prefabsItensColetaveis[0]) item = coletaveisEspecie[k].Get();
    if (!item) item = MoedasInstanciar<ItemColetavel>(world, prefabsItensColetaveis[j], erro);
    if (!item) {
      engine::Log::Line(engine::Concat("GameManager: item slot ", j, " left out: ", erro));
    } else {
      for (int n = 0; n < item->chanceDeCair; ++n) listaIdsItens.push_back(static_cast<int>(j));
    }
    itensColetaveis.emplace_back(item);
  }
  if (listaIdsItens.empty() && !prefabsItensColetaveis.empty())
    engine::Log::Line("GameManager: no item has a positive chanceDeCair; no item will be released");

  // Everything a pickup does for the first time happens now, all at once, so that no frame of the
  // run has to make room: every sound rendered, every object and every burst shown together once
  // (their components wake, the physics and the renderer list them all), each burst detached to
  // the world's root as a pickup leaves it; then all hidden again, the bursts back under their items.
  auto cadaItem = [this](auto&& fazer) {
    for (const auto& m : poolMoedas)
      if (ItemColetavel* item = m.Get()) fazer(*item);
    for (const auto& c : coletaveisEspecie)
      if (ItemColetavel* item = c.Get()) fazer(*item);
    for (const auto& i : itensColetaveis) {
      ItemColetavel* item = i.Get();
      const bool daEspecie = std::any_of(coletaveisEspecie.begin(), coletaveisEspecie.end(),
                                         [item](const auto& c) { return c.Get() == item; });
      if (item && !daEspecie) fazer(*item);  // a species object is done above
    }
  };
  // Sounds are synthesised on first use: each pickup's is rendered now, with the street (where
  // it is heard, on a worker, as the music).
  auto* sons = world.GetSystem<engine::AudioLibrary>();
  auto* audio = world.GetSystem<engine::AudioSystem>();
  const bool ouvido = audio && audio->Backend().IsDevice();
  cadaItem([sons, ouvido](ItemColetavel& item) {
    if (sons && !item.som.empty()) sons->Prepare(item.som, ouvido);
    item.GetNode().SetActive(true);
  });
  cadaItem([](ItemColetavel& item) {
    if (engine::Node* p = item.particulas.Get()) {
      p->SetParent(nullptr, true);
      p->SetActive(true);
    }
  });
  cadaItem([](ItemColetavel& item) {
    if (engine::Node* p = item.particulas.Get()) p->SetActive(false);
    item.RecolherParticulas();
    item.GetNode().SetActive(false);
  });
  // The cape a flight shows on the animal wakes now too.
  if (const PlayerStatus* status = ps.Get())
    if (engine::Node* capa = status->capaHeroi.Get(); capa && !capa->ActiveSelf()) {
      capa->SetActive(true);
      capa->SetActive(false);
    }
}

void GameManager::AtualizarItemColetavel() {
  const int especie = MoedasIndiceDaEspecie(*this, MoedasTipoDoAnimal(*this));
  if (especie < 0 || itensColetaveis.empty()) return;
  const size_t k = static_cast<size_t>(especie);
  if (!prefabsItensColetaveis.empty() && prefabsItensColetaveis[0] != prefabsColetaveisEspecie[k])
    prefabsItensColetaveis[0] = prefabsColetaveisEspecie[k];
  // The weight of slot 0 stays the one the draw list was built with.
  itensColetaveis[0] = coletaveisEspecie[k].Get();
}

// ---- coins ---------------------------------------------------------------------------------------

Moeda* GameManager::ColocarMoeda(engine::Vec3 posMoeda) { return MoedasColocarDoAnel(*this, posMoeda); }

void GameManager::ColocarMoedas() {
  const engine::Node* animal = jogador.Get();
  if (!animal || intervaloEntreMoedas <= 0) return;
  float z = animal->Position().z + kFrenteTrilhaVoo;
  const int n = static_cast<int>(std::floor(velocidade * duracaoInicialNoAr / intervaloEntreMoedas)) -
                kMoedasAMenosNaTrilha;
  const float meiaLargura = limiteHorizontal.y;
  for (int k = 1; k <= n; ++k) {
    const float x = MoedasPingPong(static_cast<float>(k) * 0.5f, 2 * meiaLargura) - meiaLargura;
    z += intervaloEntreMoedas;
    MoedasColocarDoAnel(*this, engine::Vec3(x, yModoAereo, z));
  }
}

void GameManager::ReposicionarMoedas() {
  // A coin the ring handed out twice is listed twice but moves back once.
  for (const auto& ref : poolMoedas) {
    Moeda* moeda = ref.Get();
    if (!moeda || std::find(moedasVisiveis.begin(), moedasVisiveis.end(), ref) == moedasVisiveis.end())
      continue;
    engine::Node& no = moeda->GetNode();
    engine::Vec3 p = no.Position();
    p.z -= distanciaLimite;
    no.SetPosition(p);
  }
}

void GameManager::LimparMoedas() {
  if (!inicializado || gameOver || moedasVisiveis.empty()) return;
  const engine::Node* animal = jogador.Get();
  if (!animal) return;
  const float zAnimal = animal->Position().z;
  // Oldest first: the first coin not yet far enough behind ends the clean-up for this frame.
  size_t removidas = 0;
  for (const auto& ref : moedasVisiveis) {
    Moeda* moeda = ref.Get();
    if (moeda && !(moeda->GetNode().Position().z < zAnimal - kDistanciaLimpezaMoedas)) break;
    if (moeda) moeda->GetNode().SetActive(false);
    ++removidas;
  }
  if (removidas > 0)
    moedasVisiveis.erase(moedasVisiveis.begin(), moedasVisiveis.begin() + static_cast<long>(removidas));
}

// ---- items ---------------------------------------------------------------------------------------

void GameManager::LiberaItem(engine::Vec3 posUltimoCenario) {
  if (listaIdsItens.empty()) return;
  // The animal is shown on the status's own first frame, after the items were built here: the
  // first release after that still finds the collectible of its species.
  if (const ItemColetavel* slot0 = itensColetaveis.empty() ? nullptr : itensColetaveis[0].Get()) {
    const TipoAnimal tipo = MoedasTipoDoAnimal(*this);
    if (&slot0->Type() == &ColetavelEspecie::StaticType() && tipo != TipoAnimal::INDEFINIDO &&
        static_cast<const ColetavelEspecie*>(slot0)->tipo != tipo)
      AtualizarItemColetavel();
  }
  const int indice = engine::Random::Range(0, static_cast<int>(listaIdsItens.size()));
  const size_t slot = static_cast<size_t>(listaIdsItens[static_cast<size_t>(indice)]);
  ItemColetavel* item = slot < itensColetaveis.size() ? itensColetaveis[slot].Get() : nullptr;
  itemLiberado = item;
  if (!item) return;
  const float x = engine::Random::Range(limiteHorizontal.x, limiteHorizontal.y);
  engine::Node& no = item->GetNode();
  no.SetPosition(engine::Vec3(x, 0, posUltimoCenario.z));
  item->NovaExibicao();
  no.SetActive(true);
}

void GameManager::LiberarItemAoReciclar(float zJogador) {
  const engine::Vec3 ponto(0, 0, zJogador + static_cast<float>(intervaloEntreItens));
  ItemColetavel* item = itemLiberado.Get();
  if (!item) {
    LiberaItem(ponto);
    return;
  }
  engine::Node& no = item->GetNode();
  if (zJogador > no.Position().z + kAlcancePassouItem) {
    // Passed: it goes, and the next recycling brings a new one.
    no.SetActive(false);
    itemLiberado.Reset();
  } else if (!no.ActiveSelf()) {
    LiberaItem(ponto);  // picked up
  }
}

void GameManager::RecuarItemLiberado() {
  ItemColetavel* item = itemLiberado.Get();
  if (!item) return;
  engine::Node& no = item->GetNode();
  engine::Vec3 p = no.Position();
  p.z -= distanciaLimite;
  no.SetPosition(p);
}

}  // namespace game
