// The built program started as a user starts it, without a window system it can reach: one line on
// standard error that names the problem and exit status 1, never the toolkit's abort.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable; no header is bound to do so.
extern char** environ;

namespace brenvix {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;  // exit status, or -signal when killed by a signal
  std::string out;
  std::string err;
  std::vector<fs::path> left_in_folder;
};

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The test's environment without anything that names a window system, plus `extra`.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& extra) {
  // Inherited from the tester's own session, any of these could lead the program to a working
  // display or pick its platform, and the start would not fail as the cases expect.
  const char* dropped[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                           "XDG_SESSION_TYPE"};
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (std::find(std::begin(dropped), std::end(dropped), name) == std::end(dropped)) env.push_back(text);
  }
  // The cases set only names that were dropped above, so no name appears twice.
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// Runs the program in an empty folder of its own and waits for it (at most a minute).
ProgramRun run_program(const std::map<std::string, std::string>& extra_env) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("brenvix-start-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // The output files lie beside the folder and not in it; otherwise they would be counted among
  // what the program left behind.
  const fs::path out_file = fs::temp_directory_path() / (folder.filename().string() + ".out");
  const fs::path err_file = fs::temp_directory_path() / (folder.filename().string() + ".err");
  std::vector<std::string> env = environment_with(extra_env);
  std::vector<char*> envp;
  // The pointers refer to the strings in env, which must neither change nor go away before
  // execve() has used them.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // A writable copy, because argv takes char*. The child changes its folder before execve(), so a
  // relative path would be looked up from the new folder.
  std::string program = BRENVIX_EXECUTABLE;
  char* argv[] = {program.data(), nullptr};

  const pid_t child = ::fork();
  if (child == 0) {
    // _exit() ends the child without running the exit handlers or flushing the buffers copied from
    // the test process. 126 means the preparation failed, 127 that the program could not be
    // started.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (std::freopen(out_file.c_str(), "w", stdout) == nullptr) ::_exit(126);
    if (std::freopen(err_file.c_str(), "w", stderr) == nullptr) ::_exit(126);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  ProgramRun run;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // With WNOHANG, waitpid() returns 0 while the child still runs, which leaves room to check the
  // deadline. After a kill, the blocking waitpid() collects the child and its status.
  while (::waitpid(child, &wait_status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &wait_status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // An exit with 1 gives 1, an abort gives -6 on Linux and a run killed at the deadline -9, so a
  // crash cannot pass for an exit status.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -WTERMSIG(wait_status);
  run.out = read_file(out_file);
  run.err = read_file(err_file);
  for (const auto& entry : fs::directory_iterator(folder))
    run.left_in_folder.push_back(entry.path().filename());
  // Removal errors are swallowed so that a failed clean-up does not throw away the result of the
  // run.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::remove(out_file, ignored);
  fs::remove(err_file, ignored);
  return run;
}

// A display number with no X server listening.
std::string unused_display() {
  // An X server on display N keeps its local socket at /tmp/.X11-unix/XN, so a number without that
  // file is taken as free.
  for (int number = 987; number < 1100; ++number) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) return ":" + std::to_string(number);
  }
  return ":1099";
}

TEST(StartUp, WithoutAReachableDisplayReportsOneLineAndExitsWithStatusOne) {
  const std::string display = unused_display();
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::string named;  // the report names this
  };
  const Case cases[] = {
      {"no DISPLAY, platform left to the toolkit", {}, "DISPLAY is not set"},
      {"no DISPLAY, xcb asked for", {{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY is not set"},
      {"unreachable display", {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}}, "display " + display},
      {"unknown platform", {{"QT_QPA_PLATFORM", "nosuch"}}, "\"nosuch\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = run_program(c.env);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    // When the first line feed is also the last character, the text is one complete line. The
    // ASSERT before it matters because size() - 1 would wrap around on an empty string.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "exactly one line: " << run.err;
    EXPECT_EQ(run.err.rfind("brenvix: cannot open the window system: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_TRUE(run.left_in_folder.empty()) << "nothing is written before the window exists";
  }
}

}  // namespace
}  // namespace brenvix
