/*
 * Checks how resource names are turned into files under a root folder and how text and JSON are
 * read from them. The fixture points a Resources object at a temporary folder; each fixture test
 * writes files there, asks for them by name, and looks at the returned value, the text and the
 * error string or log. Name checking needs no root, so it is tested without the fixture. The cases
 * then move from lookup order through failures and limits to the JSON cache, which outlives a
 * change on disk until the root is set again.
 */
#include "engine/platform/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // The log is shared by the whole process, so it is emptied here; otherwise a Log::Contains
    // check could match a line left by an earlier test.
    Log::ClearMemory();
    resources.SetRoot(dir.Path());
  }
  void TearDown() override { Log::SetStderr(true); }

  // Declared before resources, so the folder exists first and is removed last.
  platform_test::TempDir dir;
  Resources resources;
};

TEST(ResourcesName, RefusesNamesThatLeaveTheRoot) {
  struct Case {
    std::string name;
    bool ok;
  };
  // Dots are refused just where they form a whole path component: "d..e" and "..hidden" pass,
  // while "." and ".." fail even when the path would stay inside the root. The last name is given
  // an explicit length of 12 (6 letters, the zero byte, 5 for ".json"), since a plain literal
  // would end at the zero byte and test "bairro" instead.
  const Case cases[] = {
      {"ConfiguracoesGlobais", true},
      {"Cenarios/bairro", true},
      {"a/b.c/d..e", true},
      {"..hidden", true},
      {"", false},
      {"/etc/passwd", false},
      {"..", false},
      {"../segredo", false},
      {"Cenarios/../../x", false},
      {"Cenarios/..", false},
      {"./Cenarios", false},
      {"Cenarios//bairro", false},
      {"Cenarios/", false},
      {"Cenarios\\bairro", false},
      {"..\\..\\x", false},
      {std::string("bairro\0.json", 12), false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Resources::CheckName(c.name, error), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_NE(error.find("refused"), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST_F(ResourcesTest, TriesExactNameThenJsonThenTxt) {
  dir.Write("Creditos.txt", "txt");
  dir.Write("Creditos.json", "\"json\"");
  dir.Write("Cenarios/bairro.json", "{\"ruas\": 3}");
  dir.Write("Cenarios.json", "{\"lista\": []}");
  dir.Write("Leia", "exact");
  dir.Write("Leia.txt", "txt");
  std::string text;
  ASSERT_TRUE(resources.ReadText("Leia", text));
  EXPECT_EQ(text, "exact");
  ASSERT_TRUE(resources.ReadText("Creditos", text));
  EXPECT_EQ(text, "\"json\"");
  // A name that already carries its extension matches exactly, which is how the .txt file stays
  // reachable although the .json one wins for the bare name.
  ASSERT_TRUE(resources.ReadText("Creditos.txt", text));
  EXPECT_EQ(text, "txt");

  nlohmann::json doc;
  std::string error;
  ASSERT_TRUE(resources.ReadJson("Cenarios/bairro", doc, error)) << error;
  EXPECT_EQ(doc["ruas"], 3);
  // The folder "Cenarios" is not the resource "Cenarios".
  ASSERT_TRUE(resources.ReadJson("Cenarios", doc, error)) << error;
  EXPECT_TRUE(doc["lista"].is_array());
  EXPECT_TRUE(resources.Exists("Cenarios/bairro"));
  EXPECT_FALSE(resources.Exists("Cenarios/praia"));
  EXPECT_FALSE(resources.Exists("../x"));
}

TEST_F(ResourcesTest, MissingResourceNamesTheNameAndRoot) {
  std::string text;
  std::string error;
  EXPECT_FALSE(resources.ReadText("Cenarios/praia", text, error));
  EXPECT_NE(error.find("\"Cenarios/praia\" not found under " + dir.Path()), std::string::npos) << error;
  // This overload has no error argument, so the same message is expected in the log instead.
  EXPECT_FALSE(resources.ReadText("Cenarios/praia", text));
  EXPECT_TRUE(Log::Contains("not found under " + dir.Path()));

  nlohmann::json doc;
  EXPECT_FALSE(resources.ReadJson("../fora", doc, error));
  EXPECT_NE(error.find("refused"), std::string::npos) << error;

  Resources noRoot;
  EXPECT_FALSE(noRoot.ReadJson("x", doc, error));
  EXPECT_NE(error.find("no resource folder"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ParseErrorNamesTheFileAndLine) {
  dir.Write("Cenarios/bairro.json", "{\n  \"ruas\": 3,\n  \"casas\": [1, 2,]\n}\n");
  nlohmann::json doc;
  std::string error;
  EXPECT_FALSE(resources.ReadJson("Cenarios/bairro", doc, error));
  EXPECT_EQ(error.rfind(dir.File("Cenarios/bairro.json") + ": parse error at line 3", 0), 0u) << error;
  EXPECT_TRUE(doc.is_null());
}

TEST_F(ResourcesTest, SizeAndDepthAreCapped) {
  JsonLimits limits;
  limits.maxBytes = 200;
  resources.SetLimits(limits);
  dir.Write("grande.json", "[\"" + std::string(300, 'x') + "\"]");
  // 100 opening and 100 closing brackets make exactly 200 bytes, which is still within maxBytes,
  // so the failure comes from the depth cap of 64. The other file is 304 bytes and fails on size.
  dir.Write("fundo.json", std::string(100, '[') + std::string(100, ']'));
  nlohmann::json doc;
  std::string error;
  EXPECT_FALSE(resources.ReadJson("grande", doc, error));
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
  std::string text;
  EXPECT_FALSE(resources.ReadText("grande", text, error));
  EXPECT_FALSE(resources.ReadJson("fundo", doc, error));
  EXPECT_NE(error.find("nesting deeper than 64"), std::string::npos) << error;
  EXPECT_NE(error.find(dir.File("fundo.json")), std::string::npos) << error;
}

TEST_F(ResourcesTest, JsonIsCachedByNameUntilTheRootChanges) {
  dir.Write("Config.json", "{\"v\": 1}");
  nlohmann::json doc;
  std::string error;
  ASSERT_TRUE(resources.ReadJson("Config", doc, error)) << error;
  doc["v"] = 99;  // a copy: the cache is not touched through it
  dir.Write("Config.json", "{\"v\": 2}");
  ASSERT_TRUE(resources.ReadJson("Config", doc, error));
  EXPECT_EQ(doc["v"], 1);
  const nlohmann::json* cached = resources.FindJson("Config", error);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ((*cached)["v"], 1);

  // The added slash names the same folder with a different string. Setting it drops the cached
  // document, so the next read finds the 2 already on disk.
  resources.SetRoot(dir.Path() + "/");
  ASSERT_TRUE(resources.ReadJson("Config", doc, error));
  EXPECT_EQ(doc["v"], 2);
}

}  // namespace
}  // namespace engine
