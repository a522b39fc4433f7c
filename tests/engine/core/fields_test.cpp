// Field tables read and write every supported kind by name, and refuse wrong types and ranges.

#include <gtest/gtest.h>

#include "engine/core/component_type.h"
#include "engine/core/world.h"

namespace {

// Checks that a component's members can be read and written as JSON through their registered
// names. Tuning holds members of many kinds, its registration maps names to them, and PathContext
// turns node references into paths and back. The main test looks up a field by name, sets it from
// JSON text and reads it back, and demands that a refused value gives an error and changes
// nothing. A last test adds the component through its registry entry alone.
enum class Modo { A = 0, B = 1, C = 2 };

class Tuning : public engine::Component {
  ENGINE_COMPONENT(Tuning)
 public:
  bool ligado = true;
  int vidas = 3;
  float velocidade = 10.5f;
  std::string nome = "rex";
  Modo modo = Modo::B;
  engine::Vec2 tamanho{1, 2};
  engine::Vec3 posicao{1, 2, 3};
  engine::Color cor{1, 0, 0, 1};
  engine::Ref<engine::Node> alvo;
  engine::Ref<Tuning> outro;
  std::vector<int> custos{10, 20};
  // Belongs to the type rather than an object, so it is registered with Static and reached without
  // an instance.
  static int contador;
};
int Tuning::contador = 7;

ENGINE_REGISTER_COMPONENT(Tuning, [](engine::FieldTable<Tuning>& f) {
  f.Field("ligado", &Tuning::ligado)
      .Field("vidas", &Tuning::vidas)
      .Field("velocidade", &Tuning::velocidade)
      .Field("nome", &Tuning::nome)
      .Field("modo", &Tuning::modo)
      .Field("tamanho", &Tuning::tamanho)
      .Field("posicao", &Tuning::posicao)
      .Field("cor", &Tuning::cor)
      .Field("alvo", &Tuning::alvo)
      .Field("outro", &Tuning::outro)
      .Field("custos", &Tuning::custos)
      .Static("contador", &Tuning::contador);
})

// Paths from the world's roots, as the driver uses them.
class PathContext : public engine::RefContext {
 public:
  explicit PathContext(engine::World& w) : world_(w) {}
  // Null together with a filled error tells the caller that the path leads nowhere; the test
  // insists that a refused set leaves an error text.
  engine::Node* Resolve(const std::string& path, std::string& error) const override {
    engine::Node* n = world_.FindPath(path);
    if (!n) error = "no node at " + path;
    return n;
  }
  // The inverse of Resolve: a null reference becomes JSON null instead of a path.
  engine::Json Describe(const engine::Node* node) const override {
    return node ? engine::Json(node->Path()) : engine::Json();
  }

 private:
  // Held by reference, so the world must outlive the context.
  engine::World& world_;
};

struct Case {
  const char* field;
  const char* value;   // JSON to set
  const char* expect;  // JSON read back, or null when the set must fail
};

TEST(Fields, SetAndGetEveryKindByName) {
  engine::World world;
  engine::Node* target = world.CreateNode("alvo");
  // Gives the node a Tuning so that "outro", a reference to a component, can be set from the path
  // of the node that carries it.
  target->AddComponent<Tuning>();
  Tuning* t = world.CreateNode("t")->AddComponent<Tuning>();
  PathContext ctx(world);
  const engine::TypeInfo& info = Tuning::StaticType();
  ASSERT_EQ(engine::TypeRegistry::Find("Tuning"), &info);

  // The rows run in order on one object, so a refused row is compared with what earlier rows left:
  // 5.5 is refused and "vidas" stays 5. A whole number written as 5.0 fits an int, 1e300 is beyond
  // a float, and a colour given with six digits reads back with alpha 1.
  const Case cases[] = {
      {"ligado", "false", "false"},
      {"ligado", "1", nullptr},
      {"vidas", "5", "5"},
      {"vidas", "5.0", "5"},
      {"vidas", "5.5", nullptr},
      {"vidas", "123456789012345678901234567890", nullptr},  // would wrap
      {"vidas", "\"5\"", nullptr},
      {"velocidade", "2", "2.0"},
      {"velocidade", "1e300", nullptr},
      {"nome", "\"bolt\"", "\"bolt\""},
      {"modo", "2", "2"},
      {"tamanho", "[3, 4]", "[3.0, 4.0]"},
      {"posicao", "{\"x\": 4, \"y\": 5, \"z\": 6}", "[4.0, 5.0, 6.0]"},
      {"posicao", "[1, 2]", nullptr},
      {"cor", "\"#00FF00\"", "[0.0, 1.0, 0.0, 1.0]"},
      {"cor", "\"#GG0000\"", nullptr},
      {"alvo", "\"alvo\"", "\"alvo\""},
      {"alvo", "\"nowhere\"", nullptr},
      {"alvo", "null", "null"},
      {"outro", "\"alvo\"", "\"alvo\""},
      {"custos", "[1, 2, 3]", "[1, 2, 3]"},
      {"custos", "[1, \"x\"]", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    const engine::FieldInfo* f = info.FindField(c.field);
    ASSERT_NE(f, nullptr);
    // Taken before the set, since a failing row must be shown to have had no partial effect, as
    // with [1, "x"], whose first element is valid.
    engine::Json before = f->get(t, ctx);
    std::string error;
    bool ok = f->set(t, engine::Json::parse(c.value), ctx, error);
    if (c.expect) {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(f->get(t, ctx), engine::Json::parse(c.expect));
    } else {
      EXPECT_FALSE(ok);
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(f->get(t, ctx), before) << "a refused value leaves the field as it was";
    }
  }

  const engine::FieldInfo* s = info.FindStatic("contador");
  ASSERT_NE(s, nullptr);
  // A static entry needs no object, hence the null pointer.
  EXPECT_EQ(s->get(nullptr, ctx), 7);
  std::string error;
  EXPECT_TRUE(s->set(nullptr, 9, ctx, error));
  EXPECT_EQ(Tuning::contador, 9);
}

TEST(Fields, TypeAddsComponentsByName) {
  engine::World world;
  engine::Node* n = world.CreateNode("n");
  const engine::TypeInfo* info = engine::TypeRegistry::Find("Tuning");
  ASSERT_TRUE(info && info->add);
  engine::Component* c = info->add(*n);
  EXPECT_EQ(c, n->GetComponent<Tuning>());
  // Compares addresses: a component reports the very TypeInfo that the registry hands out.
  EXPECT_EQ(&c->Type(), info);
}

}  // namespace
