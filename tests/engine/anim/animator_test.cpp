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

// The fields are filled between BeginCreation and EndCreation, so the animator wakes with its
// declarations already in place. A number makes a FLOAT, a boolean a BOOL and the string "trigger"
// a TRIGGER. The array under "ruim" is none of these: it leaves a log line in place of a
// parameter, and the three good ones beside it still come through.
TEST(Animator, ReadsDeclaredParametersWhenItWakes) {
  engine::World world;
  world.BeginCreation();  // as a template does: fields first, then Awake
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();
  a->parameters =
      engine::Json::parse(R"({"velocidade": 1.5, "voando": true, "pulo": "trigger", "ruim": [1]})");
  // Drops whatever was logged while the world was set up, so the count of one below covers
  // EndCreation alone.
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
    // ASSERT rather than EXPECT, because `kind` has no value of its own and can be compared only
    // once ParameterKind has filled it in.
    ASSERT_TRUE(a->ParameterKind(r.name, kind)) << r.name;
    EXPECT_EQ(kind, r.kind) << r.name;
  }
  EXPECT_FALSE(a->HasParameter("ruim"));
  EXPECT_FLOAT_EQ(a->GetFloat("velocidade"), 1.5f);
  EXPECT_TRUE(a->GetBool("voando"));
  // A declared trigger starts unset; the declaration gives its kind and no value.
  EXPECT_FALSE(a->GetBool("pulo"));
}

// An unknown name is treated differently by the two sides: a set makes the parameter with the kind
// of that setter and logs nothing, while a read gives 0 or false, makes nothing and logs the name.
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
  // Also empties the log, so the three lines counted at the end come from the bad reads and sets
  // below.
  EXPECT_TRUE(engine::Log::TakeLines().empty());

  // Three reads of one name through two different getters share one log line, so the note that a
  // name was reported does not belong to a single getter.
  EXPECT_FLOAT_EQ(a->GetFloat("nada"), 0);
  EXPECT_FLOAT_EQ(a->GetFloat("nada"), 0);
  EXPECT_FALSE(a->GetBool("nada"));
  EXPECT_FALSE(a->ConsumeTrigger("outro"));
  EXPECT_FALSE(a->HasParameter("nada")) << "reading does not create";

  a->SetFloat("voando", 1);  // a bool: refused, value kept
  a->SetFloat("voando", 2);
  EXPECT_TRUE(a->GetBool("voando"));
  // A bool that is true reads as 0 here, not 1: kinds are not converted. With the two refused sets
  // above, this is the third mismatch on the name, still for one line.
  EXPECT_FLOAT_EQ(a->GetFloat("voando"), 0);

  const auto lines = engine::Log::TakeLines();
  EXPECT_EQ(LinesWith(lines, "\"nada\""), 1) << "once per name";
  EXPECT_EQ(LinesWith(lines, "\"outro\""), 1);
  EXPECT_EQ(LinesWith(lines, "\"voando\""), 1);
  EXPECT_EQ(lines.size(), 3u);
}

// A remembered slot serves whichever animator it is given, reads like the name, and a name that is
// missing, made later or of another kind behaves as by name.
TEST(Animator, ParameterSlotsReadLikeTheirNames) {
  engine::World world;
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();
  auto* b = world.CreateNode("cao")->AddComponent<engine::Animator>();
  // The order of these sets matters: velocidade is the second parameter made on a but the first on
  // b, so a position remembered from one animator would be wrong on the other.
  a->SetBool("voando", true);
  a->SetFloat("velocidade", 3);
  b->SetFloat("velocidade", 7);  // another place in b's table
  engine::Log::TakeLines();

  const engine::AnimatorParameter velocidade("velocidade");
  const engine::AnimatorParameter voando("voando");
  const engine::AnimatorParameter pulo("pulo");
  // The same slot goes to a, to b and back to a, and must give 3, 7 and 3. It therefore has to
  // notice that the animator changed instead of relying on the place it found last.
  EXPECT_FLOAT_EQ(a->GetFloat(velocidade), 3);
  EXPECT_FLOAT_EQ(b->GetFloat(velocidade), 7) << "found again on another animator";
  EXPECT_FLOAT_EQ(a->GetFloat(velocidade), 3);
  a->SetFloat(velocidade, 5);
  EXPECT_FLOAT_EQ(a->GetFloat("velocidade"), 5);
  EXPECT_TRUE(a->GetBool(voando));
  a->SetBool(voando, false);
  EXPECT_FALSE(a->GetBool("voando"));
  EXPECT_TRUE(engine::Log::TakeLines().empty());

  EXPECT_FALSE(a->ConsumeTrigger(pulo)) << "missing: reads as false";
  a->SetTrigger("pulo");  // made after the slot missed it
  EXPECT_TRUE(a->GetBool(pulo)) << "a bool read sees a trigger without consuming it";
  EXPECT_TRUE(a->ConsumeTrigger(pulo));
  EXPECT_FALSE(a->ConsumeTrigger(pulo));
  EXPECT_FLOAT_EQ(a->GetFloat(voando), 0) << "a bool read as a float";
  a->SetFloat(voando, 1);  // refused, as by name
  EXPECT_FALSE(a->GetBool(voando));
  const auto lines = engine::Log::TakeLines();
  EXPECT_EQ(LinesWith(lines, "\"pulo\""), 1);
  EXPECT_EQ(LinesWith(lines, "\"voando\""), 1);
}

// A trigger is a flag that outlives frames. GetBool looks at it, ConsumeTrigger returns it and
// clears it, and ResetTrigger clears it without anyone acting on it.
TEST(Animator, TriggersStaySetUntilConsumed) {
  engine::World world;
  auto* a = world.CreateNode("gato")->AddComponent<engine::Animator>();

  a->SetTrigger("pulo");
  for (int i = 0; i < 3; ++i) world.Step(1 / 60.0f);
  EXPECT_TRUE(a->GetBool("pulo")) << "frames pass; nobody consumed it";
  EXPECT_TRUE(a->GetBool("pulo")) << "reading does not consume";
  EXPECT_TRUE(a->ConsumeTrigger("pulo"));
  EXPECT_FALSE(a->ConsumeTrigger("pulo")) << "once per set";

  // Two sets with no consume between them leave one flag set, so the first consume takes it and
  // the second finds nothing.
  a->SetTrigger("pulo");
  a->SetTrigger("pulo");
  EXPECT_TRUE(a->ConsumeTrigger("pulo"));
  EXPECT_FALSE(a->ConsumeTrigger("pulo")) << "triggers do not count";

  a->SetTrigger("pulo");
  a->ResetTrigger("pulo");
  EXPECT_FALSE(a->ConsumeTrigger("pulo"));
}

}  // namespace
