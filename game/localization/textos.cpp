#include "game/localization/textos.h"

#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/world.h"
#include "game/common/estado_processo.h"
#include "game/localization/textos_alemao.h"
#include "game/localization/textos_chines.h"
#include "game/localization/textos_espanhol.h"
#include "game/localization/textos_frances.h"
#include "game/localization/textos_ingles.h"
#include "game/localization/textos_portugues.h"
#include "game/localization/ui_texts_helper.h"

namespace game {
namespace {

std::unique_ptr<Textos> CriarTabela(Idiomas idioma) {
  switch (idioma) {
    case Idiomas::PORTUGUES: return std::make_unique<TextosPortugues>();
    case Idiomas::ESPANHOL: return std::make_unique<TextosEspanhol>();
    case Idiomas::FRANCES: return std::make_unique<TextosFrances>();
    case Idiomas::ALEMAO: return std::make_unique<TextosAlemao>();
    case Idiomas::CHINES: return std::make_unique<TextosChines>();
    default: return std::make_unique<TextosIngles>();  // English, and any value that is no language
  }
}

template <size_t N>
const std::string& Entrada(const std::array<std::string, N>& tabela, int valor) {
  if (valor < 0 || static_cast<size_t>(valor) >= N || tabela[valor].empty()) return Textos::NaoDisponivel();
  return tabela[valor];
}

// The language tables name their entries by enumerator, so an index outside is a slip in a table;
// it is dropped (the completeness test of the tables catches it) rather than written past the end.
template <size_t N>
void Definir(std::array<std::string, N>& tabela, int valor, const char* texto) {
  if (valor >= 0 && static_cast<size_t>(valor) < N) tabela[valor] = texto;
}

void SubstituirTodos(std::string& texto, std::string_view marca, std::string_view valor) {
  for (size_t pos = texto.find(marca); pos != std::string::npos; pos = texto.find(marca, pos + valor.size()))
    texto.replace(pos, marca.size(), valor);
}

// A fresh process has chosen no language yet.
[[maybe_unused]] const bool reinicioTextos = (RegistrarReinicioDoProcesso([] {
                                          Textos::instance.reset();
                                          Textos::idiomaSelecionado = Idiomas::INGLES;
                                        }),
                                        true);

}  // namespace

const std::string& Textos::NaoDisponivel() {
  static const std::string naoDisponivel = "n/a";
  return naoDisponivel;
}

void Textos::PreencherTextos() { textos.fill(NaoDisponivel()); }

std::string Textos::GetTextoTwitter(int vl) const {
  std::string texto = fraseTwitter;
  SubstituirTodos(texto, "[distancia]", std::to_string(vl));
  SubstituirTodos(texto, "[loja]", "Google Play");
  return texto;
}

const std::string& Textos::ObterTexto(ChaveTextos chave) const {
  return Entrada(textos, static_cast<int>(chave));
}

const std::string& Textos::ObterNomesRacas(CodigoAnimais chave) const {
  return Entrada(nomesRacas, static_cast<int>(chave));
}

const std::string& Textos::ObterNomesCenario(NomeCenarios chave) const {
  return Entrada(nomesCenarios, static_cast<int>(chave));
}

Textos& Textos::GetInstance() {
  if (!instance) TrocarIdioma(Idiomas::INGLES);
  return *instance;
}

void Textos::TrocarIdioma(Idiomas idioma) {
  idiomaSelecionado = idioma;
  std::unique_ptr<Textos> tabela = CriarTabela(idioma);
  tabela->PreencherTextos();
  instance = std::move(tabela);  // the previous table goes now: nobody keeps its texts
  AtualizarUITexts();
}

const std::string& Textos::GetTextoIdiomaLocal() {
  static const std::array<std::string, static_cast<size_t>(Idiomas::_indiceFinal)> nomes = {
      "English", "Português", "Español", "Français", "Deutsche", "中文"};
  static const std::string vazio;
  const int i = static_cast<int>(idiomaSelecionado);
  return i >= 0 && static_cast<size_t>(i) < nomes.size() ? nomes[i] : vazio;
}

void Textos::AtualizarUITexts() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  GetInstance();  // first, so that no label below has to build a table in the middle of the walk
  std::vector<UITextsHelper*> helpers;
  world->FindComponents(helpers);
  for (UITextsHelper* helper : helpers) helper->AtualizarTexto();
}

void Textos::PreencherChaves(std::initializer_list<std::pair<ChaveTextos, const char*>> entradas) {
  for (const auto& [chave, texto] : entradas) Definir(textos, static_cast<int>(chave), texto);
}

void Textos::PreencherRacas(std::initializer_list<std::pair<CodigoAnimais, const char*>> entradas) {
  for (const auto& [codigo, nome] : entradas) Definir(nomesRacas, static_cast<int>(codigo), nome);
}

void Textos::PreencherCenarios(std::initializer_list<std::pair<NomeCenarios, const char*>> entradas) {
  for (const auto& [cenario, nome] : entradas) Definir(nomesCenarios, static_cast<int>(cenario), nome);
}

// The selected language is readable and settable by the automation driver ("get static
// Textos.idiomaSelecionado"); the active table is read with "get text KEY".
ENGINE_REGISTER_STATICS(Textos, [](engine::FieldTable<Textos>& f) {
  f.Static("idiomaSelecionado", &Textos::idiomaSelecionado);
})

}  // namespace game
