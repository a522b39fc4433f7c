/*
 * Shows the local game service's own sign-in prompt, achievement list and leaderboards as panels
 * over the game. Update asks the service which of them is open and, on a change, hands the new
 * state to Mostrar, which switches the panels and fills the visible one. The buttons answer the
 * prompt, close the screen or turn the page; the service keeps the real state, and mostrado_ and
 * pagina_ only record what is drawn. Unlocks and posted scores come from the service's record,
 * progress figures from the profile, and the lists themselves from SocialHelper. One instance
 * serves the process, and Awake must run before the others, since it finds the rows and connects
 * the buttons.
 */
#include "game/services/tela_servicos_jogo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/sdk/sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/common/estado_processo.h"
#include "game/progress/player_info.h"
#include "game/services/servico_ids.h"
#include "game/services/social_helper.h"

namespace game {
namespace {

// A plain enum because the state travels as an int through Update, Mostrar and mostrado_. The
// states exclude each other, so at most one panel is active at a time.
enum EstadoTelaServicos { NADA = 0, PROMPT = 1, CONQUISTAS = 2, PLACARES = 3 };

// "achievement_king_of_the_park" -> "King of the park"; any other text as it is.
std::string NomeLegivel(std::string_view nome) {
  // Both prefixes are tried in turn, and a text with neither passes through with just its
  // underscores and first letter changed.
  for (std::string_view prefixo : {"achievement_", "leaderboard_"})
    if (nome.substr(0, prefixo.size()) == prefixo) nome.remove_prefix(prefixo.size());
  std::string saida(nome);
  for (char& c : saida)
    if (c == '_') c = ' ';
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII. The test for empty guards the access to the first
  // character.
  if (!saida.empty()) saida[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(saida[0])));
  return saida;
}

// 12345 -> "12,345"
std::string Milhares(int64_t valor) {
  std::string digitos = std::to_string(valor < 0 ? -valor : valor);
  std::string saida;
  const size_t n = digitos.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three. For 1234567, n is
    // 7, so commas fall at i = 1 (six left) and i = 4 (three left), giving 1,234,567; i > 0 stops
    // 123 from becoming ",123".
    if (i > 0 && (n - i) % 3 == 0) saida += ',';
    saida += digitos[i];
  }
  return valor < 0 ? "-" + saida : saida;
}

// Decides whether the progress text ends in " m". A new kind measured in metres has to be added
// here as well as in MedidaNoPerfil, or its progress shows as a bare count.
bool EDistancia(TipoConquista t) {
  switch (t) {
    case TipoConquista::DISTANCIA_CORRIDA:
    case TipoConquista::DISTANCIA_TOTAL:
    case TipoConquista::DISTANCIA_VOANDO:
    case TipoConquista::BAIRRO:
    case TipoConquista::PARQUE:
    case TipoConquista::HALLOWEEN:
    case TipoConquista::NATAL:
    case TipoConquista::CAO:
    case TipoConquista::GATO:
    case TipoConquista::RAPOSA: return true;
    default: return false;
  }
}

// How far the profile is towards an achievement, outside any run; -1 for the kinds nothing measures.
int64_t MedidaNoPerfil(const PlayerInfo& pi, TipoConquista t) {
  switch (t) {
    // A single run's record is kept per level, so the best of levels 1 to kQtdPlacares stands for
    // the best run anywhere: 800, 1500, 0 and 300 give 1500.
    case TipoConquista::DISTANCIA_CORRIDA: {
      int melhor = 0;
      for (int nivel = 1; nivel <= SocialHelper::kQtdPlacares; ++nivel)
        melhor = std::max(melhor, pi.ObterDistanciaMaximaDoNivel(nivel));
      return melhor;
    }
    case TipoConquista::DISTANCIA_TOTAL: return pi.ObterDistanciaTotalCorrida();
    case TipoConquista::DISTANCIA_VOANDO: return pi.GetDistanciaVoando();
    case TipoConquista::BAIRRO: return pi.ObterDistanciaTotalDoNivel(1);
    case TipoConquista::PARQUE: return pi.ObterDistanciaTotalDoNivel(2);
    case TipoConquista::HALLOWEEN: return pi.ObterDistanciaTotalDoNivel(3);
    case TipoConquista::NATAL: return pi.ObterDistanciaTotalDoNivel(4);
    case TipoConquista::CAPA_HEROI: return pi.GetCapasColetadas();
    case TipoConquista::PIMENTA: return pi.GetPimentasColetadas();
    case TipoConquista::AGUA: return pi.GetPotesDeAguaColetados();
    case TipoConquista::CAO: return pi.ObterDistanciaTotalDaEspecie(TipoAnimal::CAO);
    case TipoConquista::GATO: return pi.ObterDistanciaTotalDaEspecie(TipoAnimal::GATO);
    case TipoConquista::RAPOSA: return pi.ObterDistanciaTotalDaEspecie(TipoAnimal::RAPOSA);
    case TipoConquista::OSSOS: return pi.ObterQtdTotalColetavel(TipoAnimal::CAO);
    case TipoConquista::NOVELOS: return pi.ObterQtdTotalColetavel(TipoAnimal::GATO);
    case TipoConquista::UVAS: return pi.ObterQtdTotalColetavel(TipoAnimal::RAPOSA);
    case TipoConquista::MOEDAS: return pi.ObterMoedasColetadas();
    // Negative on purpose, since 0 is a real measure: a profile at 0 shows "0 / 500 m" for a
    // threshold of 500, while -1 makes PreencherConquistas write "Locked".
    default: return -1;
  }
}

// The badge colour of a kind's family: running, flying, pickups, species, levels, secrets.
engine::Color CorDoIcone(TipoConquista t) {
  switch (t) {
    case TipoConquista::DISTANCIA_VOANDO:
    case TipoConquista::CAPA_HEROI: return engine::Color{0.36f, 0.62f, 0.98f, 1};
    case TipoConquista::PIMENTA: return engine::Color{0.93f, 0.32f, 0.2f, 1};
    case TipoConquista::AGUA: return engine::Color{0.25f, 0.8f, 0.9f, 1};
    case TipoConquista::MOEDAS: return engine::Color{1, 0.8f, 0.2f, 1};
    case TipoConquista::CAO:
    case TipoConquista::GATO:
    case TipoConquista::RAPOSA:
    case TipoConquista::OSSOS:
    case TipoConquista::NOVELOS:
    case TipoConquista::UVAS: return engine::Color{0.95f, 0.55f, 0.25f, 1};
    case TipoConquista::BAIRRO:
    case TipoConquista::PARQUE:
    case TipoConquista::HALLOWEEN:
    case TipoConquista::NATAL: return engine::Color{0.55f, 0.4f, 0.9f, 1};
    case TipoConquista::DISTANCIA_CORRIDA:
    case TipoConquista::DISTANCIA_TOTAL: return engine::Color{0.24f, 0.75f, 0.42f, 1};
    default: return engine::Color{0.6f, 0.6f, 0.65f, 1};
  }
}

// Indexed in step with the seven scores of PontosRivais, so the two lengths must change together.
// Those scores come out in falling order, which makes the first name the best rival on each
// leaderboard.
constexpr const char* kNomesRivais[] = {"Rex", "Mia", "Thunder Paws", "Luna", "Biscuit", "Nina", "Ziggy"};

// Finds a component by path under a node. A null base, a missing node or a missing component all
// give an empty reference, so a panel lacking some part still works without it.
template <class T>
engine::Ref<T> PegarEm(engine::Node* base, std::string_view caminho) {
  engine::Node* n = base ? base->Find(caminho) : nullptr;
  return engine::Ref<T>(n ? n->GetComponent<T>() : nullptr);
}

void Texto(const engine::Ref<engine::Label>& lb, std::string_view texto) {
  if (engine::Label* l = lb.Get()) l->SetText(texto);
}

}  // namespace

// Looked up on each call instead of being stored. It is null in a world without an Sdk, and the
// callers here all test for that.
engine::LocalGameServices* TelaServicosJogo::Servico() const {
  engine::Sdk* sdk = GetWorld().GetSystem<engine::Sdk>();
  return sdk ? &sdk->GamesSim() : nullptr;
}

void TelaServicosJogo::Awake() {
  // A second screen gives way to the first: it marks itself so that Update does nothing on it,
  // asks for its node's destruction and returns before connecting any button.
  if (instance && instance != this) {
    copia_ = true;
    GetWorld().Destroy(&GetNode());
    return;
  }
  instance = this;
  GetWorld().KeepOnLoad(&GetNode());
  if (engine::Button* b = btEntrar.Get()) b->onClick.Add<&TelaServicosJogo::Entrar>(this);
  if (engine::Button* b = btCancelar.Get()) b->onClick.Add<&TelaServicosJogo::Cancelar>(this);
  LigarPainel(panelConquistas.Get(), cabecalhoConquistas_);
  LigarPainel(panelPlacares.Get(), cabecalhoPlacares_);
  engine::Node* cartaoConquistas = panelConquistas.Get() ? panelConquistas->Find("cartao") : nullptr;
  engine::Node* cartaoPlacares = panelPlacares.Get() ? panelPlacares->Find("cartao") : nullptr;
  // The rows are found once here and kept, so filling a page needs no path searches. The nodes
  // must be named linha0, linha1 and so on up to kLinhas - 1 under "cartao"; a row that is not
  // found is left out when filling.
  for (int i = 0; i < kLinhas; ++i) {
    const std::string linha = "linha" + std::to_string(i);
    LinhaConquista& a = linhasConquistas_[static_cast<size_t>(i)];
    a.fundo = PegarEm<engine::Image>(cartaoConquistas, linha);
    a.icone = PegarEm<engine::Image>(cartaoConquistas, linha + "/icone");
    a.letra = PegarEm<engine::Label>(cartaoConquistas, linha + "/icone/lbLetra");
    a.nome = PegarEm<engine::Label>(cartaoConquistas, linha + "/lbNome");
    a.estado = PegarEm<engine::Label>(cartaoConquistas, linha + "/lbEstado");
    LinhaPlacar& p = linhasPlacares_[static_cast<size_t>(i)];
    p.fundo = PegarEm<engine::Image>(cartaoPlacares, linha);
    p.posicao = PegarEm<engine::Label>(cartaoPlacares, linha + "/lbPosicao");
    p.nome = PegarEm<engine::Label>(cartaoPlacares, linha + "/lbNome");
    p.pontos = PegarEm<engine::Label>(cartaoPlacares, linha + "/lbPontos");
  }
}

// Serves both list panels, which must therefore use the same child names under "cartao". Both sets
// of buttons lead to the same handlers, which tell the panels apart by mostrado_.
void TelaServicosJogo::LigarPainel(engine::Node* painel, Cabecalho& cabecalho) {
  engine::Node* cartao = painel ? painel->Find("cartao") : nullptr;
  if (!cartao) return;
  cabecalho.conta = PegarEm<engine::Label>(cartao, "lbConta");
  cabecalho.resumo = PegarEm<engine::Label>(cartao, "lbResumo");
  cabecalho.pagina = PegarEm<engine::Label>(cartao, "lbPagina");
  if (auto b = PegarEm<engine::Button>(cartao, "btFechar"); b.Get())
    b->onClick.Add<&TelaServicosJogo::Fechar>(this);
  if (auto b = PegarEm<engine::Button>(cartao, "btAnterior"); b.Get())
    b->onClick.Add<&TelaServicosJogo::PaginaAnterior>(this);
  if (auto b = PegarEm<engine::Button>(cartao, "btProxima"); b.Get())
    b->onClick.Add<&TelaServicosJogo::ProximaPagina>(this);
}

void TelaServicosJogo::OnDestroy() {
  // A copy destroyed by Awake also passes through here, and the test keeps it from clearing the
  // pointer to the screen that stays.
  if (instance == this) instance = nullptr;
}

void TelaServicosJogo::Update() {
  if (copia_) return;
  const engine::LocalGameServices* s = Servico();
  int estado = NADA;
  // The prompt wins if the service reports both a prompt and a screen. With no service the state
  // stays NADA, so a panel left showing is hidden.
  if (s && s->IsPromptOpen())
    estado = PROMPT;
  else if (s && s->IsScreenOpen())
    estado = s->OpenScreen() == engine::GameScreen::ACHIEVEMENTS ? CONQUISTAS : PLACARES;
  // While the state is unchanged only the back key is handled, and the panel is not refilled. A
  // back press in the same update that first shows a panel is not read, so it does not close that
  // panel.
  if (estado == mostrado_) {
    // The back key leaves the service's screen, as on a phone.
    if (estado == NADA) return;
    auto* input = GetWorld().GetSystem<engine::Input>();
    if (!input || !input->BackPressed()) return;
    if (estado == PROMPT)
      Cancelar();
    else
      Fechar();
    return;
  }
  // Both lists share pagina_, and their page counts differ, so a page left over from one could be
  // out of range in the other.
  if (estado == CONQUISTAS || estado == PLACARES) pagina_ = 0;
  Mostrar(estado);
}

void TelaServicosJogo::Mostrar(int estado) {
  // Must be set before the filling below, because the fill methods call Paginas, which reads
  // mostrado_ to know which list to count.
  mostrado_ = estado;
  if (engine::Node* n = panelEntrar.Get()) n->SetActive(estado == PROMPT);
  if (engine::Node* n = panelConquistas.Get()) n->SetActive(estado == CONQUISTAS);
  if (engine::Node* n = panelPlacares.Get()) n->SetActive(estado == PLACARES);
  const engine::LocalGameServices* s = Servico();
  // Tested only after the panels are switched, so they are still hidden when the service is gone.
  if (!s) return;
  if (estado == PROMPT)
    Texto(lbContaEntrar, engine::Concat("Continue as ", s->settings.playerName, "?"));
  else if (estado == CONQUISTAS)
    PreencherConquistas(*s);
  else if (estado == PLACARES)
    PreencherPlacares(*s);
}

int TelaServicosJogo::Paginas() const {
  // Leaderboards take one page each. The minimum of 1, here and below, keeps the page buttons from
  // taking a remainder by zero when a list is empty.
  if (mostrado_ == PLACARES) return std::max<int>(1, static_cast<int>(SocialHelper::listaPlacares.size()));
  const int n = static_cast<int>(SocialHelper::conquistas.conquistas.size());
  // Rounds up so a partly filled last page counts: if kLinhas were 8, 17 achievements would give
  // (17 + 7) / 8 = 3 pages.
  return std::max(1, (n + kLinhas - 1) / kLinhas);
}

void TelaServicosJogo::PreencherConquistas(const engine::LocalGameServices& s) {
  const std::vector<Conquista>& lista = SocialHelper::conquistas.conquistas;
  const auto& registro = s.Record().achievements;
  // Unlocked means unlocked in the service's record, not in the profile. An achievement the
  // service has no entry for counts as locked.
  auto desbloqueada = [&](const Conquista& c) {
    auto it = registro.find(c.idGoogle);
    return it != registro.end() && it->second.unlocked;
  };
  const int total = static_cast<int>(lista.size());
  const int abertas = static_cast<int>(std::count_if(lista.begin(), lista.end(), desbloqueada));
  Texto(cabecalhoConquistas_.conta, s.PlayerName());
  // The percentage is cut to a whole number: 7 of 24 gives 700 / 24 = 29%. The test on total
  // avoids dividing by zero while the list is empty.
  Texto(cabecalhoConquistas_.resumo,
        engine::Concat(abertas, " of ", total, " unlocked (", total > 0 ? abertas * 100 / total : 0, "%)"));
  Texto(cabecalhoConquistas_.pagina, engine::Concat(pagina_ + 1, " / ", Paginas()));
  const PlayerInfo* pi = PlayerInfo::instance.get();
  for (int i = 0; i < kLinhas; ++i) {
    const LinhaConquista& linha = linhasConquistas_[static_cast<size_t>(i)];
    const int indice = pagina_ * kLinhas + i;
    // Rows past the end of the list are hidden through their background's node; their old texts
    // stay and are rewritten when a later page uses the row.
    if (engine::Image* fundo = linha.fundo.Get()) fundo->GetNode().SetActive(indice < total);
    if (indice >= total) continue;
    const Conquista& c = lista[static_cast<size_t>(indice)];
    const bool aberta = desbloqueada(c);
    const std::string_view nomeServico = ServicoIds::NomeDe(c.idGoogle);
    const std::string nome = nomeServico.empty() ? c.id : NomeLegivel(nomeServico);
    Texto(linha.nome, nome);
    Texto(linha.letra, nome.substr(0, 1));
    if (engine::Image* icone = linha.icone.Get()) {
      icone->color = CorDoIcone(c.tipo);
      icone->grey = !aberta;
    }
    // Without a profile the measure is -1, so locked achievements show "Locked" and no progress.
    const int64_t medida = pi ? MedidaNoPerfil(*pi, c.tipo) : -1;
    std::string estado;
    if (aberta)
      estado = "Unlocked";
    else if (medida < 0 || c.valor <= 0)
      estado = "Locked";
    else
      estado = engine::Concat(Milhares(std::min<int64_t>(medida, c.valor)), " / ", Milhares(c.valor),
                              EDistancia(c.tipo) ? " m" : "");
    Texto(linha.estado, estado);
    if (engine::Label* l = linha.estado.Get())
      l->color = aberta ? engine::Color{0.45f, 0.9f, 0.55f, 1} : engine::Color{0.72f, 0.78f, 0.85f, 1};
  }
}

std::array<int, 7> TelaServicosJogo::PontosRivais(const std::string& idPlacar) {
  // A small string hash, so one leaderboard always has the same rivals.
  uint32_t h = 2166136261u;
  // The cast to uint8_t gives the same hash whether char is signed or not, and unsigned arithmetic
  // wraps without undefined behaviour.
  for (char c : idPlacar) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  std::array<int, 7> pontos{};
  // The best rival scores from 18000 to 26999. Each next one gets 55 to 74 percent of the score
  // before it: after 20000, a draw of 5 gives 20000 * 60 / 100 = 12000.
  int base = 18000 + static_cast<int>(h % 9000);
  for (int& p : pontos) {
    h = h * 1103515245u + 12345u;
    p = base;
    // The draw uses the upper half of h, since the low bits of this kind of generator repeat after
    // short cycles.
    base = base * (55 + static_cast<int>((h >> 16) % 20)) / 100;
  }
  return pontos;
}

void TelaServicosJogo::PreencherPlacares(const engine::LocalGameServices& s) {
  const std::vector<Placar>& placares = SocialHelper::listaPlacares;
  Texto(cabecalhoPlacares_.conta, s.PlayerName());
  Texto(cabecalhoPlacares_.pagina, engine::Concat(pagina_ + 1, " / ", Paginas()));
  if (placares.empty()) return;
  // The clamp keeps the index valid whatever pagina_ holds; the empty list, which has no valid
  // index, has already returned.
  const Placar& placar =
      placares[static_cast<size_t>(std::clamp(pagina_, 0, static_cast<int>(placares.size()) - 1))];
  Texto(cabecalhoPlacares_.resumo,
        NomeLegivel(ServicoIds::NomeDe(placar.idGoogle).empty() ? std::string_view(placar.id)
                                                                : ServicoIds::NomeDe(placar.idGoogle)));
  struct Entrada {
    std::string nome;
    int64_t pontos;
    bool jogador;
  };
  std::vector<Entrada> entradas;
  const std::array<int, 7> rivais = PontosRivais(placar.idGoogle);
  for (size_t i = 0; i < rivais.size(); ++i) entradas.push_back({kNomesRivais[i], rivais[i], false});
  const auto& registro = s.Record().leaderboards;
  // The player is listed only after posting at least once, so a new leaderboard shows the rivals
  // alone instead of the player with an unearned score.
  if (auto it = registro.find(placar.idGoogle); it != registro.end() && it->second.postCount > 0)
    entradas.push_back({s.PlayerName(), it->second.best, true});
  // The player ranks above a rival with the same score, as the newest equal post would.
  std::stable_sort(entradas.begin(), entradas.end(), [](const Entrada& a, const Entrada& b) {
    return a.pontos != b.pontos ? a.pontos > b.pontos : a.jogador > b.jogador;
  });
  for (int i = 0; i < kLinhas; ++i) {
    const LinhaPlacar& linha = linhasPlacares_[static_cast<size_t>(i)];
    // Entries beyond kLinhas are not drawn, so the lowest ranks drop out first; spare rows are
    // hidden.
    const bool existe = i < static_cast<int>(entradas.size());
    if (engine::Image* fundo = linha.fundo.Get()) {
      fundo->GetNode().SetActive(existe);
      if (existe)
        fundo->color = entradas[static_cast<size_t>(i)].jogador ? engine::Color{0.2f, 0.45f, 0.3f, 1}
                                                                : engine::Color{0.165f, 0.227f, 0.31f, 1};
    }
    if (!existe) continue;
    const Entrada& e = entradas[static_cast<size_t>(i)];
    Texto(linha.posicao, engine::Concat("#", i + 1));
    Texto(linha.nome, e.nome);
    Texto(linha.pontos, Milhares(e.pontos) + " m");
  }
}

void TelaServicosJogo::Entrar() {
  if (engine::LocalGameServices* s = Servico()) s->AnswerPrompt(engine::SignInStatus::SUCCESS);
}

// Only answers the service. The panel is hidden by the next Update, once the prompt is no longer
// open.
void TelaServicosJogo::Cancelar() {
  if (engine::LocalGameServices* s = Servico()) s->AnswerPrompt(engine::SignInStatus::CANCELLED);
}

void TelaServicosJogo::Fechar() {
  if (engine::LocalGameServices* s = Servico()) s->CloseScreen();
  // Hides the panel at once instead of waiting for Update to notice that the screen has closed.
  Mostrar(NADA);
}

void TelaServicosJogo::PaginaAnterior() {
  if (mostrado_ != CONQUISTAS && mostrado_ != PLACARES) return;
  // Paginas() is added before subtracting so the remainder cannot be negative: from page 0 of 3,
  // (0 + 3 - 1) % 3 = 2, the last page.
  pagina_ = (pagina_ + Paginas() - 1) % Paginas();
  Mostrar(mostrado_);
}

void TelaServicosJogo::ProximaPagina() {
  if (mostrado_ != CONQUISTAS && mostrado_ != PLACARES) return;
  pagina_ = (pagina_ + 1) % Paginas();
  // Passing the current state again refills the panel for the new page; Update would not do it, as
  // the state has not changed.
  Mostrar(mostrado_);
}

// Awake works through these references, so they must be filled before it runs. One left empty only
// leaves its part of the screen out.
ENGINE_REGISTER_COMPONENT(TelaServicosJogo, [](engine::FieldTable<TelaServicosJogo>& f) {
  f.Field("panelEntrar", &TelaServicosJogo::panelEntrar);
  f.Field("lbContaEntrar", &TelaServicosJogo::lbContaEntrar);
  f.Field("btEntrar", &TelaServicosJogo::btEntrar);
  f.Field("btCancelar", &TelaServicosJogo::btCancelar);
  f.Field("panelConquistas", &TelaServicosJogo::panelConquistas);
  f.Field("panelPlacares", &TelaServicosJogo::panelPlacares);
})

namespace {
// The variable exists for its initialiser, which registers the reset during static initialisation;
// the comma expression supplies the value true. Without the reset, a stale pointer would make
// Awake take the next screen for a copy and destroy it.
[[maybe_unused]] const bool reinicioTelaServicosJogo =
    (RegistrarReinicioDoProcesso([] { TelaServicosJogo::instance = nullptr; }), true);
}  // namespace

}  // namespace game
