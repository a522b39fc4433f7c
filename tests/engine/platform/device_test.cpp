/*
 * Exercises the device layer from both sides: the static helpers for URL escaping, language and
 * version, and a Device that passes requests to a replaceable backend. With a recording backend
 * attached, the tests read back what reached it; with none, the built-in null backend answers
 * through the log. The log is therefore part of what is checked, and tests drain it before the
 * call whose lines they count.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Stands in for the platform and keeps each request in call order. It reports success for URLs and
// screenshots, so a false result from Device while this is attached comes from Device's own
// checks.
class RecordingBackend : public DeviceBackend {
 public:
  void SetScreenSleepTimeout(int seconds) override { sleeps.push_back(seconds); }
  void Vibrate() override { ++vibrations; }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  bool CaptureScreenshot(const std::string& path) override {
    shots.push_back(path);
    return true;
  }
  std::vector<int> sleeps;
  int vibrations = 0;
  std::vector<std::string> urls;
  std::vector<std::string> shots;
};

class DeviceTest : public ::testing::Test {
 protected:
  // The log memory is shared by the whole process, so lines left by an earlier test would satisfy
  // or break the checks made here.
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
  }
  void TearDown() override { Log::SetStderr(true); }
  Device device;
};

TEST(DeviceEscapeURL, EncodesAllButUnreserved) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Escaping works byte by byte with upper-case hex, so "ç", two bytes in UTF-8, becomes %C3%A7,
  // and a byte that is not valid UTF-8, such as 0xFF, is still escaped as %FF.
  const Case cases[] = {
      {"", ""},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"a b", "a%20b"},
      {"a&b=c", "a%26b%3Dc"},
      {"ç", "%C3%A7"},
      {"猫", "%E7%8C%AB"},
      {"100%+/?#", "100%25%2B%2F%3F%23"},
      {"\n\x7f\xff", "%0A%7F%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::EscapeURL(c.in), c.out) << c.in;
  // The explicit length 3 keeps the zero byte in the string; built from the bare literal it would
  // end after "a".
  EXPECT_EQ(Device::EscapeURL(std::string("a\0b", 3)), "a%00b");
}

TEST(DeviceLanguage, ComesFromTheFirstNonEmptyLocaleVariable) {
  struct Case {
    const char* name;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // Columns follow precedence: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The first value with a
  // language part wins and is cut before the region, encoding or modifier, so "pt_BR.UTF-8" gives
  // "pt". ".UTF-8" has no such part and the search goes on to "it_IT", but "C" ends the search
  // with "en" even though LANG says "pt_BR".
  const Case cases[] = {
      {"LANG alone", nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
      {"LC_MESSAGES over LANG", nullptr, nullptr, "zh_CN.UTF-8", "pt_BR.UTF-8", "zh"},
      {"LC_ALL over LC_MESSAGES", nullptr, "fr_FR", "zh_CN", "pt_BR", "fr"},
      {"LANGUAGE first, its first entry", "es:en", "fr_FR", nullptr, "pt_BR", "es"},
      {"empty values are skipped", "", "", "", "de_DE@euro", "de"},
      {"modifier only", nullptr, nullptr, nullptr, "ca@valencia", "ca"},
      {"C means English", nullptr, "C", nullptr, "pt_BR", "en"},
      {"C.UTF-8 means English", nullptr, nullptr, nullptr, "C.UTF-8", "en"},
      {"POSIX means English", nullptr, nullptr, nullptr, "POSIX", "en"},
      {"upper case folded", nullptr, nullptr, nullptr, "PT_pt", "pt"},
      {"no language part falls through", ".UTF-8", nullptr, nullptr, "it_IT", "it"},
      {"nothing set", nullptr, nullptr, nullptr, nullptr, "en"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::LanguageFromLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.expected) << c.name;
}

TEST_F(DeviceTest, ForcedLanguageWinsUntilCleared) {
  // Given in capitals to show that a forced language is folded to lower case too.
  device.ForceLanguage("ZH");
  EXPECT_EQ(device.SystemLanguage(), "zh");
  device.ForceLanguage("");
  EXPECT_EQ(device.SystemLanguage(), Device::LanguageFromEnvironment());
}

TEST_F(DeviceTest, OpensOnlyWebAddresses) {
  RecordingBackend backend;
  // The device borrows the backend and must not delete it: it is a local here, and it is destroyed
  // before the fixture's device.
  device.SetBackend(&backend);
  struct Case {
    const char* url;
    bool ok;
  };
  // An address passes when its scheme is https in any letter case, a host follows the slashes, and
  // it holds no space or line break. Plain http is refused as well.
  const Case cases[] = {
      {"https://pawbolt.example/loja?x=1", true},
      {"http://pawbolt.example", false},
      {"HTTPS://pawbolt.example", true},
      {"ftp://pawbolt.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"pawbolt.example", false},
      {"https://", false},
      {"https:///path", false},
      {"https://a.example/x y", false},
      {"https://a.example/\n; rm -rf ~", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Drops the lines of the previous row, so the count below covers this call alone.
    Log::TakeLines();
    EXPECT_EQ(device.OpenUrl(c.url), c.ok) << c.url;
    if (!c.ok) {
      std::vector<std::string> lines = Log::TakeLines();
      ASSERT_EQ(lines.size(), 1u) << c.url;
      EXPECT_NE(lines[0].find("refused to open"), std::string::npos) << lines[0];
      // The row with a line break in its address must still log as a single line, so the address
      // cannot be written out raw.
      EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    }
  }
  // Just the two accepted addresses arrive, in order and unaltered: the capitals of "HTTPS" are
  // kept.
  EXPECT_EQ(backend.urls,
            (std::vector<std::string>{"https://pawbolt.example/loja?x=1", "HTTPS://pawbolt.example"}));
}

// Without a browser the text goes to the clipboard with a log line saying so; with one, nothing is
// copied; a refused address copies nothing either.
TEST_F(DeviceTest, OpenOrCopyPutsTheTextOnTheClipboardWhenNoBrowserOpensIt) {
  struct Case {
    const char* name;
    bool browser;
    const char* url;
    bool opened;
    const char* clipboard;
    const char* logged;
  };
  const Case cases[] = {
      {"browser", true, "https://pawbolt.example/p?text=a", true, "", nullptr},
      {"no browser", false, "https://pawbolt.example/p?text=a", false, "a b",
       "device: no browser could open \"https://pawbolt.example/p?text=a\"; the text is on the clipboard "
       "instead"},
      {"not https", true, "http://pawbolt.example/p?text=a", false, "", "refused to open"},
      {"not https, no browser", false, "http://pawbolt.example/p?text=a", false, "", "refused to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device d;
    RecordingBackend backend;
    // A Device without SetBackend uses the null backend, which cannot open anything.
    if (c.browser) d.SetBackend(&backend);
    Log::TakeLines();
    EXPECT_EQ(d.OpenUrlOrCopy(c.url, "a b"), c.opened);
    EXPECT_EQ(d.ClipboardText(), c.clipboard);
    std::vector<std::string> lines = Log::TakeLines();
    if (c.logged) {
      ASSERT_FALSE(lines.empty());
      // The null backend logs a line of its own before the clipboard message, so the last line is
      // the one to check.
      EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST_F(DeviceTest, NullBackendLogsEveryRequest) {
  // A headless machine has no browser, and says so.
  EXPECT_FALSE(device.OpenUrl("https://pawbolt.example/a"));
  EXPECT_TRUE(Log::Contains("device: no browser here to open url https://pawbolt.example/a"));
  device.Vibrate();
  EXPECT_TRUE(Log::Contains("device: vibrate"));
  EXPECT_FALSE(device.CaptureScreenshot("/tmp/shot.png"));
  EXPECT_TRUE(Log::Contains("cannot capture a screenshot to /tmp/shot.png"));
  EXPECT_FALSE(device.CaptureScreenshot(""));
}

TEST_F(DeviceTest, BackendReceivesRequestsAndTheCurrentSleepTimeout) {
  // Set before any backend is attached: SetBackend must hand over the current value, or a backend
  // that arrives late would miss it.
  device.SetScreenSleepTimeout(Device::kNeverSleep);
  RecordingBackend backend;
  device.SetBackend(&backend);
  EXPECT_EQ(backend.sleeps, std::vector<int>{Device::kNeverSleep});
  device.SetScreenSleepTimeout(30);
  device.SetScreenSleepTimeout(-9);  // not a valid value: kept the last one
  EXPECT_EQ(device.ScreenSleepTimeout(), 30);
  // Two entries, not three: the rejected -9 was neither stored nor forwarded.
  EXPECT_EQ(backend.sleeps, (std::vector<int>{Device::kNeverSleep, 30}));
  device.Vibrate();
  EXPECT_EQ(backend.vibrations, 1);
  EXPECT_TRUE(device.CaptureScreenshot("shot.png"));
  EXPECT_EQ(backend.shots, std::vector<std::string>{"shot.png"});
  EXPECT_FALSE(Log::Contains("device: vibrate"));

  device.SetBackend(nullptr);  // back to the null backend
  device.Vibrate();
  EXPECT_TRUE(Log::Contains("device: vibrate"));
  // Still 1, because the second vibration went to the null backend after the detach.
  EXPECT_EQ(backend.vibrations, 1);
}

TEST(DeviceVersion, ComesFromTheBuild) {
#ifdef PAWBOLT_VERSION
  // The build may define the version macro; without it the fallback "0.1.0" is expected.
  EXPECT_EQ(Device::Version(), PAWBOLT_VERSION);
#else
  EXPECT_EQ(Device::Version(), "0.1.0");
#endif
}

}  // namespace
}  // namespace engine
