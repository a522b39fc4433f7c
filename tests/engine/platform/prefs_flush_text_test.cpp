// The prefs file is written straight from the store's values; it must be byte for byte what the
// JSON library writes for the same object, whatever the values hold, so files written before and
// after read back the same and diff cleanly.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/json_io.h"
#include "engine/platform/prefs_store.h"
#include "temp_dir.h"

namespace {

struct ValorPrefs {
  const char* nome;
  std::string texto;
};

// Escapes, multibyte text and every kind of malformed UTF-8 the library replaces.
const std::vector<ValorPrefs> kValoresPrefs = {
    {"empty", ""},
    {"plain", "saveNew"},
    {"quotes and backslashes", R"({"a":"b\\c","d":[1,2]})"},
    {"every control character",
     [] {
       std::string s;
       for (int c = 1; c < 0x20; ++c) s.push_back(static_cast<char>(c));
       return s + std::string(1, '\0') + "\x7f";
     }()},
    {"accents, CJK and an emoji", "Filhote número 7 \xE5\xB0\x8F\xE7\x8B\x97 \xF0\x9F\x90\xBE"},
    {"lone continuation byte", "a\x80z"},
    {"overlong slash", "a\xC0\xAFz"},
    {"surrogate", "a\xED\xA0\x80z"},
    {"truncated at the end", "a\xE2\x82"},
    {"truncated in the middle", "a\xE2\x82z"},
    {"past U+10FFFF", "a\xF4\x90\x80\x80z"},
    {"no such lead byte", "a\xF5\xFFz"},
    {"overlong three-byte", "\xE0\x80\xAF"},
};

TEST(PrefsFlushText, TheFileIsWhatTheJsonLibraryWritesForTheSameObject) {
  for (const ValorPrefs& v : kValoresPrefs) {
    SCOPED_TRACE(v.nome);
    platform_test::TempDir dir;
    engine::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(dir.Path()));
    nlohmann::json esperado = nlohmann::json::object();
    prefs.SetString("saveNew", v.texto);
    esperado["saveNew"] = v.texto;
    prefs.SetString(v.texto, "as a key");
    esperado[v.texto] = "as a key";
    prefs.SetInt("menor", std::numeric_limits<int64_t>::min());
    esperado["menor"] = std::numeric_limits<int64_t>::min();
    prefs.SetInt("zz", 42);
    esperado["zz"] = 42;
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(dir.Read("prefs.json"), engine::DumpJsonSafe(esperado) + "\n");
  }
}

TEST(PrefsFlushText, AnEmptyStoreWritesAnEmptyObject) {
  platform_test::TempDir dir;
  engine::PrefsStore prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  ASSERT_TRUE(prefs.Flush());
  EXPECT_EQ(dir.Read("prefs.json"), "{}\n");
}

}  // namespace
