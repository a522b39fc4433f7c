/*
 * Turns the parsed configuration into a checked object. FromJson reads the top-level numbers
 * through a Leitor, then gives each entry of the level list to LerCenario, which makes a Leitor of
 * its own with a longer pointer. They share one error string that doubles as the stop flag: while
 * it is empty reading goes on, and the first fault stays in it. The result is built in a local
 * object and moved to the caller after the last check, so a rejected file leaves the caller's
 * object as it was.
 */
#include "game/run/config/configuracoes_gerais.h"

#include <limits>
#include <set>

#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The configuration holds no node references.
class SemReferencias final : public engine::RefContext {
 public:
  engine::Node* Resolve(const std::string&, std::string& error) const override {
    error = "no references here";
    return nullptr;
  }
  engine::Json Describe(const engine::Node*) const override { return nullptr; }
};

// Reads the fields of one JSON object, checking each against its type and range. The first fault
// is kept, with its JSON pointer; later reads are then skipped.
class Leitor {
 public:
  // Keeps references to the object and to the error string, so both must outlive the reader. An
  // error string that already holds text turns every read into a no-op.
  Leitor(const Json& objeto, std::string ponteiro, std::string& erro)
      : objeto_(objeto), ponteiro_(std::move(ponteiro)), erro_(erro) {}

  bool Ok() const { return erro_.empty(); }

  // True when the field is present and was read.
  template <class T>
  bool Campo(const char* nome, T& destino) {
    // Recorded before the other tests, so an absent, null or badly typed field still counts as
    // known in RecusarDesconhecidos. An explicit null is then treated as absent and keeps the
    // default.
    conhecidos_.insert(nome);
    if (!Ok()) return false;
    auto it = objeto_.find(nome);
    if (it == objeto_.end() || it->is_null()) return false;
    // The conversion works on a copy, so one that fails halfway cannot leave a partly written
    // value in the destination.
    T valor = destino;
    std::string motivo;
    if (!engine::FieldTraits<T>::Set(valor, *it, SemReferencias{}, motivo)) {
      Falha(nome, motivo);
      return false;
    }
    destino = valor;
    return true;
  }

  void Inteiro(const char* nome, int& destino, int minimo, int maximo) {
    // The range applies to values read from the JSON. An absent field returns at the next line
    // with its default untested, even one outside the range, which is why LerCenario looks for an
    // id of 0 afterwards.
    int valor = destino;
    if (!Campo(nome, valor)) return;
    if (valor < minimo || valor > maximo) {
      Falha(nome, engine::Concat("expected ", minimo, " to ", maximo, ", got ", valor));
      return;
    }
    destino = valor;
  }

  void Ceu(const char* nome, engine::SkyMaterial& destino) {
    conhecidos_.insert(nome);
    if (!Ok()) return;
    auto it = objeto_.find(nome);
    if (it == objeto_.end() || it->is_null()) return;
    if (!it->is_object()) {
      Falha(nome,
            "expected an object with top, horizon and bottom colours, got " + std::string(it->type_name()));
      return;
    }
    engine::SkyMaterial ceu = destino;
    // The nested reader writes to the same error string, so a fault in a colour also stops the
    // outer reader. Its pointer grows with it, as in "/listaCenarios/0/skyboxMat/top".
    Leitor interno(*it, Ponteiro(nome), erro_);
    interno.Campo("top", ceu.top);
    interno.Campo("horizon", ceu.horizon);
    interno.Campo("bottom", ceu.bottom);
    interno.RecusarDesconhecidos();
    if (Ok()) destino = ceu;
  }

  // Unknown keys are most often misspelt ones, which would silently keep a default.
  void RecusarDesconhecidos() {
    if (!Ok()) return;
    // The JSON library keeps object keys sorted, so of several unknown keys the alphabetically
    // first is reported.
    for (auto it = objeto_.begin(); it != objeto_.end(); ++it)
      if (!conhecidos_.count(it.key())) {
        Falha(it.key(), "unknown field");
        return;
      }
  }

  std::string Ponteiro(const std::string& nome) const { return ponteiro_ + "/" + nome; }
  void Falha(const std::string& nome, const std::string& motivo) { erro_ = Ponteiro(nome) + ": " + motivo; }

 private:
  const Json& objeto_;
  std::string ponteiro_;
  std::string& erro_;
  std::set<std::string, std::less<>> conhecidos_;
};

bool LerCenario(const Json& j, const std::string& ponteiro, CenarioInfo& c, std::string& erro) {
  if (!j.is_object()) {
    erro = ponteiro + ": expected a level object, got " + std::string(j.type_name());
    return false;
  }
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  Leitor l(j, ponteiro, erro);
  l.Campo("nome", c.nome);
  l.Inteiro("id", c.id, 1, kMaxInt);
  l.Inteiro("custo", c.custo, 0, kMaxInt);
  l.Campo("caminhoPrefab", c.caminhoPrefab);
  l.Campo("blocoInicial", c.blocoInicial);
  l.Inteiro("qtdEstrelas", c.qtdEstrelas, 0, kMaxInt);
  l.Campo("imgCapa", c.imgCapa);
  l.Campo("yOffroad", c.yOffroad);
  l.Campo("xBordaRua", c.xBordaRua);
  l.Campo("trilhaSonora", c.trilhaSonora);
  l.Ceu("skyboxMat", c.skyboxMat);
  l.Campo("corFog", c.corFog);
  l.Inteiro("fogStart", c.fogStart, 0, kMaxInt);
  l.Inteiro("fogEnd", c.fogEnd, 0, kMaxInt);
  l.Inteiro("cenariosBuffer", c.cenariosBuffer, 2, ConfiguracoesGeraisScriptabelObject::kMaxCenariosBuffer);
  l.RecusarDesconhecidos();
  if (!l.Ok()) return false;
  // A written 0 was already refused by the range above, so a 0 here means that the field was
  // absent or null.
  if (c.id == 0) {
    erro = ponteiro + "/id: missing; every level needs an id of 1 or more";
    return false;
  }
  if (c.caminhoPrefab.empty()) {
    erro = ponteiro + "/caminhoPrefab: missing; the level has no segment template";
    return false;
  }
  if (c.blocoInicial.empty()) {
    erro = ponteiro + "/blocoInicial: missing; the level has no initial block";
    return false;
  }
  if (c.xBordaRua < 0) {
    erro = ponteiro + "/xBordaRua: expected 0 or more";
    return false;
  }
  return true;
}

}  // namespace

bool ConfiguracoesGeraisScriptabelObject::FromJson(const nlohmann::json& json, std::string_view arquivo,
                                                   ConfiguracoesGeraisScriptabelObject& out,
                                                   std::string& erro) {
  const std::string nome(arquivo);
  erro.clear();
  if (!json.is_object()) {
    erro = nome + ": expected a JSON object at the top, got " + std::string(json.type_name());
    return false;
  }
  ConfiguracoesGeraisScriptabelObject c;
  std::string falha;
  Leitor l(json, "", falha);
  l.Inteiro("timerParaReviver", c.timerParaReviver, 0, kMaxTimerParaReviver);
  l.Campo("distUmaEstrela", c.distUmaEstrela);
  l.Campo("distDuasEstrelas", c.distDuasEstrelas);
  l.Campo("distTresEstrelas", c.distTresEstrelas);
  l.Campo("distQuatroEstrelas", c.distQuatroEstrelas);
  l.Campo("distCincoEstrelas", c.distCincoEstrelas);
  // The level list is read by hand below; it is only marked as known here.
  Json ignorado;
  l.Campo("listaCenarios", ignorado);
  l.RecusarDesconhecidos();
  if (!l.Ok()) {
    erro = nome + ": " + falha;
    return false;
  }
  // Unlike the scalar fields, the list is required. Campo let a null pass as absent, and the array
  // test here catches it.
  auto lista = json.find("listaCenarios");
  if (lista == json.end() || !lista->is_array() || lista->empty()) {
    erro = nome + ": /listaCenarios: expected a non-empty list of levels";
    return false;
  }
  // Tested before the resize, so an oversized list is refused without allocating its levels.
  if (lista->size() > static_cast<size_t>(kMaxCenarios)) {
    erro = engine::Concat(nome, ": /listaCenarios: at most ", kMaxCenarios, " levels, got ", lista->size());
    return false;
  }
  c.listaCenarios.resize(lista->size());
  for (size_t i = 0; i < lista->size(); ++i)
    if (!LerCenario((*lista)[i], engine::Concat("/listaCenarios/", i), c.listaCenarios[i], falha)) {
      erro = nome + ": " + falha;
      return false;
    }
  // The id is the level's key everywhere (the save, the menu, the texts): one level each.
  for (size_t i = 1; i < c.listaCenarios.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (c.listaCenarios[i].id == c.listaCenarios[j].id) {
        // With ids 1, 2, 1 the fault appears at i = 2, j = 0: the later entry is named as the
        // offender and the earlier one as the owner. At most 64 levels keep this to 2016
        // comparisons.
        erro = engine::Concat(nome, ": /listaCenarios/", i, "/id: ", c.listaCenarios[i].id,
                              " is already the id of /listaCenarios/", j, "; every level needs its own");
        return false;
      }
  out = std::move(c);
  return true;
}

// The fallback is silent: asking for 9 among levels 1 to 4 returns the first level, so a caller
// that must know compares the returned id. The pointer leads into this object's own list and lasts
// no longer than that list does.
const CenarioInfo* ConfiguracoesGeraisScriptabelObject::ObterCenarioPorID(int id) const {
  if (listaCenarios.empty()) return nullptr;
  for (const CenarioInfo& c : listaCenarios)
    if (c.id == id) return &c;
  return &listaCenarios.front();
}

}  // namespace game
