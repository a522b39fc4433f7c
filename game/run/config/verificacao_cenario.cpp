/*
 * Builds a temporary copy of a level template and judges whether the street can use it. The
 * library supplies both the template's JSON tree and a live copy under an inactive holder; a
 * Verificador then tests the copy in a fixed order and stops at the first fault. Values come from
 * the live nodes, while the tree serves to word the error, by turning a node or field back into
 * its place in the file. Once the holder exists, success and failure alike pass through its
 * destruction at the end.
 */
#include "game/run/config/verificacao_cenario.h"

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"
#include "game/run/cenario.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Absorbs the float noise a rotated marker leaves on x and y. It is also the least distance ahead
// that an initial block's end must have.
constexpr float kMargem = 1e-3f;

// To the millimetre, so a rotated marker reads (30, 0, 0) and not (30, 0, -3.57628e-06).
float Milimetros(float v) {
  const float r = std::round(v * 1000) / 1000;
  // Rounding -3.57628e-06 gives negative zero, which equals 0 but would print as "-0"; returning a
  // plain zero drops the sign.
  return r == 0 ? 0.0f : r;
}

std::string Ponto(const engine::Vec3& p) {
  return engine::Concat("(", Milimetros(p.x), ", ", Milimetros(p.y), ", ", Milimetros(p.z), ")");
}

// A node counts as inside itself, so Transitivo also refuses a crossing object that is the end
// marker.
bool Dentro(const engine::Node& n, const engine::Node& ancestral) {
  for (const engine::Node* p = &n; p; p = p->Parent())
    if (p == &ancestral) return true;
  return false;
}

// Where a template file writes its root's Cenario ("/components/0"); "" when the entry comes from
// a base template.
std::string PonteiroEntrada(const Json& arvore) {
  auto lista = arvore.find("components");
  if (lista == arvore.end() || !lista->is_array()) return {};
  for (size_t i = 0; i < lista->size(); ++i) {
    const Json& entrada = (*lista)[i];
    // The object test must come first, because value() throws on any other JSON type.
    if (entrada.is_object() && entrada.value("type", std::string()) == Cenario::StaticType().name)
      return engine::Concat("/components/", i);
  }
  return {};
}

// The JSON pointer of the node `n` below `raiz` in the file, following child names; "" when the
// node is not written in this file (it comes from an included template).
std::string PonteiroNo(const Json& arvore, const engine::Node& raiz, const engine::Node& n) {
  // Collected from the node upwards and walked in reverse below, since the file nests from the
  // root down. The root itself is left out, so asking for it gives an empty path and an empty
  // pointer.
  std::vector<const engine::Node*> caminho;
  for (const engine::Node* p = &n; p && p != &raiz; p = p->Parent()) caminho.push_back(p);
  const Json* atual = &arvore;
  std::string ponteiro;
  for (auto it = caminho.rbegin(); it != caminho.rend(); ++it) {
    auto filhos = atual->find("children");
    if (filhos == atual->end() || !filhos->is_array()) return {};
    const Json* achado = nullptr;
    // Children are matched by name in file order and the first match ends the search. A marker
    // that is the second child of the root's first child gives "/children/0/children/1".
    for (size_t i = 0; i < filhos->size() && !achado; ++i) {
      const Json& filho = (*filhos)[i];
      if (filho.is_object() && filho.value("name", std::string()) == (*it)->Name()) {
        achado = &filho;
        ponteiro += engine::Concat("/children/", i);
      }
    }
    if (!achado) return {};
    atual = achado;
  }
  return ponteiro;
}

// Lives for a single check. It holds references to the loaded file, the copy's Cenario and the
// caller's error string, and Final may move the root, so it must be given a disposable copy and
// not a node of the running street.
class Verificador {
 public:
  Verificador(const engine::TemplateLibrary::Loaded& arquivo, Cenario& cenario, bool segmento,
              std::string& erro)
      : arquivo_(arquivo),
        cenario_(cenario),
        raiz_(cenario.GetNode()),
        segmento_(segmento),
        entrada_(PonteiroEntrada(arquivo.tree)),
        erro_(erro) {}

  // The && chain stops at the first failure, so the error string holds one fault and is not
  // overwritten by a later check. The kid template comes last, as this is the one check that asks
  // the library for another template.
  bool Verificar(engine::TemplateLibrary& templates) {
    return Ligado() && Limites() && Final() && Decoracoes() && Transitivo() && Criancas(templates);
  }

 private:
  // Returns false so that a check can record its fault and leave in one statement.
  bool Falha(const std::string& ponteiro, const std::string& motivo) {
    erro_ = engine::Concat(arquivo_.file, ": ", ponteiro, ": ", motivo);
    return false;
  }
  // A key of the Cenario's entry; "/components", where one would write it, for an inherited entry.
  std::string Chave(const std::string& chave) const {
    return entrada_.empty() ? std::string("/components") : entrada_ + "/" + chave;
  }
  // With the entry at "/components/0", the name "scaleBounds" gives
  // "/components/0/fields/scaleBounds".
  std::string Campo(const char* nome) const { return Chave(std::string("fields/") + nome); }

  // A switched-off Cenario never dresses its segment: every decoration would show at once.
  bool Ligado() {
    if (cenario_.Enabled()) return true;
    return Falha(Chave("enabled"),
                 engine::Concat("the Cenario is switched off, so the ",
                                segmento_ ? "segment" : "initial block", " would never be dressed"));
  }

  bool Limites() {
    // Zero, negative numbers and NaN fail the comparison with 0; the finite test is there for
    // infinity, which would pass it.
    const float s = cenario_.scaleBounds;
    if (std::isfinite(s) && s > 0) return true;
    return Falha(Campo("scaleBounds"), engine::Concat("expected more than 0, got ", s,
                                                      "; the street's meshes would vanish from view"));
  }

  bool Final() {
    engine::Node* marcador = cenario_.finalCenario.Get();
    if (!marcador)
      return Falha(Campo("finalCenario"),
                   segmento_ ? "missing; a segment ends at this marker, where the next one starts"
                             : "missing; the initial block ends at this marker, where the street starts");
    // The street lays every segment with the identity rotation at the previous one's end; the block
    // stays where its template puts it.
    if (segmento_) {
      // Must happen before PosicaoFinal is read, or the root's own pose in the template would
      // count towards the segment's length. An initial block keeps its pose, so its root position
      // does count.
      raiz_.SetPosition(engine::Vec3(0));
      raiz_.SetRotation(engine::Quat(1, 0, 0, 0));
    }
    const engine::Vec3 fim = cenario_.PosicaoFinal();
    const bool reto = std::fabs(fim.x) <= kMargem && std::fabs(fim.y) <= kMargem;
    // An end at (0, 0, 0.5) passes for an initial block but not for a segment, which needs at
    // least 1. A NaN coordinate makes a comparison false and is therefore refused.
    if (reto && fim.z >= (segmento_ ? kComprimentoMinimo : kMargem)) return true;
    // Point at the marker's position when this file writes the marker, else at the reference.
    std::string onde = marcador == &raiz_ ? std::string() : PonteiroNo(arquivo_.tree, raiz_, *marcador);
    // An empty string here means that the marker is the root itself or comes from an included
    // template, so the reference is what the message can point at.
    onde = onde.empty() ? Campo("finalCenario") : onde + "/position";
    if (segmento_)
      return Falha(onde, engine::Concat("the segment ends at ", Ponto(fim),
                                        " from its origin; it must end straight ahead "
                                        "along +z (x 0, y 0), at least ",
                                        kComprimentoMinimo, " away"));
    return Falha(onde, engine::Concat("the initial block ends at ", Ponto(fim),
                                      "; it must end on the street's centre "
                                      "line ahead of the start (x 0, y 0, z more than 0)"));
  }

  bool Decoracoes() {
    // Each list is paired with its field name so that a fault can name the slot, as in
    // "fields/objetosVariaveis/2". An empty slot does not equal the root and passes.
    const std::pair<const char*, const std::vector<engine::Ref<engine::Node>>*> listas[] = {
        {"objectosUnicosLadoDireito", &cenario_.objectosUnicosLadoDireito},
        {"objectosUnicosLadoEsquerdo", &cenario_.objectosUnicosLadoEsquerdo},
        {"objetosVariaveis", &cenario_.objetosVariaveis}};
    for (const auto& [nome, lista] : listas)
      for (size_t i = 0; i < lista->size(); ++i)
        if ((*lista)[i].Get() == &raiz_)
          return Falha(engine::Concat(Campo(nome), "/", i),
                       engine::Concat("the root itself; dressing would hide or show the whole ",
                                      segmento_ ? "segment" : "initial block"));
    return true;
  }

  bool Transitivo() {
    engine::Node* transitivo = cenario_.objetoTransitivo.Get();
    if (!transitivo) return true;
    if (transitivo == &raiz_)
      return Falha(Campo("objetoTransitivo"),
                   engine::Concat("the root itself; it would carry the whole ",
                                  segmento_ ? "segment" : "initial block", " across the street"));
    if (engine::Node* marcador = cenario_.finalCenario.Get(); marcador && Dentro(*marcador, *transitivo))
      return Falha(Campo("objetoTransitivo"),
                   "it holds the end marker finalCenario, which would move across the street with it");
    // Reached only when a crossing object is set; without one the chance is unused and may hold 0.
    if (cenario_.chanceObjetoTransitivo < 1)
      return Falha(Campo("chanceObjetoTransitivo"),
                   engine::Concat("expected 1 or more (shown once in that many dressings), got ",
                                  cenario_.chanceObjetoTransitivo));
    return true;
  }

  bool Criancas(engine::TemplateLibrary& templates) {
    if (cenario_.prefabInimigo.empty()) return true;
    std::string falha;
    // Loading is enough to show that the name resolves and the file can be read; no copy of the
    // kid is built here.
    if (templates.Load(cenario_.prefabInimigo, falha)) return true;
    return Falha(Campo("prefabInimigo"),
                 engine::Concat("kid template \"", cenario_.prefabInimigo, "\" cannot be loaded: ", falha));
  }

  const engine::TemplateLibrary::Loaded& arquivo_;
  Cenario& cenario_;
  engine::Node& raiz_;
  bool segmento_;
  std::string entrada_;
  std::string& erro_;
};

}  // namespace

bool VerificarTemplateCenario(engine::World& world, engine::TemplateLibrary& templates,
                              const std::string& nome, bool segmento, std::string& erro) {
  const engine::TemplateLibrary::Loaded* arquivo = templates.Load(nome, erro);
  if (!arquivo) return false;
  engine::Node* suporte = world.CreateNode("verificacaoCenario");
  // Has to precede Instantiate: the copy is created below this holder, and under an active one its
  // components would wake.
  suporte->SetActive(false);
  std::string falha;
  engine::Node* raiz = templates.Instantiate(world, nome, suporte, falha);
  bool ok = false;
  if (!raiz) {
    erro = falha;  // already "<file>: <pointer>: <message>"
  } else if (Cenario* cenario = raiz->GetComponent<Cenario>()) {
    ok = Verificador(*arquivo, *cenario, segmento, erro).Verificar(templates);
  } else {
    erro = engine::Concat(arquivo->file,
                          ": /components: no Cenario at the root; the street is built of Cenario templates");
  }
  // The checker above is a temporary that is gone by now, so nothing still refers to the copy when
  // it goes with its holder.
  world.Destroy(suporte);
  return ok;
}

}  // namespace game
