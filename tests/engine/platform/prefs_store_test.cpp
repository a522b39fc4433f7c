/*
 * Tests the key-value store behind prefs.json, from opening a good, damaged or unreadable file to
 * saving it again. Values live in memory until Flush, which writes a temporary file, syncs it,
 * renames it into place and syncs the folder. Open moves a file it cannot use to a numbered
 * .broken-N name and starts empty. FaultyFileOps makes single system calls fail, and each test
 * then compares three things: the files left in the folder, the values in memory and the lines in
 * the log.
 */
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/json_io.h"
#include "tests/engine/platform/faulty_file_ops.h"
#include "tests/engine/platform/temp_dir.h"

namespace engine {
namespace {

using platform_test::FaultyFileOps;
using platform_test::TempDir;
using Op = FaultyFileOps::Op;

class PrefsStoreTest : public ::testing::Test {
 protected:
  // Many tests demand an exact number of log lines, so those left in the shared log memory by
  // earlier tests have to go first.
  void SetUp() override {
    Log::SetStderr(false);
    Log::ClearMemory();
  }
  void TearDown() override { Log::SetStderr(true); }

  static size_t CountLines(const std::vector<std::string>& lines, const std::string& fragment) {
    size_t n = 0;
    // Adds 1 for each line that holds the fragment, however many times it occurs in that line.
    for (const std::string& line : lines) n += line.find(fragment) != std::string::npos;
    return n;
  }

  TempDir dir;
};

TEST_F(PrefsStoreTest, ValuesSurviveFlushAndOpen) {
  PrefsStore prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetString("nome", "Tobias \"o rápido\" \\ 猫");
  prefs.SetString("vazio", "");
  prefs.SetInt("moedas", 1234);
  prefs.SetInt("negativo", -7);
  // Too large for 32 bits, so it tells apart what is stored from what GetInt can return.
  prefs.SetInt("grande", INT64_C(9'000'000'000));
  ASSERT_TRUE(prefs.Flush());

  PrefsStore again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetString("nome"), "Tobias \"o rápido\" \\ 猫");
  EXPECT_TRUE(again.HasKey("vazio"));
  // A stored empty text is a value, so the default "x" must not replace it.
  EXPECT_EQ(again.GetString("vazio", "x"), "");
  EXPECT_EQ(again.GetInt("moedas"), 1234);
  EXPECT_EQ(again.GetInt("negativo"), -7);
  EXPECT_EQ(again.GetInt("grande"), INT_MAX);  // kept 64-bit, clamped on the way out
  EXPECT_EQ(again.Keys(), (std::vector<std::string>{"grande", "moedas", "negativo", "nome", "vazio"}));
  // A successful save leaves no temporary file behind.
  EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
  EXPECT_TRUE(Log::TakeLines().empty());

  // The file is one plain object, so it can be read (and fixed) by hand.
  nlohmann::json doc;
  std::string error;
  ASSERT_TRUE(ParseJsonLimited(dir.Read("prefs.json"), doc, error)) << error;
  EXPECT_EQ(doc["grande"], INT64_C(9'000'000'000));
  EXPECT_EQ(doc["nome"], "Tobias \"o rápido\" \\ 猫");
}

TEST_F(PrefsStoreTest, KindsDefaultsAndDeletes) {
  PrefsStore prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetInt("k", 5);
  EXPECT_EQ(prefs.GetString("k", "def"), "def");  // an integer is not text
  prefs.SetString("k", "cinco");
  EXPECT_EQ(prefs.GetInt("k", -1), -1);  // and text is not an integer
  EXPECT_EQ(prefs.GetString("k"), "cinco");
  prefs.SetInt("low", INT64_MIN);
  // Clamping works at the low end too: INT64_MIN reads back as INT_MIN instead of being cut to its
  // low 32 bits, which would give 0.
  EXPECT_EQ(prefs.GetInt("low"), INT_MIN);
  EXPECT_EQ(prefs.GetInt("missing", 42), 42);
  EXPECT_FALSE(prefs.HasKey("missing"));

  prefs.SetInt("gone", 1);
  prefs.DeleteKey("gone");
  // Deleting a key that does not exist is allowed and does nothing.
  prefs.DeleteKey("never there");
  EXPECT_FALSE(prefs.HasKey("gone"));
  // Saves "k" and "low" first, so the empty store read back below proves that the second flush
  // replaced a file with content.
  ASSERT_TRUE(prefs.Flush());
  prefs.DeleteAll();
  EXPECT_TRUE(prefs.Keys().empty());
  ASSERT_TRUE(prefs.Flush());
  PrefsStore again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_TRUE(again.Keys().empty());
}

TEST_F(PrefsStoreTest, NothingIsWrittenWithoutFlush) {
  PrefsStore prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Flush());
  const std::string before = dir.Read("prefs.json");
  prefs.SetInt("a", 2);
  prefs.SetString("b", "x");
  EXPECT_EQ(dir.Read("prefs.json"), before);
}

TEST_F(PrefsStoreTest, FailedFlushLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    Op op;
    int nth;
  };
  // One row for each step of a save up to and including the rename. A failure at any of them must
  // leave the old record in place.
  const Case cases[] = {
      {"creating the temporary file", Op::OPEN, 1}, {"writing", Op::WRITE, 1},
      {"syncing the file", Op::FSYNC, 1},           {"closing", Op::CLOSE, 1},
      {"renaming into place", Op::RENAME, 1},
  };
  for (const Case& c : cases) {
    TempDir local;
    // Declared before the store so that it outlives it. The store keeps using this object, which
    // is why faults armed after construction still take effect.
    FaultyFileOps ops;
    PrefsStore prefs(ops);
    ASSERT_TRUE(prefs.Open(local.Path()));
    prefs.SetString("v", "old");
    ASSERT_TRUE(prefs.Flush());
    const std::string before = local.Read("prefs.json");
    // Empties the log so that the failed flush alone accounts for the single line expected below.
    Log::TakeLines();

    prefs.SetString("v", "new");
    // FailOn restarts the call counts, so the first call means the first one of the next flush,
    // not of the open and flush already done.
    ops.FailOn(c.op, c.nth, ENOSPC);
    EXPECT_FALSE(prefs.Flush()) << c.name;
    EXPECT_EQ(local.Read("prefs.json"), before) << c.name;
    // The half-made temporary file must be removed on each of these failures.
    EXPECT_EQ(local.Names(), std::set<std::string>{"prefs.json"}) << c.name;
    std::vector<std::string> lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find("prefs: not saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("is unchanged"), std::string::npos) << lines[0];

    // Nothing sticks: the next flush starts afresh and succeeds.
    ops.FailOn(Op::NONE);
    EXPECT_TRUE(prefs.Flush()) << c.name;
    PrefsStore again;
    again.Open(local.Path());
    EXPECT_EQ(again.GetString("v"), "new") << c.name;
  }
}

// The new record is in place; only its durability is in doubt, and the line says just that.
TEST_F(PrefsStoreTest, FolderSyncFailureIsReportedAfterTheNewFileIsInPlace) {
  FaultyFileOps ops;
  PrefsStore prefs(ops);
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetInt("a", 1);
  ops.FailOn(Op::FSYNC, 2);  // the first sync is the file, the second its folder
  // Flush reports success here, since the rename has already happened and the next start will read
  // the new values.
  EXPECT_TRUE(prefs.Flush());
  std::vector<std::string> lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  // With position 0, rfind tests for a prefix.
  EXPECT_EQ(lines[0].rfind("prefs: saved " + dir.File("prefs.json") + " but could not sync its folder", 0),
            0u)
      << lines[0];
  EXPECT_NE(lines[0].find("may not survive a power cut"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("not saved"), std::string::npos) << lines[0];
  EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
  PrefsStore again;
  again.Open(dir.Path());
  EXPECT_EQ(again.GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, ShortAndInterruptedWritesStillWriteEverything) {
  FaultyFileOps ops;
  // Each write takes at most 3 bytes, and every other call, beginning with the first, fails with
  // EINTR. The save has to carry on after both.
  ops.ShortWrites(3, true);
  PrefsStore prefs(ops);
  ASSERT_TRUE(prefs.Open(dir.Path()));
  prefs.SetString("longo", std::string(1000, 'z'));
  prefs.SetInt("n", 77);
  ASSERT_TRUE(prefs.Flush());
  // The 1000 letters alone need at least 334 accepted writes of 3 bytes, so a count above 300
  // shows that the limit was really in force.
  EXPECT_GT(ops.Calls(Op::WRITE), 300);
  PrefsStore again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetString("longo"), std::string(1000, 'z'));
  EXPECT_EQ(again.GetInt("n"), 77);
}

TEST_F(PrefsStoreTest, InvalidUtf8NeverBlocksLaterFlushes) {
  PrefsStore prefs;
  ASSERT_TRUE(prefs.Open(dir.Path()));
  // The literal is split because "b" is a hex digit: written together, \xffb would be read as one
  // escape.
  prefs.SetString("mau",
                  "a\xff"
                  "b");
  prefs.SetInt("bom", 3);
  ASSERT_TRUE(prefs.Flush());
  PrefsStore again;
  ASSERT_TRUE(again.Open(dir.Path()));
  // The bad byte was replaced by U+FFFD on saving, and the text around it is intact.
  EXPECT_EQ(again.GetString("mau"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(again.GetInt("bom"), 3);
}

TEST_F(PrefsStoreTest, UnusableFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Covers text that does not parse, valid JSON of the wrong kind, and files over the depth or
  // size limit. In the oversize row the value alone fills kMaxFileBytes, and the 8 bytes around it
  // push the file over.
  const Case cases[] = {
      {"bad JSON", "{\"moedas\": 10,", "parse error at line 1"},
      {"empty file", "", "parse error"},
      {"not an object", "[1, 2, 3]", "holds a JSON array, not an object"},
      {"a string", "\"texto\"", "holds a JSON string"},
      {"nested too deep", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
       "nesting deeper than 64"},
      {"oversize", "{\"a\":\"" + std::string(PrefsStore::kMaxFileBytes, 'x') + "\"}",
       "larger than the limit"},
  };
  for (const Case& c : cases) {
    TempDir local;
    local.Write("prefs.json", c.bytes);
    PrefsStore prefs;
    EXPECT_FALSE(prefs.Open(local.Path())) << c.name;
    EXPECT_TRUE(prefs.Keys().empty()) << c.name;
    EXPECT_EQ(local.Names(), std::set<std::string>{"prefs.json.broken-1"}) << c.name;
    // The kept file must match byte for byte. EXPECT_TRUE on a comparison keeps a failure from
    // printing the whole oversize text.
    EXPECT_TRUE(local.Read("prefs.json.broken-1") == c.bytes) << c.name;
    std::vector<std::string> lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.name << ": " << lines[0];
    EXPECT_NE(lines[0].find("kept it as " + local.File("prefs.json.broken-1")), std::string::npos)
        << lines[0];
    EXPECT_EQ(prefs.KeptAside(), std::vector<std::string>{local.File("prefs.json.broken-1")}) << c.name;

    // The store is usable and a flush writes a fresh file next to the kept one.
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Flush()) << c.name;
    EXPECT_EQ(local.Names(), (std::set<std::string>{"prefs.json", "prefs.json.broken-1"})) << c.name;

    // What was kept belongs to that start: the next one has nothing new to tell.
    EXPECT_TRUE(prefs.Open(local.Path())) << c.name;
    EXPECT_TRUE(prefs.KeptAside().empty()) << c.name;
  }
}

TEST_F(PrefsStoreTest, KeptFilesAreNeverOverwritten) {
  // Names 1 and 2 are taken, so the unusable file has to go to number 3 with both older ones left
  // as they were.
  dir.Write("prefs.json", "garbage 3");
  dir.Write("prefs.json.broken-1", "garbage 1");
  dir.Write("prefs.json.broken-2", "garbage 2");
  PrefsStore prefs;
  EXPECT_FALSE(prefs.Open(dir.Path()));
  EXPECT_EQ(dir.Read("prefs.json.broken-1"), "garbage 1");
  EXPECT_EQ(dir.Read("prefs.json.broken-2"), "garbage 2");
  EXPECT_EQ(dir.Read("prefs.json.broken-3"), "garbage 3");
  EXPECT_FALSE(dir.Has("prefs.json"));
  EXPECT_TRUE(Log::Contains("kept it as " + dir.File("prefs.json.broken-3")));
}

TEST_F(PrefsStoreTest, ValuesOfOtherKindsAreSkippedAndTheOriginalCopied) {
  const std::string original =
      R"({"nome": "Rex", "velocidade": 1.5, "som": true, "nada": null, "lista": [1],)"
      R"( "obj": {"a": 1}, "moedas": 12, "enorme": 18446744073709551615})";
  dir.Write("prefs.json", original);
  PrefsStore prefs;
  // The document is an object, so the open succeeds despite the unusable entries, unlike a file
  // that cannot be parsed.
  EXPECT_TRUE(prefs.Open(dir.Path()));
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"enorme", "moedas", "nome"}));
  EXPECT_EQ(prefs.GetString("nome"), "Rex");
  EXPECT_EQ(prefs.GetInt("moedas"), 12);
  // 18446744073709551615 is beyond the signed 64-bit range but is still an integer, so the key is
  // kept and reads as the largest int.
  EXPECT_EQ(prefs.GetInt("enorme"), INT_MAX);

  std::vector<std::string> lines = Log::TakeLines();
  // The five are velocidade, som, nada, lista and obj, with one line each.
  EXPECT_EQ(CountLines(lines, "not text or an integer; ignored"), 5u);
  EXPECT_EQ(CountLines(lines, "key \"velocidade\" holds a number"), 1u);
  EXPECT_EQ(CountLines(lines, "kept a copy of the original"), 1u);
  // A flush would drop the five skipped values for good, so a full copy of the original is made at
  // open.
  EXPECT_EQ(dir.Read("prefs.json.broken-1"), original);
  EXPECT_EQ(dir.Read("prefs.json"), original);  // untouched until the game flushes
  EXPECT_EQ(prefs.KeptAside(), std::vector<std::string>{dir.File("prefs.json.broken-1")});
}

TEST_F(PrefsStoreTest, FileThatCannotBeMovedAsideIsNeverSavedOver) {
  dir.Write("prefs.json", "{broken");
  FaultyFileOps ops;
  ops.FailOn(Op::RENAME_NO_REPLACE, 1, EIO);
  PrefsStore prefs(ops);
  EXPECT_FALSE(prefs.Open(dir.Path()));
  EXPECT_TRUE(Log::Contains("nor moved aside"));

  prefs.SetInt("a", 1);
  // The first fault covered a single call, which Open used up. It is armed again because Flush
  // retries the move before it writes.
  ops.FailOn(Op::RENAME_NO_REPLACE, 1, EIO);
  EXPECT_FALSE(prefs.Flush());
  // Failing the save is preferred to replacing a file that has not been kept.
  EXPECT_EQ(dir.Read("prefs.json"), "{broken");
  EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});

  // Once the file can be moved, the flush keeps it and saves.
  ops.FailOn(Op::NONE);
  EXPECT_TRUE(prefs.Flush());
  EXPECT_EQ(dir.Read("prefs.json.broken-1"), "{broken");
  PrefsStore again;
  ASSERT_TRUE(again.Open(dir.Path()));
  EXPECT_EQ(again.GetInt("a"), 1);
}

// A file we could neither read, move nor even look at may still hold the player's progress: no flush
// of this session writes over it, and the game goes on with its values in memory.
TEST_F(PrefsStoreTest, FileWhoseStateIsUnknownIsNeverWrittenOver) {
  const std::string original = R"({"saveNew": "progress"})";
  dir.Write("prefs.json", original);
  FaultyFileOps ops;
  // With times 0 the fault never wears off, so all retries fail. The other two use AlsoFailOn,
  // because a second FailOn would clear this one.
  ops.FailOn(Op::READ, 1, EIO, 0);
  ops.AlsoFailOn(Op::RENAME_NO_REPLACE, 1, EIO, 0);
  ops.AlsoFailOn(Op::LSTAT, 1, EIO, 0);
  PrefsStore prefs(ops);
  EXPECT_FALSE(prefs.Open(dir.Path()));
  EXPECT_TRUE(Log::Contains("will not save over it"));
  // Drops what Open logged, so the one line expected below comes from the flush.
  Log::TakeLines();

  prefs.SetString("saveNew", "a new player");
  EXPECT_FALSE(prefs.Flush());
  EXPECT_EQ(dir.Read("prefs.json"), original);
  std::vector<std::string> lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("prefs: not saved"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("could not be examined"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("nothing more is saved this session"), std::string::npos) << lines[0];

  // The refusal holds for the session, even once the calls work again.
  ops.FailOn(Op::NONE);
  // This differs from a file that merely could not be moved, where a later flush recovers. Here
  // the store stays closed to saving although the calls now succeed.
  EXPECT_FALSE(prefs.Flush());
  EXPECT_EQ(dir.Read("prefs.json"), original);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json"});
  EXPECT_EQ(prefs.GetString("saveNew"), "a new player");
  // The earlier lines were already taken, so this one comes from the second refusal: each refused
  // flush says so again.
  EXPECT_TRUE(Log::Contains("prefs: not saved"));
}

// A passing read error is not a broken file: the read is tried again and the player keeps everything.
TEST_F(PrefsStoreTest, OneFailedReadIsTriedAgain) {
  struct Case {
    const char* name;
    Op op;
  };
  // One row for each call a read makes before it has the bytes: open, fstat and read.
  const Case cases[] = {
      {"opening", Op::OPEN},
      {"examining the open file", Op::FSTAT},
      {"reading", Op::READ},
  };
  for (const Case& c : cases) {
    TempDir local;
    const std::string original = R"({"moedas": 99, "saveNew": "progress"})";
    local.Write("prefs.json", original);
    FaultyFileOps ops;
    // Fails one call, so the second attempt finds everything working.
    ops.FailOn(c.op, 1, EIO);
    PrefsStore prefs(ops);
    EXPECT_TRUE(prefs.Open(local.Path())) << c.name;
    EXPECT_EQ(prefs.GetInt("moedas"), 99) << c.name;
    EXPECT_EQ(prefs.GetString("saveNew"), "progress") << c.name;
    // No .broken file may appear, because the content was never at fault.
    EXPECT_EQ(local.Names(), std::set<std::string>{"prefs.json"}) << c.name;
    EXPECT_EQ(local.Read("prefs.json"), original) << c.name;
    std::vector<std::string> lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_NE(lines[0].find("Input/output error"), std::string::npos) << lines[0];
    // The log holds one line for the whole episode, naming both the error and the attempt that
    // worked.
    EXPECT_NE(lines[0].find("read on attempt 2"), std::string::npos) << lines[0];
  }
}

TEST_F(PrefsStoreTest, FileThatStaysUnreadableIsKeptAsideAfterTheRetries) {
  dir.Write("prefs.json", R"({"moedas": 99})");
  FaultyFileOps ops;
  ops.FailOn(Op::READ, 1, EIO, 0);
  PrefsStore prefs(ops);
  EXPECT_FALSE(prefs.Open(dir.Path()));
  // Three attempts in all, each ending at its first failed read.
  EXPECT_EQ(ops.Calls(Op::READ), 3);
  EXPECT_EQ(dir.Names(), std::set<std::string>{"prefs.json.broken-1"});
  EXPECT_TRUE(Log::Contains("Input/output error"));
  EXPECT_TRUE(Log::Contains("kept it as " + dir.File("prefs.json.broken-1")));
  EXPECT_EQ(prefs.KeptAside(), std::vector<std::string>{dir.File("prefs.json.broken-1")});
}

// Opening a FIFO for reading waits for a writer for ever, and a device never ends; neither is a
// prefs file. A timer interrupts a hung open so that a regression fails instead of hanging.
TEST_F(PrefsStoreTest, AnythingButARegularFileIsKeptAsideWithoutWaiting) {
  struct sigaction quiet {};
  // An empty handler is enough: the signal then interrupts a blocked call, where the default
  // action of SIGALRM would end the process.
  quiet.sa_handler = [](int) {};
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGALRM, &quiet, &previous), 0);  // no SA_RESTART: a blocked open fails
  // First signal after one second, then one every second, so a signal that arrives before the call
  // blocks is followed by another.
  itimerval every{{1, 0}, {1, 0}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &every, nullptr), 0);

  struct Case {
    const char* name;
    // Returns nothing because ASSERT_EQ needs a void function. A failure inside leaves the lambda
    // but not the test, so the checks after it still run.
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"a link to a device",
       [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
  };
  for (const Case& c : cases) {
    TempDir local;
    c.make(local.File("prefs.json"));
    PrefsStore prefs;
    EXPECT_FALSE(prefs.Open(local.Path())) << c.name;
    // For the link, it is the link itself that is renamed; /dev/zero is not touched.
    EXPECT_EQ(local.Names(), std::set<std::string>{"prefs.json.broken-1"}) << c.name;
    EXPECT_TRUE(Log::Contains("not a regular file")) << c.name;
    Log::TakeLines();
    prefs.SetInt("a", 1);
    // With the odd entry out of the way, a normal file can be saved under the same name.
    EXPECT_TRUE(prefs.Flush()) << c.name;
  }

  // A zero value stops the timer. That has to come before the old handler is restored, since a
  // late SIGALRM under the default action would kill the test program.
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  ::sigaction(SIGALRM, &previous, nullptr);
}

TEST_F(PrefsStoreTest, FlushBeforeOpenFailsClearly) {
  PrefsStore prefs;
  prefs.SetInt("a", 1);
  // Without an Open there is no folder to write to, so the flush must fail and say why.
  EXPECT_FALSE(prefs.Flush());
  EXPECT_TRUE(Log::Contains("before the store was opened"));
}

// A save killed before its rename leaves its temporary file; the next start clears those of dead
// processes but never one a running process may still be writing.
TEST_F(PrefsStoreTest, TemporariesOfDeadProcessesAreRemovedAtOpen) {
  // Gets a process id that no longer belongs to anyone: the child exits at once and is waited for.
  // Without the wait it would stay a zombie and still hold its id.
  const pid_t dead = [] {
    pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const std::string prefs = dir.File("prefs.json");
  const std::string deadTemp = prefs + ".tmp-" + std::to_string(dead);
  // The parent launched this test and is normally still running, which makes its id a live one
  // other than our own.
  const std::string liveTemp = prefs + ".tmp-" + std::to_string(::getppid());
  // The suffix is not a number, so it names no process, and such a file must be left alone.
  const std::string other = prefs + ".tmp-notapid";
  // Write takes a name relative to the folder, so the folder path and the slash after it are cut
  // off.
  for (const std::string& f : {deadTemp, liveTemp, other})
    dir.Write(f.substr(dir.Path().size() + 1), "{\"half");

  PrefsStore store;
  ASSERT_TRUE(store.Open(dir.Path()));
  EXPECT_FALSE(std::filesystem::exists(deadTemp));
  EXPECT_TRUE(std::filesystem::exists(liveTemp));
  EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace engine
