#include "game/progress/save_game_json.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"
#include "game/progress/campos_json.h"

namespace game {
namespace {

using nlohmann::json;
using C = CamposJson;

constexpr CodigoAnimais kUltimoCodigo = static_cast<CodigoAnimais>(static_cast<int>(CodigoAnimais::_ultimaChave) - 1);

void EscreverCenario(const CenarioInfoSave& c, std::string& out) {
  out += '{';
  C::Chave(out, "id");
  C::Int(out, c.id);
  out += ',';
  C::Chave(out, "distMax");
  C::Int(out, c.distMax);
  out += ',';
  C::Chave(out, "estrelas");
  C::Int(out, c.estrelas);
  out += ',';
  C::Chave(out, "distanciaCorridaTotal");
  C::Int(out, c.distanciaCorridaTotal);
  out += '}';
}

void EscreverAnimal(const AnimalInfoSave& a, std::string& out) {
  out += '{';
  C::Chave(out, "id");
  C::Int(out, static_cast<int>(a.id));
  out += ',';
  C::Chave(out, "tipo");
  C::Int(out, static_cast<int>(a.tipo));
  out += ',';
  C::Chave(out, "nome");
  C::Texto(out, a.nome);
  out += ',';
  C::Chave(out, "distanciaCorridaTotal");
  C::Int(out, a.distanciaCorridaTotal);
  out += '}';
}

void EscreverColetavel(const ColetaveisInfoSave& c, std::string& out) {
  out += '{';
  C::Chave(out, "tipo");
  C::Int(out, static_cast<int>(c.tipo));
  out += ',';
  C::Chave(out, "qtd");
  C::Int(out, c.qtd);
  out += ',';
  C::Chave(out, "coletadoTotal");
  C::Int(out, c.coletadoTotal);
  out += '}';
}

// {"<chave>":[...]} with each element written by `escrever`.
template <class T, class F>
void EscreverColecao(const char* chave, const std::vector<T>& lista, F escrever, std::string& out) {
  out += '{';
  C::Chave(out, chave);
  out += '[';
  for (size_t i = 0; i < lista.size(); ++i) {
    if (i > 0) out += ',';
    escrever(lista[i], out);
  }
  out += "]}";
}

bool LerCenario(const json& o, const std::string& ctx, CenarioInfoSave& c, std::string& erro) {
  return C::LerInt32(o, ctx, "id", c.id, erro) && C::LerInt32(o, ctx, "distMax", c.distMax, erro) &&
         C::LerInt32(o, ctx, "estrelas", c.estrelas, erro) &&
         C::LerInt32(o, ctx, "distanciaCorridaTotal", c.distanciaCorridaTotal, erro);
}

bool LerAnimal(const json& o, const std::string& ctx, AnimalInfoSave& a, std::string& erro) {
  return C::LerEnum(o, ctx, "id", a.id, erro, CodigoAnimais::INDEFINIDO, kUltimoCodigo) &&
         C::LerEnum(o, ctx, "tipo", a.tipo, erro, TipoAnimal::CAO, TipoAnimal::INDEFINIDO) &&
         C::LerTexto(o, ctx, "nome", a.nome, erro) &&
         C::LerInt32(o, ctx, "distanciaCorridaTotal", a.distanciaCorridaTotal, erro);
}

bool LerColetavel(const json& o, const std::string& ctx, ColetaveisInfoSave& c, std::string& erro) {
  return C::LerEnum(o, ctx, "tipo", c.tipo, erro, TipoAnimal::CAO, TipoAnimal::INDEFINIDO) &&
         C::LerInt32(o, ctx, "qtd", c.qtd, erro) && C::LerInt32(o, ctx, "coletadoTotal", c.coletadoTotal, erro);
}

// The wrapper object `chaveColecao` holding the array `chaveLista`; either may be absent (an empty
// list), neither may be of another type, and every element must be an object.
template <class T, class F>
bool LerColecao(const json& raiz, const char* chaveColecao, const char* chaveLista, std::vector<T>& lista,
                F lerItem, std::string& erro) {
  const json* colecao = nullptr;
  if (!C::LerObjeto(raiz, "", chaveColecao, colecao, erro)) return false;
  if (!colecao) return true;
  const json* itens = nullptr;
  if (!C::LerLista(*colecao, chaveColecao, chaveLista, itens, erro)) return false;
  if (!itens) return true;
  const std::string base = C::Caminho(chaveColecao, chaveLista);
  lista.reserve(itens->size());
  for (size_t i = 0; i < itens->size(); ++i) {
    const json& item = (*itens)[i];
    const std::string ctx = C::Item(base, i);
    if (!item.is_object()) {
      erro = engine::Concat(ctx, ": holds a ", item.type_name(), ", not an object");
      return false;
    }
    T lido{};
    if (!lerItem(item, ctx, lido, erro)) return false;
    lista.push_back(std::move(lido));
  }
  return true;
}

bool LerConquistas(const json& raiz, std::vector<std::string>& lista, std::string& erro) {
  const json* itens = nullptr;
  if (!C::LerLista(raiz, "", "conquistasDesbloqueadasIDs", itens, erro)) return false;
  if (!itens) return true;
  lista.reserve(itens->size());
  for (size_t i = 0; i < itens->size(); ++i) {
    const json& item = (*itens)[i];
    if (!item.is_string()) {
      erro = engine::Concat(C::Item("conquistasDesbloqueadasIDs", i), ": holds a ", item.type_name(),
                            ", not a string");
      return false;
    }
    lista.push_back(item.get<std::string>());
  }
  return true;
}

}  // namespace

std::string SaveGameJson::Escrever(const SaveGame& save) {
  std::string texto;
  texto.reserve(4096);  // a full profile is about 4 KB
  Escrever(save, texto);
  return texto;
}

void SaveGameJson::Escrever(const SaveGame& s, std::string& out) {
  out += '{';
  C::Chave(out, "opcoes");
  if (s.opcoes)
    s.opcoes->AcrescentarJson(out);
  else
    out += "null";
  out += ',';
  C::Chave(out, "moedas");
  C::Int(out, s.moedas);
  out += ',';
  C::Chave(out, "cenariosCollection");
  EscreverColecao("cenarios", s.cenariosCollection.cenarios, EscreverCenario, out);
  out += ',';
  C::Chave(out, "animaisCollection");
  EscreverColecao("animais", s.animaisCollection.animais, EscreverAnimal, out);
  out += ',';
  C::Chave(out, "coletaveisCollection");
  EscreverColecao("coletaveis", s.coletaveisCollection.coletaveis, EscreverColetavel, out);
  out += ',';
  C::Chave(out, "animalSelecionado");
  C::Int(out, static_cast<int>(s.animalSelecionado));
  out += ',';
  C::Chave(out, "conquistasDesbloqueadasIDs");
  out += '[';
  for (size_t i = 0; i < s.conquistasDesbloqueadasIDs.size(); ++i) {
    if (i > 0) out += ',';
    C::Texto(out, s.conquistasDesbloqueadasIDs[i]);
  }
  out += ']';
  const std::pair<const char*, int32_t> contadores[] = {
      {"idUltimoCenarioJogado", s.idUltimoCenarioJogado}, {"distanciaVoando", s.distanciaVoando},
      {"pimentasColetadas", s.pimentasColetadas},         {"potesColetados", s.potesColetados},
      {"capasColetadas", s.capasColetadas},               {"moedasColetadas", s.moedasColetadas}};
  for (const auto& [chave, valor] : contadores) {
    out += ',';
    C::Chave(out, chave);
    C::Int(out, valor);
  }
  out += '}';
}

bool SaveGameJson::Ler(std::string_view texto, SaveGame& out, std::string& erro) {
  json raiz;
  engine::JsonLimits limites;
  limites.maxBytes = kMaxBytes;
  limites.maxDepth = kMaxProfundidade;
  if (!engine::ParseJsonLimited(texto, raiz, erro, limites)) return false;
  if (!raiz.is_object()) {
    erro = engine::Concat("holds a ", raiz.type_name(), ", not an object");
    return false;
  }

  SaveGame s;
  const json* opcoes = nullptr;
  if (!C::LerObjeto(raiz, "", "opcoes", opcoes, erro)) return false;
  if (opcoes) {
    Opcoes lidas;
    if (!lidas.LerJson(*opcoes, "opcoes", erro)) return false;
    s.opcoes = lidas;
  }
  const bool ok =
      C::LerInt32(raiz, "", "moedas", s.moedas, erro) &&
      LerColecao(raiz, "cenariosCollection", "cenarios", s.cenariosCollection.cenarios, LerCenario, erro) &&
      LerColecao(raiz, "animaisCollection", "animais", s.animaisCollection.animais, LerAnimal, erro) &&
      LerColecao(raiz, "coletaveisCollection", "coletaveis", s.coletaveisCollection.coletaveis, LerColetavel,
                 erro) &&
      C::LerEnum(raiz, "", "animalSelecionado", s.animalSelecionado, erro, CodigoAnimais::INDEFINIDO,
                 kUltimoCodigo) &&
      LerConquistas(raiz, s.conquistasDesbloqueadasIDs, erro) &&
      C::LerInt32(raiz, "", "idUltimoCenarioJogado", s.idUltimoCenarioJogado, erro) &&
      C::LerInt32(raiz, "", "distanciaVoando", s.distanciaVoando, erro) &&
      C::LerInt32(raiz, "", "pimentasColetadas", s.pimentasColetadas, erro) &&
      C::LerInt32(raiz, "", "potesColetados", s.potesColetados, erro) &&
      C::LerInt32(raiz, "", "capasColetadas", s.capasColetadas, erro) &&
      C::LerInt32(raiz, "", "moedasColetadas", s.moedasColetadas, erro);
  if (!ok) return false;
  out = std::move(s);
  return true;
}

}  // namespace game
