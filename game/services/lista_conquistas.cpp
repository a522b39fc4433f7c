/*
 * Parses the achievement list from JSON text and looks entries up by either of two ids. LerJson
 * checks the document's shape, builds a local list entry by entry, and hands it to the caller's
 * list once the last entry has passed. The two lookups then scan that list in file order.
 */
#include "game/services/lista_conquistas.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"

namespace game {

bool ListaConquistas::LerJson(std::string_view texto, std::string_view arquivo, ListaConquistas& out,
                              std::string& erro) {
  nlohmann::json doc;
  std::string falha;
  engine::JsonLimits limites;
  limites.maxBytes = 1024 * 1024;
  limites.maxDepth = 8;
  if (!engine::ParseJsonLimited(std::string(texto), doc, falha, limites)) {
    erro = engine::Concat(arquivo, ": ", falha);
    return false;
  }
  // A top level that is not an object takes the same end iterator as a missing key, so one test
  // covers both before the iterator is dereferenced.
  auto lista = doc.is_object() ? doc.find("conquistas") : doc.end();
  if (lista == doc.end() || !lista->is_array()) {
    erro = engine::Concat(arquivo, ": expected an object with a \"conquistas\" list");
    return false;
  }
  ListaConquistas lida;
  for (size_t i = 0; i < lista->size(); ++i) {
    const nlohmann::json& item = (*lista)[i];
    auto falhar = [&](std::string_view porque) {
      erro = engine::Concat(arquivo, ": conquistas[", i, "]: ", porque);
      return false;
    };
    if (!item.is_object()) return falhar("not an object");
    Conquista c;
    // The three texts must be present, but only "id" is also refused when empty.
    for (const auto& [chave, destino] : {std::pair<const char*, std::string*>{"id", &c.id},
                                         {"idGoogle", &c.idGoogle},
                                         {"idGameCenter", &c.idGameCenter}}) {
      auto v = item.find(chave);
      if (v == item.end() || !v->is_string())
        return falhar(engine::Concat("\"", chave, "\" is missing or not a text"));
      *destino = v->get<std::string>();
    }
    if (c.id.empty()) return falhar("\"id\" is empty");
    // The range is tested in 64 bits before narrowing to int: 2147483648 is refused instead of
    // wrapping, and so is 10.0, which JSON parsing stores as a float.
    auto valor = item.find("valor");
    if (valor == item.end() || !valor->is_number_integer() || valor->get<int64_t>() < INT32_MIN ||
        valor->get<int64_t>() > INT32_MAX)
      return falhar("\"valor\" is missing or not a whole number");
    c.valor = valor->get<int>();
    auto tipo = item.find("tipo");
    if (tipo == item.end() || !tipo->is_number_integer() || tipo->get<int64_t>() < 0 ||
        tipo->get<int64_t>() > kUltimoTipoConquista)
      return falhar(engine::Concat("\"tipo\" is missing or not a kind from 0 to ", kUltimoTipoConquista));
    c.tipo = static_cast<TipoConquista>(tipo->get<int>());
    for (const Conquista& outra : lida.conquistas)
      if (outra.id == c.id) return falhar(engine::Concat("the id \"", c.id, "\" is used twice"));
    lida.conquistas.push_back(std::move(c));
  }
  out = std::move(lida);
  return true;
}

// The pointer leads into the vector, so it dangles once conquistas grows, is replaced by another
// read or is destroyed.
const Conquista* ListaConquistas::Achar(std::string_view id) const {
  for (const Conquista& c : conquistas)
    if (c.id == id) return &c;
  return nullptr;
}

const Conquista* ListaConquistas::AcharPorCodigoNaPlataforma(std::string_view idGoogle) const {
  for (const Conquista& c : conquistas)
    if (c.idGoogle == idGoogle) return &c;
  return nullptr;
}

}  // namespace game
