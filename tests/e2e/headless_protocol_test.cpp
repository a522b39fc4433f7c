// The real executable, spawned headless and driven through its automation protocol: one JSON
// line per script line on stdout and nothing else, answers that arrive while the pipe stays
// open, and the exit codes of the command line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Json = nlohmann::json;
// The limit applies separately to a ReadLine call, to a silent stretch in ReadAll and to Wait, so
// a run that hangs in RunPawbolt can take about two minutes to fail: 60 s in ReadAll, then 60 s in
// Wait.
constexpr int kTimeoutMs = 60'000;

// One spawned pawbolt with pipes on its stdin and stdout; stderr goes to a file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::string& stderrPath) {
    int in[2], out[2];
    // A failure here leaves pid_ at -1, which Started reports; a constructor has no return value
    // to tell it with.
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, STDERR_FILENO);
      // The originals go once dup2 has made the copies. A child still holding in[1] would be a
      // writer on its own stdin and would not see it end when the parent closes its side.
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      std::vector<char*> argv;
      std::string binary = PAWBOLT_BINARY;
      argv.push_back(binary.data());
      // execv wants pointers to writable char, so the arguments are copied. The pointers stay good
      // because the copies are not touched again before the call.
      std::vector<std::string> copies = args;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      // Reached when execv fails. _exit skips the exit handlers and buffered output inherited from
      // the test process; 127 then comes back through Wait, while Started is still true.
      _exit(127);
    }
    // The parent drops the child's ends. If it kept out[1], stdout would still have a writer after
    // the child exits and ReadAll would sit until its timeout.
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
    signal(SIGPIPE, SIG_IGN);  // a child that quit early must fail the test, not kill it
  }
  // A child already reaped by Wait must not be signalled, since the system may have given its pid
  // to another process. Otherwise it is killed, and waitpid keeps it from staying a zombie.
  ~Child() {
    CloseInput();
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0 && stdin_ >= 0; }
  // write may take just part of the text, so the loop goes on from what was accepted. With SIGPIPE
  // ignored, a child that has gone makes write return -1, and this returns false.
  bool Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(stdin_, text.data() + done, text.size() - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // Closing is how the child learns that its script has ended. The -1 lets the destructor call
  // this again without closing a descriptor twice.
  void CloseInput() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
  }
  // The next line of stdout, without its newline; false at the end or after the timeout.
  bool ReadLine(std::string& line, int timeoutMs = kTimeoutMs) {
    // The deadline is set once, so output that trickles in without a newline cannot extend the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // The buffer is searched before polling because one read may bring several answers; the
      // later ones must be served from here, as no new data may follow.
      if (const size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[4096];
      const ssize_t n = read(stdout_, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
  }
  // Everything left on stdout until the child closes it.
  std::string ReadAll() {
    // Starts with what ReadLine had read beyond its last line, so nothing is lost when the two are
    // mixed.
    std::string all = buffer_;
    buffer_.clear();
    char chunk[4096];
    for (;;) {
      pollfd p{stdout_, POLLIN, 0};
      // The timeout starts anew with each chunk: it limits silence, not the total time. On timeout
      // the text so far is returned.
      if (poll(&p, 1, kTimeoutMs) <= 0) break;
      const ssize_t n = read(stdout_, chunk, sizeof chunk);
      if (n <= 0) break;
      all.append(chunk, static_cast<size_t>(n));
    }
    return all;
  }
  // The exit code, or -1 when the child did not end normally in time.
  int Wait() {
    // Polls without blocking every 10 ms, up to 6000 times. Call it once per child: after a
    // successful wait there is nothing left to reap, and another call would run to the timeout and
    // give -1.
    for (int waitedMs = 0; waitedMs < kTimeoutMs; waitedMs += 10) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10'000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  bool waited_ = false;
  std::string buffer_;
};

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Output is drained before Wait, since a child blocked on a full stdout pipe would not exit, and
// stderr is read last, when it is complete. Keep the input short: it is written whole before any
// output is read.
RunResult RunPawbolt(const std::vector<std::string>& args, const std::string& input,
                     const testsupport::TempDir& dir) {
  const std::string errPath = dir.File("stderr.txt");
  Child child(args, errPath);
  RunResult run;
  if (!child.Started()) return run;
  child.Write(input);
  child.CloseInput();
  run.out = child.ReadAll();
  run.exitCode = child.Wait();
  run.err = testsupport::ReadFile(errPath);
  return run;
}

// A final newline adds no empty entry, but a blank line in between counts, so stray blank output
// changes the number of lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessProtocol, EveryScriptLineGetsExactlyOneJsonLineAndNothingElse) {
  testsupport::TempDir dir;
  const std::string script =
      "# a comment, then a blank line\n"
      "\n"
      "frames 10\n"
      "get time\n"
      "no-such-command with words\n"
      "get prefs never-set\n"
      "frames twelve\n"
      "get Nobody Nothing.at\n"
      "click Canvas/does/not/exist\n"
      "set \"unclosed\n"
      "get log\n"
      "help\n"
      "seconds 0.5\n"
      "screenshot shot.png\n"
      "   # an indented comment\n"
      "quit\n"
      "frames 1\n";
  const RunResult run = RunPawbolt({"--headless", "--data-dir", dir.Path(), "--script", "-"}, script, dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> lines = Lines(run.out);
  // The script has 17 lines; two comments, one blank line and the command after quit get no
  // answer, which leaves 13.
  ASSERT_EQ(lines.size(), 13u) << "one answer per command up to quit, none after it:\n" << run.out;
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("{\"ok\":")) << line;
    // With exceptions off, bad JSON parses to a discarded value, which is not an object, so the
    // next check fails and shows the line.
    const Json j = Json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "not JSON: " << line;
    ASSERT_TRUE(j["ok"].is_boolean()) << line;
    if (!j["ok"].get<bool>()) {
      EXPECT_TRUE(j["error"].is_string() && !j["error"].get<std::string>().empty()) << line;
    }
  }
  const Json time = Json::parse(lines[1]);
  EXPECT_EQ(time["value"]["frame"], 10) << lines[1];
  EXPECT_EQ(Json::parse(lines[3])["value"], nullptr);
  // In script order: an unknown command, a count that is not a number, an unknown object, a
  // missing click target and an unclosed quote.
  for (size_t failing : {2u, 4u, 5u, 6u, 7u})
    EXPECT_EQ(Json::parse(lines[failing])["ok"], false) << lines[failing];
  EXPECT_TRUE(Json::parse(lines[8])["value"].is_array()) << "get log";
  EXPECT_TRUE(Json::parse(lines[9])["value"].is_array()) << "help";
  // Half a second is 30 frames, so the default step is 1/60 s.
  EXPECT_EQ(Json::parse(lines[10])["frames"], 30);
  EXPECT_EQ(Json::parse(lines[11])["ok"], false) << "headless runs cannot take screenshots";
  EXPECT_EQ(lines[12], "{\"ok\":true}") << "quit answers";
  EXPECT_NE(testsupport::ReadFile(dir.File("pawbolt.log")).find("headless"), std::string::npos)
      << "the log goes to <data-dir>/pawbolt.log";
}

TEST(HeadlessProtocol, AnswersArriveWhileThePipeStaysOpen) {
  testsupport::TempDir dir;
  Child child({"--headless", "--data-dir", dir.Path(), "--script", "-", "--dt", "0.02"},
              dir.File("stderr.txt"));
  ASSERT_TRUE(child.Started());
  std::string line;

  ASSERT_TRUE(child.Write("frames 3\n"));
  ASSERT_TRUE(child.ReadLine(line)) << "the answer is flushed before the next line is read";
  EXPECT_EQ(Json::parse(line)["frames"], 3);

  ASSERT_TRUE(child.Write("seconds 1\nget time\n"));
  ASSERT_TRUE(child.ReadLine(line));
  EXPECT_EQ(Json::parse(line)["frames"], 50) << "--dt 0.02: one second is 50 frames";
  ASSERT_TRUE(child.ReadLine(line));
  const Json time = Json::parse(line)["value"];
  // The 3 frames from before plus these 50; at 0.02 s each that is 1.06 s of unscaled time.
  EXPECT_EQ(time["frame"], 53);
  EXPECT_NEAR(time["unscaledTime"].get<double>(), 53 * 0.02, 1e-4);

  ASSERT_TRUE(child.Write("quit\n"));
  ASSERT_TRUE(child.ReadLine(line));
  EXPECT_EQ(line, "{\"ok\":true}");
  EXPECT_EQ(child.Wait(), 0) << "quit ends the run while stdin is still open";
}

TEST(HeadlessProtocol, CommandLineExitCodes) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.File("script.txt"), "frames 2\nget time\n");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* out;  // a part of stdout; "" for none at all
    const char* err;  // a part of stderr
  };
  // A bad command line exits with 2, a script or scene that cannot be loaded with 1. The last case
  // has no quit: the end of the script file also ends the run with 0.
  const Case cases[] = {
      {{"--help"}, 0, "Usage: pawbolt", ""},
      {{"--version"}, 0, "pawbolt 0.", ""},
      {{"--bogus"}, 2, "", "unknown option --bogus"},
      {{"--headless", "--dt", "fast"}, 2, "", "--dt needs seconds per frame"},
      {{}, 0, "", "--headless"},
      {{"--headless", "--data-dir", dir.Path(), "--script", dir.File("missing.txt")},
       1,
       "",
       "cannot read the script"},
      {{"--headless", "--data-dir", dir.Path(), "--scene", "NoSuchScene"}, 1, "", "unknown scene"},
      {{"--headless", "--data-dir", dir.Path()}, 0, "", "no script given"},
      {{"--headless", "--data-dir", dir.Path(), "--script", dir.File("script.txt")}, 0, "\"frame\":2", ""},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& a : c.args) name += a + " ";
    const RunResult run = RunPawbolt(c.args, "", dir);
    EXPECT_EQ(run.exitCode, c.exitCode) << name << "\n" << run.err;
    if (*c.out) {
      EXPECT_NE(run.out.find(c.out), std::string::npos) << name << "\n" << run.out;
    } else {
      EXPECT_EQ(run.out, "") << name << ": nothing but answers on stdout";
    }
    // An empty expected text is found at position 0, so those cases do not check stderr.
    EXPECT_NE(run.err.find(c.err), std::string::npos) << name << "\n" << run.err;
  }
}

}  // namespace
