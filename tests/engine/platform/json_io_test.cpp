/*
 * Tests the bounded JSON helpers that sit between files on disk and the rest of the engine.
 * ReadFileLimited caps how much is read, ParseJsonLimited caps size and nesting and words its
 * errors by position, LoadJsonFile joins the two and prefixes the path, and DumpJsonSafe writes
 * text that the parser accepts again. Failures come back as a status or false plus an error
 * string.
 */
#include "engine/platform/json_io.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Builds exactly `depth` nested objects: the loop adds depth - 1 wrappers and the innermost "{}"
// is the last level. Depth 3 gives {"k":{"k":{}}}.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i) text += "{\"k\":";
  return text + "{}" + std::string(depth - 1, '}');
}

TEST(ParseJsonLimited, ParsesDocumentsWithinTheLimits) {
  nlohmann::json doc;
  std::string error;
  ASSERT_TRUE(ParseJsonLimited(R"({"a": [1, {"b": "ç"}], "c": -5, "d": 1.5, "a2": null})", doc, error))
      << error;
  EXPECT_EQ(doc["a"][1]["b"], "ç");
  EXPECT_EQ(doc["c"], -5);
  EXPECT_EQ(doc["d"], 1.5);
  EXPECT_TRUE(doc["a2"].is_null());
}

TEST(ParseJsonLimited, DepthLimitCountsEveryContainer) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // The limit is inclusive: 64 levels pass and 65 fail, for arrays and objects alike. The last row
  // never closes its brackets, so the depth error has to come before the missing end is noticed.
  const Case cases[] = {
      {"exactly at the limit", Nested(64), true},
      {"one past the limit", Nested(65), false},
      {"objects at the limit", NestedObjects(64), true},
      {"objects past the limit", NestedObjects(65), false},
      {"a hostile million brackets", std::string(1'000'000, '['), false},
  };
  for (const Case& c : cases) {
    nlohmann::json doc;
    std::string error;
    EXPECT_EQ(ParseJsonLimited(c.text, doc, error), c.ok) << c.name;
    if (!c.ok) {
      // A refused document must leave null behind, not the part parsed so far.
      EXPECT_TRUE(doc.is_null()) << c.name;
      EXPECT_NE(error.find("nesting deeper than 64"), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST(ParseJsonLimited, ErrorsGiveLineColumnAndByte) {
  struct Case {
    const char* name;
    std::string text;
    std::string where;
  };
  const Case cases[] = {
      {"bad literal on line 2", "{\n  \"a\": tru\n}", "line 2, column 11 (byte 12)"},
      {"trailing garbage", "{} x", "line 1, column 4 (byte 3)"},
      {"unterminated", "[1,", "line 1, column 4 (byte 3)"},
      {"empty", "", "line 1, column 1"},
      {"invalid UTF-8 in a string", "[\"\xff\"]", "line 1"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc;
    std::string error;
    EXPECT_FALSE(ParseJsonLimited(c.text, doc, error)) << c.name;
    EXPECT_NE(error.find("parse error at " + c.where), std::string::npos) << c.name << ": " << error;
    // The library's own exception prefix must not leak into the message.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << c.name << ": " << error;
  }
}

TEST(ParseJsonLimited, RefusesTextOverTheSizeLimit) {
  JsonLimits limits;
  // "[1,2,3]" is 7 bytes and fits; "[1,2,3,4]" is 9 and does not.
  limits.maxBytes = 8;
  nlohmann::json doc;
  std::string error;
  EXPECT_TRUE(ParseJsonLimited("[1,2,3]", doc, error, limits));
  EXPECT_FALSE(ParseJsonLimited("[1,2,3,4]", doc, error, limits));
  EXPECT_NE(error.find("larger than the limit"), std::string::npos) << error;
}

TEST(ReadFileLimited, ReportsMissingTooLargeAndFolders) {
  platform_test::TempDir dir;
  dir.Write("small", "12345");
  dir.Write("big", std::string(100, 'x'));
  std::string out;
  std::string error;
  // Five bytes under a cap of 5: a file exactly as large as the cap is accepted.
  EXPECT_EQ(ReadFileLimited(dir.File("small"), 5, out, error), FileReadStatus::OK);
  EXPECT_EQ(out, "12345");
  EXPECT_EQ(ReadFileLimited(dir.File("big"), 99, out, error), FileReadStatus::TOO_LARGE);
  // `out` still held "12345" from the call before, so this shows that a failed read clears it.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadFileLimited(dir.File("none"), 99, out, error), FileReadStatus::MISSING);
  EXPECT_NE(error.find(dir.File("none")), std::string::npos) << error;
  EXPECT_EQ(ReadFileLimited(dir.Path(), 99, out, error), FileReadStatus::NOT_A_FILE);
  // Files whose size the kernel does not know up front are still capped while reading.
  EXPECT_EQ(ReadFileLimited("/proc/self/status", 10, out, error), FileReadStatus::TOO_LARGE);
}

TEST(LoadJsonFile, ErrorNamesTheFile) {
  platform_test::TempDir dir;
  dir.Write("broken.json", "{\"a\": }");
  nlohmann::json doc;
  std::string error;
  EXPECT_EQ(LoadJsonFile(dir.File("broken.json"), doc, error), JsonLoadStatus::INVALID);
  // rfind with position 0 matches at the start only, so the message must begin with the path. The
  // stray brace is at byte 6, which is column 7.
  EXPECT_EQ(error.rfind(dir.File("broken.json") + ": parse error at line 1, column 7", 0), 0u) << error;
  EXPECT_EQ(LoadJsonFile(dir.File("none.json"), doc, error), JsonLoadStatus::MISSING);
}

TEST(DumpJsonSafe, ReplacesInvalidUtf8InsteadOfFailing) {
  nlohmann::json doc = {{"name", std::string("ok\xff\xfe")}};
  std::string text = DumpJsonSafe(doc, -1);
  // Each bad byte becomes its own U+FFFD, EF BF BD in UTF-8, so two bad bytes give two
  // replacements. The indent of -1 asks for compact output.
  EXPECT_EQ(text, "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  nlohmann::json back;
  std::string error;
  EXPECT_TRUE(ParseJsonLimited(text, back, error)) << error;
}

}  // namespace
}  // namespace engine
