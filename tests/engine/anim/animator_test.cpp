// Animator parameters: declared in data or made on first set, read safely when missing, and
// triggers that stay set until pose code consumes them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using engine::AnimatorParameterKind;

// Logged lines that mention `fragment`.
int LinesWith(const std::vector<std::string>& lines, const std::string& fragment) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(fragment) != std::string::npos;
  return n;
}

TEST(Animator, ReadsDeclaredParametersWhenItWakes) {
  engine::World world;
  world.BeginCreation();  // as a template does: fields first, then Awake
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();
  a->parameters =
      engine::Json::parse(R"({"velocidade": 1.5, "voando": true, "pulo": "trigger", "ruim": [1]})");
  engine::Log::TakeLines();
  world.EndCreation();

  const auto lines = engine::Log::TakeLines();
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(LinesWith(lines, "\"ruim\""), 1) << "a bad declaration is named and left out";

  struct Row {
    const char* name;
    AnimatorParameterKind kind;
  };
  for (const Row& r :
       {Row{"velocidade", AnimatorParameterKind::FLOAT}, Row{"voando", AnimatorParameterKind::BOOL},
        Row{"pulo", AnimatorParameterKind::TRIGGER}}) {
    AnimatorParameterKind kind;
    ASSERT_TRUE(a->ParameterKind(r.name, kind)) << r.name;
    EXPECT_EQ(kind, r.kind) << r.name;
  }
  EXPECT_FALSE(a->HasParameter("ruim"));
  EXPECT_FLOAT_EQ(a->GetFloat("velocidade"), 1.5f);
  EXPECT_TRUE(a->GetBool("voando"));
  EXPECT_FALSE(a->GetBool("pulo"));
}

TEST(Animator, MissingOrMismatchedParametersReadSafelyAndLogOnce) {
  engine::World world;
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();
  engine::Log::TakeLines();

  a->SetFloat("velocidade", 3);  // made on first set
  a->SetBool("voando", true);
  EXPECT_FLOAT_EQ(a->GetFloat("velocidade"), 3);
  a->SetFloat("velocidade", 4);
  EXPECT_FLOAT_EQ(a->GetFloat("velocidade"), 4);
  EXPECT_EQ(a->ParameterCount(), 2u);
  EXPECT_TRUE(engine::Log::TakeLines().empty());

  EXPECT_FLOAT_EQ(a->GetFloat("nada"), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("nada"), 0);
  EXPECT_FALSE(a->GetBool("nada"));
  EXPECT_FALSE(a->ConsumeTrigger("outro"));
  EXPECT_FALSE(a->HasParameter("nada")) << "reading does not create";

  a->SetFloat("voando", 1);  // a bool: refused, value kept
  a->SetFloat("voando", 2);
  EXPECT_TRUE(a->GetBool("voando"));
  EXPECT_FLOAT_EQ(a->GetFloat("voando"), 0);

  const auto lines = engine::Log::TakeLines();
  EXPECT_EQ(LinesWith(lines, "\"nada\""), 1) << "once per name";
  EXPECT_EQ(LinesWith(lines, "\"outro\""), 1);
  EXPECT_EQ(LinesWith(lines, "\"voando\""), 1);
  EXPECT_EQ(lines.size(), 3u);
}

TEST(Animator, TriggersStaySetUntilConsumed) {
  engine::World world;
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();

  a->SetTrigger("pulo");
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);
  EXPECT_TRUE(a->GetBool("pulo")) << "frames pass; nobody consumed it";
  EXPECT_TRUE(a->GetBool("pulo")) << "reading does not consume";
  EXPECT_TRUE(a->ConsumeTrigger("pulo"));
  EXPECT_FALSE(a->ConsumeTrigger("pulo")) << "once per set";

  a->SetTrigger("pulo");
  a->SetTrigger("pulo");
  EXPECT_TRUE(a->ConsumeTrigger("pulo"));
  EXPECT_FALSE(a->ConsumeTrigger("pulo")) << "triggers do not count";

  a->SetTrigger("pulo");
  a->ResetTrigger("pulo");
  EXPECT_FALSE(a->ConsumeTrigger("pulo"));
}

}  // namespace
