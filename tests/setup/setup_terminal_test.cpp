// vdomecfg on a terminal as a person sees it: a tmux pane of a given
// height, read back with capture-pane. Beside the questions, outside the
// dialogue's rows, the status line says this computer's zone and its
// city's latitude while the place is asked, and its answer while the zone
// is; the dialogue's rows stay those of the terminal without it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/run_folder.h"

namespace {

namespace fs = std::filesystem;

// The bound of a wait for the pane to show something: ten times what a
// loaded machine takes; a wait ends as soon as it shows.
constexpr int kPaneEventMs = 60000;
constexpr int kPaneColumns = 80;

const char* const kPlaceLine = "this computer's zone is Europe/Berlin, whose city lies at 52.5";
const char* const kZoneLine =
    "this computer: answer -1 (east of Greenwich is negative; standard time)";

// A tmux server of its own with one pane running vdomecfg in `folder`,
// in Berlin's zone, `rows` high.
class SetupPane {
 public:
  SetupPane(const fs::path& folder, int rows) : folder_(folder) {
    // The server's socket in the folder, which goes with it.
    socket_ = (folder / "tmux.socket").string();
    // The pane stays once the setup has ended, until the server goes.
    const std::string command = "env TZ=Europe/Berlin '" + BinPath("vdomecfg") + "'; sleep 3600";
    started_ = Tmux({"new-session", "-d", "-x", std::to_string(kPaneColumns), "-y",
                     std::to_string(rows), "-c", folder.string(), command}) == 0;
  }
  ~SetupPane() { Tmux({"kill-server"}); }

  bool started() const { return started_; }

  // The pane's rows as shown, trailing blanks dropped.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    if (Tmux({"capture-pane", "-p"}) != 0) return rows;
    std::istringstream in(ReadTextFile(Out()));
    for (std::string row; std::getline(in, row);) {
      while (!row.empty() && row.back() == ' ') row.pop_back();
      rows.push_back(row);
    }
    return rows;
  }

  // Waits until a row of the pane begins with `text` (its trailing blanks
  // as dropped); the rows then, or the last seen.
  std::vector<std::string> WaitForRow(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kPaneEventMs);
    std::vector<std::string> rows;
    for (;;) {
      rows = Rows();
      for (const std::string& row : rows) {
        if (row.rfind(text, 0) == 0) return rows;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the pane never showed " << text;
        return rows;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  void Type(const std::string& line) {
    Tmux({"send-keys", "-l", "--", line});
    Tmux({"send-keys", "Enter"});
  }

 private:
  std::string Out() const { return (folder_ / "tmux.out").string(); }
  int Tmux(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"tmux", "-f", "/dev/null", "-S", socket_};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, {"TERM=xterm"}, Out(), kPaneEventMs);
  }

  fs::path folder_;
  std::string socket_;
  bool started_ = false;
};

std::string Shown(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

TEST(SetupOnATerminal, TheStatusLineNamesTheZoneWhereThePlaceAndTheZoneAreAsked) {
  if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "no tmux";
  struct Case {
    int terminalRows;
    size_t statusRow;  // from 1: under the PC's screen, or the terminal's last row
  };
  for (const Case& c : {Case{24, 24}, Case{25, 25}, Case{30, 26}}) {
    SCOPED_TRACE(std::to_string(c.terminalRows) + " rows");
    RunFolder folder(kNoDataFiles);
    SetupPane pane(folder.path(), c.terminalRows);
    ASSERT_TRUE(pane.started());
    auto statusOf = [&](const std::vector<std::string>& rows) {
      return rows.size() >= c.statusRow ? rows[c.statusRow - 1] : "(no such row)";
    };
    std::vector<std::string> rows = pane.WaitForRow(" SELECT ONE : 1. EGA  2.CGA ");
    EXPECT_EQ(statusOf(rows), "") << Shown(rows);
    pane.Type("1");
    rows = pane.WaitForRow("NAME OF DEFAULT OBSERVING LOCATION: ");
    EXPECT_EQ(statusOf(rows), kPlaceLine) << Shown(rows);
    pane.Type("Berlin");
    rows = pane.WaitForRow("LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): ");
    EXPECT_EQ(statusOf(rows), kPlaceLine) << Shown(rows);
    pane.Type("52.5");
    rows = pane.WaitForRow("                        DEFAULT: ");
    EXPECT_EQ(statusOf(rows), kZoneLine) << Shown(rows);
    // The dialogue's rows are those it writes without the status line.
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[0], " SELECT ONE : 1. EGA  2.CGA 1");
    EXPECT_EQ(rows[2], "NAME OF DEFAULT OBSERVING LOCATION: Berlin");
    EXPECT_EQ(rows[4], "LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): 52.5");
    EXPECT_EQ(rows[6], "TIME ZONE OF DEFAULT OBSERVING SITE");
    EXPECT_EQ(rows[11], "               Pacfic Standard=   8");
    pane.Type("-1");
    rows = pane.WaitForRow(" CRICKETSOUNDS WANTED (Y/N): ");
    EXPECT_EQ(statusOf(rows), "") << "the line goes with the zone's question\n" << Shown(rows);
    pane.Type("n");
    rows = pane.WaitForRow("INITIALIZATION COMPLETE");
    EXPECT_EQ(folder.ReadFile(kConfigFileName).size(), 45u) << Shown(rows);
  }
}

TEST(SetupOnATerminal, TheStatusLineStaysBelowTheRowsThatScroll) {
  if (std::system("command -v tmux >/dev/null") != 0) GTEST_SKIP() << "no tmux";
  RunFolder folder(kNoDataFiles);
  SetupPane pane(folder.path(), 24);
  ASSERT_TRUE(pane.started());
  pane.WaitForRow(" SELECT ONE : 1. EGA  2.CGA ");
  pane.Type("1");
  pane.WaitForRow("NAME OF DEFAULT OBSERVING LOCATION: ");
  pane.Type("Berlin");
  pane.WaitForRow("LATITUDE OF DEFAULT OBSERVING LOCATION (DEGREES): ");
  pane.Type("52.5");
  pane.WaitForRow("                        DEFAULT: ");
  // Each zone out of range writes the zone's seven rows again: twice is
  // past the screen's bottom.
  pane.Type("13");
  pane.Type("13");
  std::vector<std::string> rows;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPaneEventMs);
  do {
    rows = pane.Rows();
  } while ((rows.size() < 24 || rows[22].rfind("                        DEFAULT:", 0) != 0 ||
            rows[0].rfind(" SELECT ONE", 0) == 0) &&
           std::chrono::steady_clock::now() < deadline);
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[22], "                        DEFAULT:") << "the prompt on the last row above\n"
                                                          << Shown(rows);
  EXPECT_EQ(rows[23], kZoneLine) << Shown(rows);
}

}  // namespace
