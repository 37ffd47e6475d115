// The installed program: `cmake --install` into a temporary prefix, then
// the installed launcher run as a user would, with a private HOME and
// XDG_DATA_HOME. The installed vdome is swapped for a script that runs
// the same program on the headless device (keys from a key script), so
// the launcher, vdomecfg and the data files are the installed ones.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/config_record.h"
#include "common/program_stop.h"

namespace fs = std::filesystem;

namespace {

// The title key, viewing mode 1, the default place, facing east, a date
// and a time, then "9" back to the operating system.
const std::string kStartAndEnd =
    "x113"
    "1989{Enter}12{Enter}1{Enter}20.00{Enter}"
    "9";

// The answers the launcher gives vdomecfg for the defaults.
const std::string kDefaultAnswers = "1\nGreenwich\n51.48\n0\ny\n";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Result {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// Runs `command` with `input` on its standard input.
Result RunShell(const std::string& command, const std::string& input = "") {
  char pattern[] = "/tmp/vdome-input-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd >= 0) close(fd);
  WriteFile(pattern, input);
  Result result;
  FILE* pipe =
      popen(("timeout 120 sh -c " + Quoted(command) + " <" + pattern + " 2>&1").c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  fs::remove(pattern);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// The value of NAME=value in the packaging scripts' settings.
std::string PackageSetting(const std::string& name) {
  std::istringstream env(ReadFile(fs::path(VDOME_BUILD_DIR) / "packaging/package.env"));
  std::string line;
  while (std::getline(env, line)) {
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  }
  return "";
}

// Every installed data file, by name, with its contents.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().filename()] = ReadFile(entry.path());
  }
  return files;
}

// One installation and one user: a temporary folder holding the prefix,
// the home folder, the key script and the headless program's output.
class InstalledLauncher : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vdome-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    prefix_ = root_ / "prefix";
    home_ = root_ / "home";
    out_ = root_ / "out";
    fs::create_directories(home_);
    fs::create_directories(out_);
    const Result install = RunShell("cmake --install " + Quoted(VDOME_BUILD_DIR) + " --prefix " +
                                    Quoted(prefix_.string()));
    ASSERT_EQ(install.exitCode, 0) << install.output;
    games_ = prefix_ / PackageSetting("VDOME_INSTALL_GAMESDIR");
    programs_ = prefix_ / PackageSetting("VDOME_INSTALL_PROGRAMDIR");
    data_ = prefix_ / PackageSetting("VDOME_INSTALL_DATADIR");
    ASSERT_TRUE(fs::exists(games_ / "vesper-dome"));
    // vdome itself in its headless twin: keys from script.txt, pictures
    // and the events log into out/.
    fs::rename(programs_ / "vdome", programs_ / "vdome.window");
    FakeVdome("exec " + Quoted(VDOME_HEADLESS) + " " + Quoted((root_ / "script.txt").string()) +
              " " + Quoted(out_.string()) + "\n");
    SetKeys(kStartAndEnd);
  }

  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  void SetKeys(const std::string& keys) { WriteFile(root_ / "script.txt", keys); }

  // The launcher with a clean environment: HOME, PATH and, unless
  // `dataHome` is "unset", XDG_DATA_HOME.
  Result Launch(const std::string& arguments = "", const std::string& input = "",
                const std::string& dataHome = "xdg") {
    return RunShell(LaunchCommand(arguments, dataHome), input);
  }

  // The launcher with its output on a terminal (a pseudo-terminal of
  // script(1)), TERM unset.
  Result LaunchInTerminal() {
    return RunShell("script -qec " + Quoted(LaunchCommand("", "xdg")) + " /dev/null");
  }

  // The launcher with exactly the environment `env` (NAME=value words,
  // quoted), started in `folder`.
  Result LaunchWithEnvironment(const std::string& env, const fs::path& folder,
                               const std::string& arguments = "") {
    return RunShell("cd " + Quoted(folder.string()) + " && env -i PATH=/usr/bin:/bin " + env + " " +
                    Quoted((games_ / "vesper-dome").string()) + " " + arguments);
  }

  // A stand-in for vdome: the shell script `body`, which like vdome itself
  // only judges its command line when the launcher asks for that first
  // (VDOME_CHECK_COMMAND_LINE), and takes every line.
  void FakeVdome(const std::string& body) {
    WriteFile(programs_ / "vdome",
              "#!/bin/sh\n[ -z \"$VDOME_CHECK_COMMAND_LINE\" ] || exit 0\n" + body);
    fs::permissions(programs_ / "vdome", fs::perms::owner_all);
  }

  // vdome as a program that ends at once, where only the launcher's and
  // the setup's work matters.
  void VdomeEndsAtOnce() { FakeVdome("exit 0\n"); }

  // The run folder holds, under each installed data file's name but those
  // `kept`, a link to that file by the installed data folder's absolute
  // path.
  void ExpectTheDataFilesLinked(const fs::path& runFolder, const std::string& when,
                                const std::set<std::string>& kept = {}) {
    const fs::path installed = fs::canonical(data_);
    for (const auto& entry : fs::directory_iterator(data_)) {
      const std::string name = entry.path().filename();
      if (kept.count(name)) continue;
      const fs::path link = runFolder / name;
      if (!fs::is_symlink(link)) {
        ADD_FAILURE() << when << ": " << name << " is no link";
        continue;
      }
      EXPECT_EQ(fs::read_symlink(link), installed / name) << when;
    }
  }

  // `more` adds NAME=value words to the environment.
  std::string LaunchCommand(const std::string& arguments, const std::string& dataHome,
                            const std::string& more = "") const {
    std::string env = "env -i HOME=" + Quoted(home_.string()) + " PATH=/usr/bin:/bin" + more;
    if (dataHome == "xdg") env += " XDG_DATA_HOME=" + Quoted((home_ / "xdg").string());
    if (dataHome != "xdg" && dataHome != "unset") env += " XDG_DATA_HOME=" + Quoted(dataHome);
    return env + " " + Quoted((games_ / "vesper-dome").string()) + " " + arguments;
  }

  fs::path RunFolder() const { return home_ / "xdg/vesper-dome"; }

  // vdome86.clr as the build's vdomecfg writes it for `answers`.
  std::string ConfigWrittenBySetup(const std::string& answers) {
    const fs::path folder = root_ / "setup";
    fs::create_directories(folder);
    const Result setup =
        RunShell("cd " + Quoted(folder.string()) + " && " + Quoted(VDOMECFG), answers);
    EXPECT_EQ(setup.exitCode, 0) << setup.output;
    return ReadFile(folder / kConfigFileName);
  }

  fs::path root_, prefix_, home_, out_, games_, programs_, data_;
};

// How often `part` occurs in `text`.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(InstalledLauncher, FirstStartMakesTheRunFolderAndTheDefaultConfiguration) {
  const Result first = Launch();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  // Said once: no terminal screen is cleared here.
  EXPECT_EQ(Occurrences(first.output, "created " + (RunFolder() / kConfigFileName).string()), 1u)
      << first.output;
  EXPECT_NE(first.output.find("vesper-dome --setup"), std::string::npos) << first.output;
  // The program ran to its end in the run folder: the final picture.
  EXPECT_TRUE(fs::exists(out_ / "final.png"));

  // Every data file is there as a link to the installed one (nothing of
  // the sources' own), and besides them only the settings and the lock.
  const auto installed = FolderFiles(data_);
  EXPECT_GT(installed.size(), 90u);
  EXPECT_EQ(installed.count("README"), 0u);
  ExpectTheDataFilesLinked(RunFolder(), "the first start");
  std::set<std::string> others;
  for (const auto& entry : fs::directory_iterator(RunFolder())) {
    if (!installed.count(entry.path().filename())) others.insert(entry.path().filename());
  }
  EXPECT_EQ(others, (std::set<std::string>{kConfigFileName, ".lock", ".data-links"}));
  EXPECT_FALSE(fs::is_symlink(RunFolder() / kConfigFileName));
  const std::string config = ReadFile(RunFolder() / kConfigFileName);

  // The configuration: byte for byte vdomecfg's for the default answers,
  // and those answers are EGA, Greenwich 51.48, zone 0, crickets.
  EXPECT_EQ(config, ConfigWrittenBySetup(kDefaultAnswers));
  ASSERT_EQ(config.size(), size_t(kConfigRecordSize));
  const ConfigRecord record = DecodeConfigRecord(reinterpret_cast<const uint8_t*>(config.data()));
  EXPECT_EQ(record.graphicsChoice, '1');
  EXPECT_EQ(record.cardSetting1, 2);
  EXPECT_EQ(record.cardSetting2, 0);
  EXPECT_EQ(record.defaultLocationName, "Greenwich");
  EXPECT_EQ(record.defaultLatitude, 51.48_r);
  EXPECT_EQ(record.defaultTimeZone, 0);
  EXPECT_EQ(record.cricketSounds, 'y');

  // A second start reuses the configuration and says nothing about it.
  const Result second = Launch();
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("created"), std::string::npos) << second.output;
  EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), config);
}

// On a terminal, whose screen vdome clears as it starts, the note of the
// new settings comes once, after vdome has ended.
TEST_F(InstalledLauncher, OnATerminalTheNewSettingsAreToldOnceVdomeHasEnded) {
  const std::string clear = "\x1b[2J";
  FakeVdome("printf '\\033[2J'\nexec " + Quoted(VDOME_HEADLESS) + " " +
            Quoted((root_ / "script.txt").string()) + " " + Quoted(out_.string()) + "\n");
  const Result run = LaunchInTerminal();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string note = "created " + (RunFolder() / kConfigFileName).string();
  EXPECT_EQ(Occurrences(run.output, note), 1u) << run.output;
  ASSERT_NE(run.output.find(clear), std::string::npos) << run.output;
  EXPECT_GT(run.output.find(note), run.output.find(clear)) << run.output;
  EXPECT_TRUE(fs::exists(out_ / "final.png"));
}

TEST_F(InstalledLauncher, TheUsersOwnConfigurationIsKeptAtEveryStart) {
  const std::string home = ConfigWrittenBySetup("2\nHome\n34.05\n8\nn\n");
  fs::create_directories(RunFolder());
  WriteFile(RunFolder() / kConfigFileName, home);
  for (int start = 0; start < 2; ++start) {
    const Result run = Launch();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), home);
  }
}

// The identity of each link in `folder`, by name: the same after a start
// that left it alone, another when it was made again.
std::map<std::string, ino_t> LinkInodes(const fs::path& folder) {
  std::map<std::string, ino_t> links;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat status;
    if (lstat(entry.path().c_str(), &status) == 0 && S_ISLNK(status.st_mode))
      links[entry.path().filename()] = status.st_ino;
  }
  return links;
}

// An upgrade reaches the run folder with nothing copied: a data file the
// package manager replaces (a new file renamed over the old) shows
// through its link, a file the new version adds gets its link at the next
// start, the links that were there stay as they were, and the
// configuration written by `vesper-dome --setup` survives it.
TEST_F(InstalledLauncher, AnUpgradedDataFileReachesTheRunFolderThroughItsLink) {
  ASSERT_EQ(Launch().exitCode, 0);
  const std::string answers = "2\nHome\n34.05\n8\nn\n";
  const Result setup = Launch("--setup", answers);
  ASSERT_EQ(setup.exitCode, 0) << setup.output;
  EXPECT_NE(setup.output.find("INITIALIZATION COMPLETE"), std::string::npos) << setup.output;
  const std::string configured = ReadFile(RunFolder() / kConfigFileName);
  EXPECT_EQ(configured, ConfigWrittenBySetup(answers));

  const auto links = LinkInodes(RunFolder());
  ASSERT_GT(links.size(), 90u);

  // The new version's outline of Vela, and a file it adds.
  const std::string newVela = ReadFile(data_ / "Volans");
  ASSERT_NE(newVela, ReadFile(RunFolder() / "Vela"));
  WriteFile(data_ / "Vela.dpkg-new", newVela);
  fs::rename(data_ / "Vela.dpkg-new", data_ / "Vela");
  WriteFile(data_ / "added.dat", "1\n2\n");
  const Result upgraded = Launch();
  EXPECT_EQ(upgraded.exitCode, 0) << upgraded.output;
  EXPECT_EQ(ReadFile(RunFolder() / "Vela"), newVela);
  EXPECT_EQ(ReadFile(RunFolder() / "added.dat"), "1\n2\n");
  ExpectTheDataFilesLinked(RunFolder(), "after the upgrade");
  const auto after = LinkInodes(RunFolder());
  for (const auto& [name, inode] : links) {
    EXPECT_EQ(after.count(name) ? after.at(name) : 0, inode) << name << " was made again";
  }
  EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), configured);
}

// A setup that ends early (here its input ends) leaves the settings from
// before in place, and vdome still starts with them.
TEST_F(InstalledLauncher, AnUnfinishedSetupKeepsTheSettingsFromBefore) {
  ASSERT_EQ(Launch().exitCode, 0);
  const std::string before = ReadFile(RunFolder() / kConfigFileName);
  const Result setup = Launch("--setup", "2\nHalf\n");
  EXPECT_NE(setup.exitCode, 0) << setup.output;
  EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), before);
  EXPECT_EQ(Launch().exitCode, 0);
}

// On a terminal (here a pseudo-terminal of `script`) the setup that the
// launcher starts says, on its status line, this computer's zone and its
// city's latitude once the place is asked, and its answer to the zone
// question once that is asked, in this order; into a pipe neither.
TEST_F(InstalledLauncher, OnATerminalTheSetupSaysThisComputersZoneWhereItIsAsked) {
  const std::string answers = "1\nOslo\n59.91\n-1\nn\n";
  const std::string launcher = Quoted((games_ / "vesper-dome").string() + " --setup");
  const Result onTerminal = RunShell(
      "env -i HOME=" + Quoted(home_.string()) +
          " XDG_DATA_HOME=" + Quoted((home_ / "xdg").string()) +
          " PATH=/usr/bin:/bin TZ=Asia/Kolkata TERM=xterm script -qec " + launcher + " /dev/null",
      answers);
  EXPECT_EQ(onTerminal.exitCode, 0) << onTerminal.output;
  const std::string& out = onTerminal.output;
  const size_t card = out.find(" SELECT ONE : 1. EGA  2.CGA ");
  const size_t place = out.find("this computer's zone is Asia/Kolkata, whose city lies at 22.53");
  const size_t latitude = out.find("LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): ");
  const size_t zone = out.find("this computer: UTC+5:30, not a whole hour; answer -5 or -6");
  const size_t zoneTable = out.find("TIME ZONE OF DEFAULT OBSERVING SITE");
  ASSERT_NE(place, std::string::npos) << out;
  ASSERT_NE(zone, std::string::npos) << out;
  EXPECT_LT(card, place) << "the setup's clear screen comes first";
  EXPECT_LT(place, latitude) << out;
  EXPECT_LT(latitude, zone) << out;
  EXPECT_LT(zone, zoneTable) << out;
  EXPECT_EQ(out.find("vesper-dome: time zone"), std::string::npos) << "the launcher says nothing";
  EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), ConfigWrittenBySetup(answers));

  const Result piped = Launch("--setup", answers);
  EXPECT_EQ(piped.exitCode, 0) << piped.output;
  EXPECT_EQ(piped.output.find("this computer"), std::string::npos) << piped.output;
}

// Ctrl+C typed into the setup on a terminal ends it, and the launcher says
// so in a line of its own, with what became of the settings; the
// terminal is left as it was, and the status is the interrupt's.
TEST_F(InstalledLauncher, OnATerminalCtrlCInTheSetupEndsItWithALineAndTheSettingsKept) {
  struct Case {
    const char* name;
    bool settingsBefore;
    const char* line;
  };
  for (const Case& c :
       {Case{"first setup", false, "the setup was interrupted; no settings were written"},
        Case{"settings kept", true, "is as it was"}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(RunFolder());
    std::string before;
    if (c.settingsBefore) {
      ASSERT_EQ(Launch("--setup", "2\nHome\n34.05\n8\nn\n").exitCode, 0);
      before = ReadFile(RunFolder() / kConfigFileName);
    }
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string command = "exec " + LaunchCommand("--setup", "xdg", " TERM=xterm");
    const pid_t pid = fork();
    if (pid == 0) {
      close(master);
      if (login_tty(slave) != 0) _exit(125);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(126);
    }
    ASSERT_GT(pid, 0);
    // Reads the terminal until `until` has come, or the child is gone.
    std::string out;
    auto readUntil = [&](const std::string& until) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      char buffer[4096];
      while (out.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
        struct pollfd fd {
          master, POLLIN, 0
        };
        if (poll(&fd, 1, 100) <= 0) continue;
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<size_t>(got));
      }
    };
    const std::string answered = "1\rOslo\r";
    readUntil("SELECT ONE");
    ASSERT_EQ(write(master, answered.data(), answered.size()),
              static_cast<ssize_t>(answered.size()));
    readUntil("LATITUDE OF DEFAULT OBSERVING LOCATION");
    struct termios mode {};
    ASSERT_EQ(tcgetattr(slave, &mode), 0);
    const char interrupt = static_cast<char>(mode.c_cc[VINTR]);
    ASSERT_EQ(write(master, &interrupt, 1), 1);
    readUntil(c.line);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(master);
    close(slave);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status << "\n" << out;
    EXPECT_NE(out.find("vesper-dome: the setup was interrupted"), std::string::npos) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    if (c.settingsBefore) {
      EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), before);
    } else {
      EXPECT_FALSE(fs::exists(RunFolder() / kConfigFileName));
    }
  }
}

TEST_F(InstalledLauncher, TheRunFolderFollowsXdgDataHome) {
  struct Case {
    std::string dataHome;  // "unset" for none
    fs::path runFolder;    // relative to HOME
  };
  const std::vector<Case> cases = {
      {"unset", ".local/share/vesper-dome"},
      {"", ".local/share/vesper-dome"},
      {"relative/folder", ".local/share/vesper-dome"},  // not absolute: ignored
  };
  for (const Case& c : cases) {
    fs::remove_all(home_ / ".local");
    const Result run = Launch("", "", c.dataHome);
    EXPECT_EQ(run.exitCode, 0) << c.dataHome << ": " << run.output;
    EXPECT_TRUE(fs::exists(home_ / c.runFolder / kConfigFileName)) << c.dataHome;
  }
  const fs::path absolute = root_ / "elsewhere";
  EXPECT_EQ(Launch("", "", absolute.string()).exitCode, 0);
  EXPECT_TRUE(fs::exists(absolute / "vesper-dome" / kConfigFileName));
}

TEST_F(InstalledLauncher, OptionsAndTheirExitCodes) {
  struct Case {
    std::string arguments;
    int exitCode;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"--help", 0, "Usage: vesper-dome [--setup | --help | --version]"},
      {"-h", 0, RunFolder().string()},
      {"--version", 0, "vesper-dome " + PackageSetting("VDOME_VERSION") + "\n"},
      {"--fullscreen", 2, "unknown option --fullscreen"},
      {"--setup --help", 2, "too many arguments"},
      {"--now --setup", 2, "too many arguments"},
      {"--now --fullscreen", 2, "unknown option --fullscreen"},
      {"--now --facing", 2, "--facing needs a value"},
      {"--keys", 2, "--keys needs a value"},
      {"--keys x now", 2, "unknown option now"},
      {"--facing west", 2, "vesper-dome: --facing goes with --now"},
      {"--now --facing up", 2, "vesper-dome: --facing takes north, south, east or west, not up"},
  };
  for (const Case& c : cases) {
    const Result run = Launch(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.arguments << ": " << run.output;
    if (c.exitCode == 2) {
      EXPECT_NE(run.output.find("Try 'vesper-dome --help'."), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("vdome "), std::string::npos) << run.output;
    }
  }
  EXPECT_FALSE(fs::exists(RunFolder())) << "an option alone must not make the run folder";
}

// The launcher refuses what vdome would, for the same reason, in its own
// name and before any file is touched: vdome, not on the PATH, never
// answers a launcher's user with its usage. What vdome takes the launcher
// passes on.
TEST_F(InstalledLauncher, ItRefusesTheCommandLinesVdomeRefusesInItsOwnName) {
  const std::vector<std::string> commandLines = {
      "--bogus",
      "now",
      "--keys",
      "--now --facing",
      "--facing west",
      "--facing up",
      "--now --facing up",
      "--now --facing West",
      "--now --facing 'north|south'",
      "--now --facing ''",
      "--now --facing west --facing up",
      "--facing west --now",
      "--now --facing up --facing west",
      "--keys --facing",
      "--keys --now --facing east",
      "--now --keys --facing --facing north",
      "--now --record-size 800x600",
      "--time-lapse t.gif --now --steps 0",
      "--time-lapse t.gif --keys 1 --step-hours 2",
      "--time-lapse t.gif --now --step-hours abc",
  };
  const fs::path empty = root_ / "empty";
  fs::create_directories(empty);
  // The launcher's own check of the command line is the real vdome's; the
  // start after it, the headless twin's.
  WriteFile(programs_ / "vdome", "#!/bin/sh\n[ -z \"$VDOME_CHECK_COMMAND_LINE\" ] || exec " +
                                     Quoted((programs_ / "vdome.window").string()) +
                                     " \"$@\"\nexec " + Quoted(VDOME_HEADLESS) + " " +
                                     Quoted((root_ / "script.txt").string()) + " " +
                                     Quoted(out_.string()) + "\n");
  for (const std::string& arguments : commandLines) {
    fs::remove_all(RunFolder());
    // vdome itself, in a folder without settings and without a display:
    // a command line it takes stops at the missing settings.
    const Result vdome =
        RunShell("cd " + Quoted(empty.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                 Quoted((programs_ / "vdome.window").string()) + " " + arguments);
    const bool refused = vdome.output.rfind("vdome: ", 0) == 0;
    EXPECT_EQ(vdome.exitCode, 2) << arguments << ": " << vdome.output;
    const Result run = Launch(arguments);
    if (refused) {
      const std::string reason = vdome.output.substr(0, vdome.output.find('\n')).substr(7);
      EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.output;
      EXPECT_EQ(run.output.rfind("vesper-dome: " + reason + "\n", 0), 0u)
          << arguments << ": " << run.output;
      EXPECT_FALSE(fs::exists(RunFolder())) << arguments;
    } else {
      EXPECT_NE(vdome.output.find("Runtime error 2: vdome86.clr"), std::string::npos)
          << arguments << ": " << vdome.output;
      EXPECT_EQ(run.exitCode, 0) << arguments << ": " << run.output;
    }
    EXPECT_EQ(run.output.find("vdome:"), std::string::npos) << arguments << ": " << run.output;
    EXPECT_EQ(run.output.find("vdome --help"), std::string::npos) << arguments;
  }
}

// vdome's own options reach it word for word, values with blanks and
// braces included; the launcher's exit code is vdome's.
TEST_F(InstalledLauncher, VdomesOptionsArePassedOnAsTheyAre) {
  FakeVdome("for word; do printf '[%s]\\n' \"$word\"; done >" +
            Quoted((root_ / "arguments.txt").string()) + "\nexec " + Quoted(VDOME_HEADLESS) + " " +
            Quoted((root_ / "script.txt").string()) + " " + Quoted(out_.string()) + "\n");
  const Result run = Launch("--now --facing west --keys ' x{Enter} 9'");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFile(root_ / "arguments.txt"),
            "[--now]\n[--facing]\n[west]\n[--keys]\n[ x{Enter} 9]\n");
  EXPECT_TRUE(fs::exists(out_ / "final.png"));

  // vdome runs in the run folder: a script file given by a relative path
  // is passed on by its absolute one, from where the launcher was started;
  // an absolute one, a script that begins with @@ and an option's value
  // that only looks so are passed on as they are.
  struct Case {
    std::string arguments, passed;
  };
  const std::string here = root_.string();
  const Case cases[] = {
      {"--keys @keys.txt", "[--keys]\n[@" + here + "/keys.txt]\n"},
      {"--keys @sub/../k", "[--keys]\n[@" + here + "/sub/../k]\n"},
      {"--keys @/abs/k --keys @@x", "[--keys]\n[@/abs/k]\n[--keys]\n[@@x]\n"},
  };
  for (const Case& c : cases) {
    const Result started =
        RunShell("cd " + Quoted(here) + " && " + LaunchCommand(c.arguments, "xdg"));
    EXPECT_EQ(ReadFile(root_ / "arguments.txt"), c.passed) << c.arguments << ": " << started.output;
  }
}

// Where screenshots go: the XDG pictures folder that user-dirs.dirs names
// (under XDG_CONFIG_HOME when that is absolute), else ~/Pictures, whether
// or not it is there yet.
struct PicturesCase {
  const char* what;
  const char* configHome;  // XDG_CONFIG_HOME under HOME; nullptr: unset
  const char* userDirs;    // the lines of its user-dirs.dirs; nullptr: no file
  const char* pictures;    // the folder, under HOME
};
const PicturesCase kPicturesCases[] = {
    {"no user-dirs.dirs", nullptr, nullptr, "Pictures"},
    {"a pictures folder of the user's language", nullptr,
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
     "Bilder"},
    {"the last line counts, a slash at its end dropped", nullptr,
     "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/Images/Shots/\"", "Images/Shots"},
    {"the home folder alone means none of its own", nullptr, "XDG_PICTURES_DIR=\"$HOME/\"\n",
     "Pictures"},
    {"a line of another form is passed over", nullptr,
     "XDG_PICTURES_DIR=$HOME/Unquoted\nXDG_PICTURES_DIR=\"~/Tilde\"\n", "Pictures"},
    {"under XDG_CONFIG_HOME", "settings", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "Fotos"},
};

// The files vdome writes by name are named from where the launcher was
// started, not from the run folder vdome runs in; a value that only looks
// like one of those options is passed on as it is.
TEST_F(InstalledLauncher, TheRecordingsFilesAreNamedFromWhereItWasStarted) {
  FakeVdome("for word; do printf '[%s]\\n' \"$word\"; done >" +
            Quoted((root_ / "arguments.txt").string()) + "\n");
  const fs::path here = root_ / "here";
  fs::create_directories(here);
  const Result run =
      RunShell("cd " + Quoted(here.string()) + " && " +
               LaunchCommand("--record a.gif --keys --record --time-lapse /elsewhere/b.gif "
                             "--steps 3 --no-window",
                             "xdg"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFile(root_ / "arguments.txt"),
            "[--record]\n[" + (here / "a.gif").string() +
                "]\n[--keys]\n[--record]\n[--time-lapse]\n[/elsewhere/b.gif]\n[--steps]\n[3]\n"
                "[--no-window]\n");
}

// The folder, made absolute: an absolute line ("/…") in the file names
// HOME's own path.
void WritePicturesSettings(const fs::path& home, const PicturesCase& c) {
  if (c.userDirs == nullptr) return;
  const fs::path folder = home / (c.configHome != nullptr ? c.configHome : ".config");
  fs::create_directories(folder);
  WriteFile(folder / "user-dirs.dirs", c.userDirs);
}

std::string ConfigHomeSetting(const fs::path& home, const PicturesCase& c) {
  return c.configHome != nullptr ? " XDG_CONFIG_HOME=" + Quoted((home / c.configHome).string())
                                 : "";
}

// The help names the pictures folder, and makes nothing.
TEST_F(InstalledLauncher, TheHelpNamesThePicturesFolder) {
  for (const PicturesCase& c : kPicturesCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(home_);
    fs::create_directories(home_);
    WritePicturesSettings(home_, c);
    const Result help = RunShell(LaunchCommand("--help", "xdg", ConfigHomeSetting(home_, c)));
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("pictures folder when the program ends:\n  " +
                               (home_ / c.pictures).string() + "\n(made when it is missing)."),
              std::string::npos)
        << help.output;
    EXPECT_FALSE(fs::exists(home_ / c.pictures));
  }
  // A folder named by its absolute path.
  fs::create_directories(home_ / ".config");
  WriteFile(home_ / ".config/user-dirs.dirs",
            "XDG_PICTURES_DIR=\"" + (root_ / "shared shots").string() + "\"\n");
  EXPECT_NE(Launch("--help").output.find("  " + (root_ / "shared shots").string() + "\n"),
            std::string::npos);
}

// vdome's exit code is the launcher's; a short configuration gets a hint.
TEST_F(InstalledLauncher, TheProgramsExitCodeIsPassedOn) {
  ASSERT_EQ(Launch().exitCode, 0);
  SetKeys("x1");  // the script ends while the program waits for a key
  EXPECT_EQ(Launch().exitCode, 86);
  WriteFile(RunFolder() / kConfigFileName, "short");
  const Result broken = Launch();
  EXPECT_EQ(broken.exitCode, 100);
  EXPECT_NE(broken.output.find("vesper-dome --setup"), std::string::npos) << broken.output;
}

// Screenshots that vdome leaves in the run folder go to the pictures
// folder, made when it is missing (only the user may write it), so that
// none stays in the hidden run folder. A folder that cannot be made keeps
// them there, says so, and vdome's exit code stays the launcher's.
TEST_F(InstalledLauncher, ScreenshotsGoToThePicturesFolderMadeWhenMissing) {
  // A run without a screenshot makes no folder.
  ASSERT_EQ(Launch().exitCode, 0);
  EXPECT_FALSE(fs::exists(home_ / "Pictures"));

  const std::string shot = "vdome-20261224-081500.png", recording = "vdome-20261224-081501.gif";
  // A run in which the window would have saved a picture and a recording.
  FakeVdome("echo picture >" + shot + "\necho recording >" + recording + "\nexec " +
            Quoted(VDOME_HEADLESS) + " " + Quoted((root_ / "script.txt").string()) + " " +
            Quoted(out_.string()) + "\n");
  for (const bool madeBefore : {false, true}) {
    for (const PicturesCase& c : kPicturesCases) {
      SCOPED_TRACE(std::string(c.what) + (madeBefore ? ", the folder there" : ""));
      fs::remove_all(home_);
      fs::create_directories(home_);
      WritePicturesSettings(home_, c);
      const fs::path pictures = home_ / c.pictures;
      if (madeBefore) fs::create_directories(pictures);
      const Result run = RunShell(LaunchCommand("", "xdg", ConfigHomeSetting(home_, c)));
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(ReadFile(pictures / shot), "picture\n") << run.output;
      EXPECT_FALSE(fs::exists(RunFolder() / shot));
      EXPECT_NE(run.output.find("screenshot saved as " + (pictures / shot).string()),
                std::string::npos)
          << run.output;
      EXPECT_EQ(ReadFile(pictures / recording), "recording\n");
      EXPECT_NE(run.output.find("recording saved as " + (pictures / recording).string()),
                std::string::npos)
          << run.output;
      if (!madeBefore) {
        EXPECT_EQ(
            fs::status(pictures).permissions() & (fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
      }
    }
  }

  fs::remove_all(home_);
  fs::create_directories(home_);
  WriteFile(home_ / "Pictures", "a file in the folder's place");
  SetKeys("x1");  // vdome's own end: the script used up at a key wait
  const Result kept = Launch();
  EXPECT_EQ(kept.exitCode, 86) << kept.output;
  EXPECT_EQ(ReadFile(RunFolder() / shot), "picture\n");
  EXPECT_NE(kept.output.find("vesper-dome: cannot create the pictures folder " +
                             (home_ / "Pictures").string() + "; the screenshots stay in " +
                             RunFolder().string()),
            std::string::npos)
      << kept.output;
}

// The installed tree finds its data relative to itself, wherever it is,
// and the run folder follows it there.
TEST_F(InstalledLauncher, AMovedInstallationStillRuns) {
  const fs::path moved = root_ / "moved";
  ASSERT_EQ(Launch().exitCode, 0);
  fs::rename(prefix_, moved);
  games_ = moved / PackageSetting("VDOME_INSTALL_GAMESDIR");
  programs_ = moved / PackageSetting("VDOME_INSTALL_PROGRAMDIR");
  data_ = moved / PackageSetting("VDOME_INSTALL_DATADIR");
  // The links to where it was lead nowhere now, and are made again.
  const Result run = Launch();
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ExpectTheDataFilesLinked(RunFolder(), "after the move");
  EXPECT_TRUE(fs::exists(out_ / "final.png"));
}

// The unprivileged user that plays the other user of a shared folder.
constexpr uid_t kNobody = 65534;

bool CanActAsAnotherUser() {
  return geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0;
}

// `command` run by the user "nobody".
Result RunAsNobody(const std::string& command) {
  return RunShell("setpriv --reuid=65534 --regid=65534 --clear-groups sh -c " + Quoted(command));
}

// A folder every user may write, as /tmp is, holding the run folder.
class SharedDataHome : public InstalledLauncher {
 protected:
  void SetUp() override {
    InstalledLauncher::SetUp();
    if (!CanActAsAnotherUser()) GTEST_SKIP() << "needs root and setpriv to act as another user";
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    shared_ = root_ / "shared";
    fs::create_directories(shared_);
    fs::permissions(shared_, fs::perms::all | fs::perms::sticky_bit);
    victim_ = root_ / "victim";
    fs::create_directories(victim_);
  }

  Result LaunchShared(const std::string& arguments = "") {
    return Launch(arguments, "", shared_.string());
  }

  fs::path shared_, victim_;
};

// Another user who made the run folder first, with links under the names
// the launcher writes, gets nothing of ours written: the launcher stops
// at the folder, and the user's files stay as they were.
TEST_F(SharedDataHome, LinksPlantedByAnotherUserAreNotWrittenThrough) {
  for (const char* name : {"vdome.xyz", ".lock", kConfigFileName}) {
    WriteFile(victim_ / name, "mine\n");
  }
  const fs::path planted = shared_ / "vesper-dome";
  const Result plant =
      RunAsNobody("mkdir " + Quoted(planted.string()) + " && cd " + Quoted(planted.string()) +
                  " && ln -s " + Quoted((victim_ / "vdome.xyz").string()) + " vdome.xyz && ln -s " +
                  Quoted((victim_ / ".lock").string()) + " .lock && ln -s " +
                  Quoted((victim_ / kConfigFileName).string()) + " " + kConfigFileName);
  ASSERT_EQ(plant.exitCode, 0) << plant.output;
  const Result run = LaunchShared();
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("vesper-dome: the run folder " + planted.string() +
                            " belongs to another user; it is not used\n"),
            std::string::npos)
      << run.output;
  for (const char* name : {"vdome.xyz", ".lock", kConfigFileName}) {
    EXPECT_EQ(ReadFile(victim_ / name), "mine\n") << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(planted), fs::directory_iterator()), 3);
}

// A run folder that another user could change under the launcher: it is
// refused with a line that says why, and nothing is written into it or
// where it leads.
TEST_F(SharedDataHome, ARunFolderOthersCouldChangeIsRefused) {
  const fs::path runFolder = shared_ / "vesper-dome";
  struct Case {
    std::string what;
    std::string make;  // run as root unless `asNobody`
    bool asNobody;
    std::string why;
  };
  const fs::path elsewhere = victim_ / "elsewhere";
  const std::string folder = Quoted(runFolder.string());
  const std::vector<Case> cases = {
      {"another user's link to our folder", "ln -s " + Quoted(elsewhere.string()) + " " + folder,
       true, "belongs to another user"},
      {"another user's folder", "mkdir " + folder, true, "belongs to another user"},
      // The group of another user ("nobody" is the user of "nogroup").
      {"a folder a group of others may write",
       "mkdir -m 775 " + folder + " && chgrp nogroup " + folder, false,
       "may be written by other users"},
      {"a folder anyone may write", "mkdir -m 1777 " + folder, false,
       "may be written by other users"},
      {"our link to a folder anyone may write",
       "mkdir -m 777 " + Quoted(elsewhere.string()) + " && ln -s " + Quoted(elsewhere.string()) +
           " " + folder,
       false, "may be written by other users"},
      {"a file", "echo > " + folder, false, "is not a folder"},
  };
  for (const Case& c : cases) {
    fs::remove_all(runFolder);
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::all);
    if (c.make.find("mkdir -m 777") != std::string::npos) fs::remove_all(elsewhere);
    const Result made = c.asNobody ? RunAsNobody(c.make) : RunShell(c.make);
    ASSERT_EQ(made.exitCode, 0) << c.what << ": " << made.output;
    const Result run = LaunchShared();
    EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find("vesper-dome: the run folder " + runFolder.string() + " " + c.why +
                              "; it is not used\n"),
              std::string::npos)
        << c.what << ": " << run.output;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what;
    if (fs::is_directory(runFolder)) {
      EXPECT_TRUE(fs::is_empty(runFolder)) << c.what;
    }
  }
}

// A run folder its user cannot write (read-only) ends the start with one
// line, the launcher's own, before the shell's error of the first write.
TEST_F(SharedDataHome, ARunFolderThatCannotBeWrittenEndsWithOneLine) {
  const fs::path runFolder = shared_ / "vesper-dome";
  const Result made = RunAsNobody("mkdir " + Quoted(runFolder.string()) + " && chmod 555 " +
                                  Quoted(runFolder.string()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const Result run = RunAsNobody(
      "env -i HOME=" + Quoted(shared_.string()) + " XDG_DATA_HOME=" + Quoted(shared_.string()) +
      " PATH=/usr/bin:/bin " + Quoted((games_ / "vesper-dome").string()));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(run.output, "vesper-dome: the run folder " + runFolder.string() +
                            " cannot be written (it is read-only); it is not used\n");
  EXPECT_TRUE(fs::is_empty(runFolder));
}

// The folders the launcher makes are the user's and no one else may write
// them, whatever the creation mask lets the group do.
TEST_F(InstalledLauncher, TheFoldersItMakesOnlyTheUserMayWrite) {
  VdomeEndsAtOnce();
  const fs::path dataHome = root_ / "new" / "deeper";
  const Result run = RunShell("umask 002 && " + LaunchCommand("", dataHome.string()));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const fs::path& folder : {root_ / "new", dataHome, dataHome / "vesper-dome"}) {
    struct stat status;
    ASSERT_EQ(lstat(folder.c_str(), &status), 0) << folder;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << folder;
    EXPECT_EQ(status.st_uid, geteuid()) << folder;
    EXPECT_EQ(status.st_mode & 022, 0u) << folder;
  }
}

// The permissions of `path` (stat's, without the kind of file).
mode_t ModeOf(const fs::path& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// The settings hold the user's place: the run folder and the settings are
// the user's to read alone, made so under the usual creation mask, and so
// made at the next start where earlier versions left them readable by all.
TEST_F(InstalledLauncher, TheRunFolderAndTheSettingsOnlyTheUserMayRead) {
  VdomeEndsAtOnce();
  const Result first = RunShell("umask 022 && " + LaunchCommand("", "xdg"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(ModeOf(RunFolder()), 0700u);
  EXPECT_EQ(ModeOf(RunFolder() / kConfigFileName), 0600u);

  fs::permissions(RunFolder(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  fs::permissions(RunFolder() / kConfigFileName, fs::perms::owner_read | fs::perms::owner_write |
                                                     fs::perms::group_read |
                                                     fs::perms::others_read);
  const std::string settings = ReadFile(RunFolder() / kConfigFileName);
  const Result next = Launch();
  ASSERT_EQ(next.exitCode, 0) << next.output;
  EXPECT_EQ(next.output, "");
  EXPECT_EQ(ModeOf(RunFolder()), 0700u);
  EXPECT_EQ(ModeOf(RunFolder() / kConfigFileName), 0600u);
  EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), settings);
}

// A run folder that an earlier version made under a creation mask of 002,
// writable by the user's own private group (no one else is in it), is
// used: made the user's alone at the first start, with a line that says
// so, and silently from then on.
TEST_F(InstalledLauncher, ARunFolderOnlyTheUsersOwnGroupMayWriteIsMadeTheirsOnce) {
  if (RunShell("[ -z \"$(getent group \"$(id -g)\" | cut -d: -f4)\" ] && "
               "[ -z \"$(getent passwd | awk -F: -v g=\"$(id -g)\" -v u=\"$(id -u)\" "
               "'$4 == g && $3 != u')\" ]")
          .exitCode != 0) {
    GTEST_SKIP() << "this user's group has other users in it";
  }
  VdomeEndsAtOnce();
  const Result made = RunShell("umask 002 && mkdir -p " + Quoted(RunFolder().string()) +
                               " && chmod 775 " + Quoted(RunFolder().string()));
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string group = RunShell("id -gn").output;
  const Result first = Launch();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(Occurrences(first.output, "vesper-dome: the run folder " + RunFolder().string() +
                                          " could be written by your own group " +
                                          group.substr(0, group.size() - 1) +
                                          "; it is now yours alone\n"),
            1u)
      << first.output;
  EXPECT_EQ(ModeOf(RunFolder()), 0700u);
  EXPECT_TRUE(fs::exists(RunFolder() / kConfigFileName));
  const Result second = Launch();
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("run folder"), std::string::npos) << second.output;
}

// The lock is opened only as a regular file: a pipe under its name (whose
// open would wait for a writer) is put aside and the start goes on; a
// folder under its name ends the start with one line, the launcher's own.
TEST_F(InstalledLauncher, ALockThatIsNoRegularFileCannotHoldTheStart) {
  VdomeEndsAtOnce();
  ASSERT_EQ(Launch().exitCode, 0);
  const fs::path lock = RunFolder() / ".lock";
  fs::remove(lock);
  ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
  // RunShell's bound (120 s) stops a start held at the pipe.
  const Result piped = Launch();
  EXPECT_EQ(piped.exitCode, 0) << piped.output;
  EXPECT_EQ(piped.output, "");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));

  fs::remove(lock);
  fs::create_directory(lock);
  const Result folder = Launch();
  EXPECT_EQ(folder.exitCode, 1) << folder.output;
  EXPECT_EQ(folder.output, "vesper-dome: " + lock.string() +
                               " is a folder, where the launcher keeps its lock file; remove it "
                               "and start again\n");
  EXPECT_TRUE(fs::is_directory(lock));
}

// A data file's name that is missing, or a link under it that leads
// elsewhere or nowhere, gets the link to the installed file at the next
// start; what a wrong link led to is left as it was, never written
// through or into.
TEST_F(InstalledLauncher, AMissingOrWrongLinkIsRepairedAtTheNextStart) {
  VdomeEndsAtOnce();
  ASSERT_EQ(Launch().exitCode, 0);
  const fs::path mine = root_ / "mine", folder = root_ / "folder";
  WriteFile(mine, "mine\n");
  fs::create_directories(folder);
  struct Case {
    std::string what, name;
    fs::path leadsTo;  // empty: the name is missing
  };
  const std::vector<Case> cases = {
      {"missing", "mface.dat", ""},
      {"a link to a file of the user's", "vdome.xyz", mine},
      {"a link to a folder", "Vela", folder},
      {"a link to nothing", "moon.dat", root_ / "gone"},
  };
  for (const Case& c : cases) {
    fs::remove(RunFolder() / c.name);
    if (!c.leadsTo.empty()) fs::create_symlink(c.leadsTo, RunFolder() / c.name);
    const Result run = Launch();
    EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.output;
    ExpectTheDataFilesLinked(RunFolder(), c.what);
    EXPECT_EQ(ReadFile(mine), "mine\n") << c.what;
    EXPECT_TRUE(fs::is_empty(folder)) << c.what;
    EXPECT_FALSE(fs::exists(RunFolder() / ".linking")) << c.what;
  }
}

// A regular file of the user's own under a data file's name is kept as it
// is at every start, and vdome reads it: here a catalogue of no stars, the
// two records of the Sun's and the Moon's slots alone, draws another sky
// than the installed one, until it is removed and the link comes back.
TEST_F(InstalledLauncher, AUsersOwnDataFileIsKeptAndUsed) {
  ASSERT_EQ(Launch().exitCode, 0);
  const std::string installedSky = ReadFile(out_ / "final.png");
  ASSERT_FALSE(installedSky.empty());
  const std::string catalogue = ReadFile(data_ / "vdome.xyz");
  constexpr size_t kRecordBytes = 8;
  const std::string own = catalogue.substr(catalogue.size() - 2 * kRecordBytes);
  const fs::path file = RunFolder() / "vdome.xyz";
  fs::remove(file);
  WriteFile(file, own);
  for (int start = 0; start < 2; ++start) {
    fs::remove(out_ / "final.png");
    const Result run = Launch();
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::is_symlink(file)) << "start " << start;
    EXPECT_EQ(ReadFile(file), own) << "start " << start;
    const std::string sky = ReadFile(out_ / "final.png");
    EXPECT_FALSE(sky.empty()) << "start " << start;
    EXPECT_NE(sky, installedSky) << "start " << start << ": the installed stars were drawn";
  }
  fs::remove(file);
  EXPECT_EQ(Launch().exitCode, 0);
  ExpectTheDataFilesLinked(RunFolder(), "the user's file removed");
  EXPECT_EQ(ReadFile(out_ / "final.png"), installedSky);
}

// The run folder the copying launchers of earlier versions left: those put
// back every copy that differed at each start, so no file there is the
// user's own, and every copy becomes its link, a stale or spoilt one too
// (so that upgrades reach it); the folder of an unfinished copy and the
// stamp of the installed files are removed. The folder is marked as
// linked, and a file the user puts under a data file's name after that
// is kept.
TEST_F(InstalledLauncher, AnOldRunFoldersCopiesAllBecomeLinksThenTheUsersOwnFilesAreKept) {
  VdomeEndsAtOnce();
  fs::create_directories(RunFolder() / ".copying.a1B2c3");
  for (const auto& [name, bytes] : FolderFiles(data_)) WriteFile(RunFolder() / name, bytes);
  WriteFile(RunFolder() / ".copying.a1B2c3" / "vdome.xyz", "part");
  WriteFile(RunFolder() / ".installed-data", "4052 1 vdome.xyz\n");
  // Copies as the copying launchers left them: most the installed files,
  // some stale (an upgrade's data a start has not put back yet) or spoilt.
  std::string moon = ReadFile(data_ / "moon.dat");
  moon[moon.size() / 2] ^= 1;
  const std::string orion = ReadFile(data_ / "Orion");
  struct Case {
    std::string what, name, bytes;
  };
  const std::vector<Case> differing = {
      {"one byte changed", "moon.dat", moon},
      {"cut short", "Orion", orion.substr(0, orion.size() / 2)},
      {"emptied", "Crux", ""},
  };
  for (const Case& c : differing) WriteFile(RunFolder() / c.name, c.bytes);
  const Result first = Launch();
  EXPECT_EQ(first.exitCode, 0) << first.output;
  ExpectTheDataFilesLinked(RunFolder(), "the first start of the linking launcher");
  EXPECT_FALSE(fs::exists(RunFolder() / ".copying.a1B2c3"));
  EXPECT_FALSE(fs::exists(RunFolder() / ".installed-data"));
  EXPECT_TRUE(fs::exists(RunFolder() / ".data-links"));

  // From then on a regular file under a data file's name is the user's.
  for (const Case& c : differing) {
    fs::remove(RunFolder() / c.name);
    WriteFile(RunFolder() / c.name, c.bytes);
  }
  const Result later = Launch();
  EXPECT_EQ(later.exitCode, 0) << later.output;
  std::set<std::string> kept;
  for (const Case& c : differing) {
    EXPECT_FALSE(fs::is_symlink(RunFolder() / c.name)) << c.what;
    EXPECT_EQ(ReadFile(RunFolder() / c.name), c.bytes) << c.what;
    kept.insert(c.name);
  }
  ExpectTheDataFilesLinked(RunFolder(), "a later start", kept);
}

// The setup writes the record through a link to a file of the user's own
// and refuses a link to another user's file, or one another user made.
TEST_F(SharedDataHome, TheSetupWritesOnlyThroughTheUsersOwnLinks) {
  VdomeEndsAtOnce();
  ASSERT_EQ(Launch().exitCode, 0);
  const std::string answers = "2\nHome\n34.05\n8\nn\n";
  const std::string before = "0123456789012345678901234567890123456789abcde";
  const fs::path record = RunFolder() / kConfigFileName;
  struct Case {
    std::string what;
    uid_t fileOwner, linkOwner;
    bool fileExists;
    std::string why;  // "" when the record is written
  };
  const std::vector<Case> cases = {
      {"our link to our file", 0, 0, true, ""},
      {"our link to another user's file", kNobody, 0, true, "a link to another user's file"},
      {"another user's link to our file", 0, kNobody, true, "another user's link"},
      {"another user's link to no file yet", 0, kNobody, false, "another user's link"},
  };
  for (const Case& c : cases) {
    const fs::path target = victim_ / "settings.clr";
    fs::remove(target);
    fs::remove(record);
    if (c.fileExists) {
      WriteFile(target, before);
      ASSERT_EQ(chown(target.c_str(), c.fileOwner, c.fileOwner), 0);
    }
    fs::create_symlink(target, record);
    ASSERT_EQ(lchown(record.c_str(), c.linkOwner, c.linkOwner), 0);
    const Result setup = Launch("--setup", answers);
    EXPECT_EQ(setup.exitCode, c.why.empty() ? 0 : kIoAccessDenied)
        << c.what << ": " << setup.output;
    EXPECT_TRUE(fs::is_symlink(record)) << c.what;
    if (c.why.empty()) {
      EXPECT_EQ(ReadFile(target), ConfigWrittenBySetup(answers)) << c.what;
      continue;
    }
    EXPECT_NE(setup.output.find("Runtime error 5: vdome86.clr (" + target.string() + "): " + c.why +
                                "; not followed\n"),
              std::string::npos)
        << c.what << ": " << setup.output;
    if (c.fileExists) {
      EXPECT_EQ(ReadFile(target), before) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(target)) << c.what;
    }
  }
}

// Twelve first starts at once on a new run folder all succeed, and the
// folder they leave is complete.
TEST_F(InstalledLauncher, StartsAtOnceOnANewRunFolderAllSucceed) {
  VdomeEndsAtOnce();
  constexpr int kStarts = 12, kRounds = 30;
  const std::string expected = ConfigWrittenBySetup(kDefaultAnswers);
  const std::string launch = LaunchCommand("", "xdg");
  std::string starts;
  for (int n = 0; n < kStarts; ++n) {
    starts += "(" + launch + " >" + Quoted((root_ / ("start" + std::to_string(n))).string()) +
              " 2>&1; echo $? >>" + Quoted((root_ / "codes").string()) + ") & ";
  }
  for (int round = 0; round < kRounds; ++round) {
    fs::remove_all(home_ / "xdg");
    fs::remove(root_ / "codes");
    ASSERT_EQ(RunShell(starts + "wait").exitCode, 0);
    const std::string codes = ReadFile(root_ / "codes");
    std::string allSucceeded;
    for (int n = 0; n < kStarts; ++n) allSucceeded += "0\n";
    EXPECT_EQ(codes, allSucceeded) << "round " << round;
    if (codes.find_first_not_of("0\n") != std::string::npos) {
      for (int n = 0; n < kStarts; ++n) {
        const std::string said = ReadFile(root_ / ("start" + std::to_string(n)));
        if (said.find("created") == std::string::npos)
          ADD_FAILURE() << "start " << n << ": " << said;
      }
      break;
    }
    EXPECT_EQ(ReadFile(RunFolder() / kConfigFileName), expected) << "round " << round;
    ExpectTheDataFilesLinked(RunFolder(), "round " + std::to_string(round));
  }
}

// A disk with no room for one more link (a file system out of inodes):
// that start fails with a line saying so and leaves the name as it was,
// and the first start with room again makes the link.
TEST_F(InstalledLauncher, ALinkTheFullDiskHadNoRoomForIsMadeWhenThereIsRoom) {
  VdomeEndsAtOnce();
  const fs::path small = root_ / "small";
  fs::create_directories(small);
  // Room for the run folder's hundred-odd entries, and some to fill.
  if (geteuid() != 0 ||
      RunShell("mount -t tmpfs -o size=1m,nr_inodes=400 vdome-test " + Quoted(small.string()))
              .exitCode != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount)";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { RunShell("umount " + Quoted(at.string())); }
  } unmount{small};
  const fs::path runFolder = small / "vesper-dome";
  ASSERT_EQ(Launch("", "", small.string()).exitCode, 0);
  // The link to vdome.xyz lost, then every inode taken.
  fs::remove(runFolder / "vdome.xyz");
  const fs::path filler = small / "filler";
  ASSERT_EQ(RunShell("mkdir " + Quoted(filler.string()) + " && cd " + Quoted(filler.string()) +
                     " && i=0 && while true 2>/dev/null >$i; do i=$((i + 1)); done")
                .exitCode,
            0);
  const Result full = Launch("", "", small.string());
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_NE(
      full.output.find("vesper-dome: cannot link the data files into " + runFolder.string() + "\n"),
      std::string::npos)
      << full.output;
  EXPECT_FALSE(fs::exists(runFolder / "vdome.xyz"));
  EXPECT_FALSE(fs::exists(runFolder / ".linking"));

  fs::remove_all(filler);
  const Result roomy = Launch("", "", small.string());
  EXPECT_EQ(roomy.exitCode, 0) << roomy.output;
  ExpectTheDataFilesLinked(runFolder, "with room again");
}

// Paths are said as they are; HOME and XDG_DATA_HOME are used only when
// they can be meant: an absolute XDG_DATA_HOME exactly as given, a HOME
// that is absolute and exists.
TEST_F(InstalledLauncher, PathsAreUsedAndSaidAsTheyAre) {
  VdomeEndsAtOnce();
  for (const std::string name : {"back\\nslash\\c", "line break\n"}) {
    const fs::path dataHome = root_ / name;
    const Result run = LaunchWithEnvironment(
        "HOME=" + Quoted(home_.string()) + " XDG_DATA_HOME=" + Quoted(dataHome.string()), root_);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(dataHome / "vesper-dome" / kConfigFileName)) << name;
    EXPECT_NE(run.output.find("vesper-dome: created " +
                              (dataHome / "vesper-dome" / kConfigFileName).string() +
                              " with the defaults"),
              std::string::npos)
        << run.output;
  }
  EXPECT_FALSE(fs::exists(root_ / "line break")) << "the line break was dropped";

  struct Case {
    std::string what, env;
    std::string line;
  };
  const fs::path missing = root_ / "no-such-home";
  const std::vector<Case> cases = {
      {"a relative HOME", "HOME=home",
       "vesper-dome: HOME (home) is not an absolute path; the run folder is not made\n"},
      {"a HOME that does not exist", "HOME=" + Quoted(missing.string()),
       "vesper-dome: the home folder " + missing.string() +
           " does not exist; the run folder is not made\n"},
  };
  const fs::path here = root_ / "here";
  fs::create_directories(here / "home");
  for (const Case& c : cases) {
    const Result run = LaunchWithEnvironment(c.env, here);
    EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.line), std::string::npos) << c.what << ": " << run.output;
    EXPECT_TRUE(fs::is_empty(here / "home")) << c.what;
  }
  EXPECT_FALSE(fs::exists(missing));
}

// A process of a process group as /proc shows it: its name (comm) and its
// state ('R' running, 'T' stopped, 'Z' ended but not yet waited for, ...).
struct GroupMember {
  std::string name;
  char state;
};

std::vector<GroupMember> GroupMembers(pid_t group) {
  std::vector<GroupMember> members;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // "pid (comm) state ppid pgrp ...": the name may hold blanks and
    // parentheses, so the fields are read from after its last ")". A
    // process that ended meanwhile leaves nothing to read.
    const std::string stat = ReadFile(entry.path() / "stat");
    const size_t nameStart = stat.find('('), nameEnd = stat.rfind(')');
    if (nameStart == std::string::npos || nameEnd == std::string::npos) continue;
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state = '?';
    long parent = 0, processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group) {
      members.push_back({stat.substr(nameStart + 1, nameEnd - nameStart - 1), state});
    }
  }
  return members;
}

// A process named `name` of `group` that has not ended.
bool GroupRuns(pid_t group, const std::string& name) {
  for (const GroupMember& member : GroupMembers(group)) {
    if (member.name == name && member.state != 'Z' && member.state != 'X') return true;
  }
  return false;
}

// A process stops when it next runs; a machine ten times slower than any
// seen takes far less than this to let each one run. Past it the group is
// looked at as it is.
constexpr auto kStopBound = std::chrono::seconds(5);
constexpr auto kStopPoll = std::chrono::microseconds(100);

// Stops every process of `group` and waits until each has stopped, ended
// or is held in the kernel ('D': a shell waiting for the child it forked
// with vfork, which may be stopped itself, or a disk's write), so that
// what the test then sees of their work stays as it is until the kill: a
// held process at most completes the call it is in.
void StopGroup(pid_t group) {
  kill(-group, SIGSTOP);
  auto settled = [group] {
    for (const GroupMember& member : GroupMembers(group)) {
      if (std::string("TtZXD").find(member.state) == std::string::npos) return false;
    }
    return true;
  };
  const auto deadline = std::chrono::steady_clock::now() + kStopBound;
  while (!settled() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kStopPoll);
}

// Whether another open file holds the lock on `path`: the test's own try
// for it fails at once. A try that gets it gives it back at once.
bool LockHeld(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;  // not made yet: no start has taken it
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // gives back what the try got
  return held;
}

// What one kill met.
struct Kill {
  bool ended = false;                   // the start ended before the moment came,
  std::chrono::microseconds length{0};  // after this long
  bool duringWork = false;              // what the look at the stopped group saw
};

// The launcher started in a process group of its own; unless it has ended
// by `moment` after its start, that whole group (the launcher, vdomecfg, a
// link being made) is then stopped, looked at by `atWork(group)`, and killed with
// SIGKILL.
template <typename Look>
Kill KillAt(const std::string& command, std::chrono::microseconds moment, Look atWork) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const std::string line = command + " </dev/null >/dev/null 2>&1";
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  pid_t pid = -1;
  const auto started = std::chrono::steady_clock::now();
  const int spawned =
      posix_spawn(&pid, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  Kill met;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << command;
    return met;
  }
  // The start's end, or the moment, whichever comes first.
  const int ending = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (ending < 0) ADD_FAILURE() << "pidfd_open: " << std::strerror(errno);
  while (ending >= 0) {
    const auto left = std::max(started + moment - std::chrono::steady_clock::now(),
                               std::chrono::steady_clock::duration::zero());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec wait = {static_cast<time_t>(seconds.count()),
                           static_cast<long>((left - seconds) / std::chrono::nanoseconds(1))};
    pollfd end = {ending, POLLIN, 0};
    const int ready = ppoll(&end, 1, &wait, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    met.ended = ready == 1;
    break;
  }
  if (met.ended) {
    met.length = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
  } else {
    StopGroup(pid);
    met.duringWork = atWork(pid);
  }
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (ending >= 0) close(ending);
  return met;
}

// How long `command` takes to its end.
std::chrono::microseconds Duration(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  RunShell(command);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start);
}

// A kill at any moment of a start that makes the links (a first start, or
// one after the links were lost) or of the setup's write loses nothing:
// the next start succeeds, every data file's name is its link, and the
// settings are the old record or the new one, byte for byte. Each phase
// has VDOME_KILL_ROUNDS rounds (100 unless set), and more while fewer than
// a quarter of them killed the start during its work, as the stopped group
// shows it. The moments are drawn from VDOME_KILL_SEED (a random seed
// unless set; the test says which) and scaled to the lengths of the starts
// on this machine at this time.
TEST_F(InstalledLauncher, AKillAtAnyMomentLosesNothing) {
  VdomeEndsAtOnce();
  const char* rounds = std::getenv("VDOME_KILL_ROUNDS");
  const int kRounds = rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 100;
  // The kills during the work each phase goes on for; a machine ten times
  // slower than one that finds them in kRounds rounds finds them in the
  // bound. A phase ends without them only there, and fails only when not
  // one of its kills met the work.
  const int kWanted = std::max(1, kRounds / 4);
  const int kMaxRounds = std::max(kRounds, 20 * kWanted);
  const char* seedText = std::getenv("VDOME_KILL_SEED");
  char* seedEnd = nullptr;
  const unsigned seed = seedText != nullptr && *seedText != '\0'
                            ? static_cast<unsigned>(std::strtoul(seedText, &seedEnd, 10))
                            : std::random_device{}();
  ASSERT_TRUE(seedEnd == nullptr || *seedEnd == '\0') << "VDOME_KILL_SEED is not a number";
  std::printf("seed %u (VDOME_KILL_SEED=%u replays these draws)\n", seed, seed);
  std::fflush(stdout);
  SCOPED_TRACE("VDOME_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  const auto began = std::chrono::steady_clock::now();

  const std::string launch = LaunchCommand("", "xdg");
  const fs::path record = RunFolder() / kConfigFileName;
  const std::string defaults = ConfigWrittenBySetup(kDefaultAnswers);
  const std::string answersA = "2\nHome\n34.05\n8\nn\n", answersB = "1\nOslo\n59.91\n-1\ny\n";
  const std::map<std::string, std::string> answersFor = {
      {ConfigWrittenBySetup(answersA), answersA}, {ConfigWrittenBySetup(answersB), answersB}};
  // The start after a kill, and what it must leave.
  auto startAgain = [&](const std::string& settings, const std::string& when) {
    const Result again = RunShell(launch);
    EXPECT_EQ(again.exitCode, 0) << when << ": " << again.output;
    EXPECT_EQ(ReadFile(record), settings) << when;
    ExpectTheDataFilesLinked(RunFolder(), when);
  };

  // The moments follow the machine: each is drawn over a length of the
  // starts of its kind, and a fifth beyond, so that the end is reached
  // too. A start still running past that length (a machine slower now
  // than then) lengthens it to a quarter beyond the moment; one that
  // ended before its moment came shortens it, by a tenth at most: on a
  // loaded machine some starts take twice as long as others, and only
  // the short ones end before a moment, so the length would otherwise
  // shrink to theirs and the moments miss the work of the long ones.
  // Once a kill has met the work, the moments begin at half the earliest
  // share of the length at which one did: the start has not come to its
  // work before (the setup's comes last, in its last quarter).
  constexpr double kBeyondTheEnd = 1.2, kLonger = 1.25, kShorter = 0.9, kBeforeTheWork = 0.5;
  struct Spread {
    std::chrono::microseconds length;
    std::optional<double> workFrom;  // the earliest share of `length` a kill met the work at
  };
  std::map<std::string, Spread> spreads;
  // One kill of a start of `kind`, the stopped group looked at by
  // `atWork`. True when the kill came during the work.
  auto killOnce = [&](const std::string& kind, const std::string& command, auto atWork) {
    Spread& spread = spreads.at(kind);
    const double length = static_cast<double>(spread.length.count());
    const auto moment = std::chrono::microseconds(std::uniform_int_distribution<long>(
        static_cast<long>(length * kBeforeTheWork * spread.workFrom.value_or(0)),
        static_cast<long>(length * kBeyondTheEnd))(random));
    const Kill met = KillAt(command, moment, atWork);
    if (met.ended) {
      spread.length =
          std::max(met.length,
                   std::chrono::microseconds(static_cast<long>(spread.length.count() * kShorter)));
    } else if (moment > spread.length) {
      spread.length = std::chrono::microseconds(static_cast<long>(moment.count() * kLonger));
    }
    if (met.duringWork) {
      const double share = static_cast<double>(moment.count()) / length;
      spread.workFrom = std::min(spread.workFrom.value_or(share), share);
    }
    return met.duringWork;
  };
  // Each phase's kills during the work, and its rounds.
  std::map<std::string, int> caught, roundsRun;
  // The rounds of `phase`, each `round(n)`, true when its kill came during
  // the work (`work` says what shows it).
  auto killRounds = [&](const std::string& phase, const std::string& work, auto round) {
    int& n = roundsRun[phase];
    int& during = caught[phase];
    for (; n < kMaxRounds && !HasFailure() && (n < kRounds || during < kWanted); ++n) {
      SCOPED_TRACE(phase + ", round " + std::to_string(n));
      during += round(n);
    }
    if (during == 0 && !HasFailure()) {
      ADD_FAILURE() << "not one of " << n << " kills in the " << phase << " came during its work ("
                    << work
                    << "): the work could never be caught, so the test no longer sees what it "
                       "looks for";
    }
  };

  // The linking works while the launcher holds the run folder's lock (the
  // links and the default settings are made under it).
  const fs::path lock = RunFolder() / ".lock";
  const std::string preparingShows = "the lock " + lock.string() + " held";
  auto preparing = [&](pid_t) { return LockHeld(lock); };

  // The linking: at a first start (the run folder made, every link made,
  // the defaults written), and at a start after the links were lost
  // (every round but the even ones). The second kind does less, so each
  // has its own length to spread the moments over.
  const auto installedNames = FolderFiles(data_);
  auto loseLinks = [&] {
    for (const auto& file : installedNames) fs::remove(RunFolder() / file.first);
  };
  spreads["first start"].length = Duration(launch);
  loseLinks();
  spreads["lost links"].length = Duration(launch);
  killRounds("linking", preparingShows, [&](int round) {
    if (round % 2 == 0) {
      fs::remove_all(home_ / "xdg");
    } else {
      loseLinks();
    }
    const bool during = killOnce(round % 2 == 0 ? "first start" : "lost links", launch, preparing);
    const std::string after = fs::exists(record) ? ReadFile(record) : "";
    EXPECT_TRUE(after.empty() || after == defaults) << "linking, round " << round;
    startAgain(defaults, "linking, round " + std::to_string(round));
    return during;
  });
  // Once a round has failed, the setup's rounds would only add to it.
  if (HasFailure()) return;

  // The setup writing the other of two records. Its new record is a file
  // without a name until it is complete (and a name beside vdome86.clr
  // only for the moment before the rename), so what shows the setup at
  // work is vdomecfg itself among the killed processes.
  auto setupWith = [&](const std::string& answers) {
    return "printf %s " + Quoted(answers) + " | " + LaunchCommand("--setup", "xdg");
  };
  WriteFile(record, answersFor.begin()->first);
  spreads["setup"].length = Duration(setupWith(answersB));
  killRounds("setup", "vdomecfg running in the killed process group", [&](int round) {
    const std::string before = ReadFile(record);
    auto other = answersFor.begin();
    if (other->first == before) ++other;
    const bool during = killOnce("setup", setupWith(other->second),
                                 [](pid_t group) { return GroupRuns(group, "vdomecfg"); });
    const std::string after = ReadFile(record);
    EXPECT_TRUE(after == before || after == other->first) << "setup, round " << round;
    startAgain(after, "setup, round " + std::to_string(round));
    return during;
  });

  // A link an interrupted start was making is gone once a start has ended;
  // a name the setup linked its new record under before renaming it is
  // counted.
  int besideRecords = 0;
  for (const auto& entry : fs::directory_iterator(RunFolder())) {
    const std::string name = entry.path().filename();
    EXPECT_NE(name, ".linking");
    besideRecords += name.rfind(std::string(kConfigFileName) + ".", 0) == 0;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "killed during the work: the linking %d of %d rounds, the setup %d of %d, in %.1f s; "
      "records left beside vdome86.clr: %d\n",
      caught["linking"], roundsRun["linking"], caught["setup"], roundsRun["setup"], seconds,
      besideRecords);
}

// The codes a man page's EXIT STATUS gives as its tagged paragraphs'
// headings (".TP" then ".B 2" or ".BR 2 \", \" 3").
std::set<int> ExitCodesOfManPage(const std::string& page) {
  std::istringstream lines(ReadFile(fs::path(VDOME_SOURCE_DIR) / "man" / page));
  std::set<int> codes;
  std::string line;
  bool inSection = false, heading = false;
  while (std::getline(lines, line)) {
    if (line.rfind(".SH", 0) == 0) inSection = line == ".SH EXIT STATUS";
    if (!inSection) continue;
    if (heading && (line.rfind(".B ", 0) == 0 || line.rfind(".BR ", 0) == 0)) {
      std::istringstream words(line.substr(line.find(' ')));
      std::string word;
      while (words >> word) {
        if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
          codes.insert(std::stoi(word));
        }
      }
    }
    heading = line == ".TP";
  }
  return codes;
}

// Each program's man page lists every code it can end with.
TEST(ManPages, ListEveryExitCodeOfTheirProgram) {
  const std::set<int> fileErrors = {kIoFileNotFound, kIoPathNotFound, kIoTooManyOpenFiles,
                                    kIoAccessDenied, kIoReadPastEnd,  kIoWriteError};
  std::set<int> vdome = {kExitNormal,         kExitBgiError,     kExitWrongCommandLine,
                         kExitBadKeyScript,   kExitRangeCheck,   kExitFloatOverflow,
                         kExitDivisionByZero, kExitInvalidFloat, kExitOutputNotWritten};
  vdome.insert(fileErrors.begin(), fileErrors.end());
  std::set<int> vdomecfg = {kExitNormal, kExitWrongCommandLine};
  vdomecfg.insert(fileErrors.begin(), fileErrors.end());
  // The launcher's own (its failures end with 1); vdome's and vdomecfg's
  // are their pages'.
  constexpr int kLauncherFailed = 1;
  const std::set<int> launcher = {kExitNormal, kLauncherFailed, kExitWrongCommandLine};
  EXPECT_EQ(ExitCodesOfManPage("vdome.6"), vdome);
  EXPECT_EQ(ExitCodesOfManPage("vdomecfg.6"), vdomecfg);
  EXPECT_EQ(ExitCodesOfManPage("vesper-dome.6"), launcher);
}

// The sizes of the icon that desktops ask for.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // RGBA, rows top down
  const unsigned char* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
};

bool ReadRgbaPng(const fs::path& path, RgbaImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGBA;
  image.width = int(png.width);
  image.height = int(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  return png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
}

int Luminance(const unsigned char* rgba) {
  return (rgba[0] * 3 + rgba[1] * 6 + rgba[2]) / 10;
}

// Every size of the icon is square at its size, with a transparent margin
// and the disc edged dark: along the middle row from the right (the lit
// side), the first opaque pixel is dark and bright ones lie inside it, so
// the disc stands out on a light panel and on a dark one alike.
TEST(InstalledTree, TheIconHasEverySizeWithAMarginAndADarkRim) {
  const fs::path icons = fs::path(VDOME_BUILD_DIR) / "packaging/icons";
  const std::string id = PackageSetting("VDOME_APP_ID");
  for (int size : kIconSizes) {
    RgbaImage image;
    ASSERT_TRUE(ReadRgbaPng(icons / std::to_string(size) / (id + ".png"), image)) << size;
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    for (int k = 0; k < size; ++k) {
      EXPECT_EQ(image.At(k, 0)[3], 0) << size << ": top row, column " << k;
      EXPECT_EQ(image.At(0, k)[3], 0) << size << ": left column, row " << k;
    }
    const int middle = size / 2;
    int edge = size - 1;
    while (edge > middle && image.At(edge, middle)[3] < 255) --edge;
    ASSERT_GT(edge, middle) << size;
    EXPECT_LT(Luminance(image.At(edge, middle)), 64) << size << ": the rim at column " << edge;
    int brightest = 0;
    for (int x = middle; x < edge; ++x)
      brightest = std::max(brightest, Luminance(image.At(x, middle)));
    EXPECT_GT(brightest, 224) << size << ": the lit part";
  }
  const std::string svg = ReadFile(icons / "scalable" / (id + ".svg"));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(InstalledTree, HoldsTheProgramsManPagesDesktopEntryIconsAndMetainfo) {
  char pattern[] = "/tmp/vdome-tree-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path prefix = pattern;
  const Result install = RunShell("cmake --install " + Quoted(VDOME_BUILD_DIR) + " --prefix " +
                                  Quoted(prefix.string()));
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const std::string id = PackageSetting("VDOME_APP_ID");
  const std::vector<std::string> expected = {
      "games/vesper-dome",
      "lib/games/vesper-dome/vdome",
      "lib/games/vesper-dome/vdomecfg",
      "share/games/vesper-dome/vdome.xyz",
      "share/games/vesper-dome/vdome.cnm",
      "share/games/vesper-dome/moon.dat",
      "share/games/vesper-dome/mface.dat",
      "share/games/vesper-dome/Ursa-Major",
      "share/man/man6/vdome.6",
      "share/man/man6/vdomecfg.6",
      "share/man/man6/vesper-dome.6",
      "share/applications/" + id + ".desktop",
      "share/metainfo/" + id + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + id + ".svg",
      "share/doc/vesper-dome/copyright",
      "share/doc/vesper-dome/NOTICE",
      "share/doc/vesper-dome/README.md",
  };
  for (const std::string& path : expected) EXPECT_TRUE(fs::exists(prefix / path)) << path;
  for (int size : kIconSizes) {
    const fs::path icon = prefix / ("share/icons/hicolor/" + std::to_string(size) + "x" +
                                    std::to_string(size) + "/apps/" + id + ".png");
    EXPECT_TRUE(fs::exists(icon)) << icon;
  }
  for (const char* program :
       {"games/vesper-dome", "lib/games/vesper-dome/vdome", "lib/games/vesper-dome/vdomecfg"}) {
    EXPECT_NE(fs::status(prefix / program).permissions() & fs::perms::others_exec, fs::perms::none)
        << program;
  }
  // The launcher is the one program on the PATH.
  std::vector<std::string> onPath;
  for (const auto& entry : fs::directory_iterator(prefix / "games")) {
    onPath.push_back(entry.path().filename());
  }
  EXPECT_EQ(onPath, std::vector<std::string>{"vesper-dome"});
  EXPECT_FALSE(fs::exists(prefix / "bin"));
  // Nothing names the build or the source tree.
  const std::string launcher = ReadFile(prefix / "games/vesper-dome");
  EXPECT_EQ(launcher.find(VDOME_BUILD_DIR), std::string::npos);
  EXPECT_EQ(launcher.find(VDOME_SOURCE_DIR), std::string::npos);
  fs::remove_all(prefix);
}

}  // namespace
