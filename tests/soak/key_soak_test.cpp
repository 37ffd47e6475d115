// The random-key soak: seeded random key scripts, each typed into a fresh
// run of vdome-headless with the real data files: the title, the start-up
// questions (answered well or badly), every menu screen, the periodic mode
// with idle stretches, and anything a hurried hand may press in between.
// A run may end only with 0 (after "9") or with the runner's "script used
// up"; any other exit code, a sanitizer's report, a signal or a run that
// does not end within its time fails the test, naming the seed and
// keeping the script.
//
// VDOME_SOAK_KEYS (default 200 000) is the number of keys in all, spread
// over runs of kKeysPerRun; VDOME_SOAK_SEED (default 1) the first seed;
// VDOME_SOAK_KEEP keeps every run's folder. ./soak.sh N runs it for N keys
// under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/config_record.h"
#include "common/program_stop.h"
#include "support/child_process.h"
#include "support/run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr long kDefaultKeys = 200000;
constexpr int kKeysPerRun = 2000;
// A run of kKeysPerRun keys takes under half a second with the sanitizers
// (time is the runner's own, so idle stretches cost nothing), some 5 s on
// a machine ten times slower: one not ended in 5 min is a hang.
constexpr int kRunTimeoutMs = 300000;

long EnvironmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : fallback;
}

// The keys of one run. About half the runs answer the start-up questions
// well, so that the menu and its screens are reached; the rest of every
// script is random keys weighted toward what the dialogs and menus take.
class ScriptMaker {
 public:
  explicit ScriptMaker(unsigned seed) : random_(seed) {}

  std::string Make(int keys) {
    script_.clear();
    count_ = 0;
    Key("x");  // the title
    if (Chance(0.6)) GoodAnswers();
    while (count_ < keys) RandomKey();
    return script_;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  void Key(const std::string& key) {
    script_ += key;
    ++count_;
  }
  void Text(const std::string& text) {
    for (char c : text) Key(std::string(1, c));
    Key("{Enter}");
  }

  void GoodAnswers() {
    const bool periodic = Chance(0.3);
    Key(periodic ? "2" : "1");
    if (periodic) Text(std::to_string(1 + Below(48)));
    const bool typedPlace = Chance(0.4);
    Key(typedPlace ? "2" : "1");
    if (typedPlace) Text(std::to_string(Below(181) - 90) + "." + std::to_string(Below(100)));
    Key(std::to_string(1 + Below(4)));  // facing
    Text(std::to_string(1800 + Below(400)));
    Text(std::to_string(1 + Below(12)));
    Text(std::to_string(1 + Below(28)));
    Text(std::to_string(Below(24)) + "." + std::to_string(Below(60)));
    if (typedPlace) Text(std::to_string(Below(25) - 12));
  }

  void RandomKey() {
    static const char* const kNamed[] = {"{F1}",  "{F2}",   "{F3}",   "{F5}",    "{F10}",
                                         "{Up}",  "{Down}", "{Left}", "{Right}", "{Home}",
                                         "{End}", "{PgUp}", "{PgDn}", "{Ins}",   "{Del}"};
    const int roll = Below(1000);
    if (roll < 330) {
      // Digits; "9" ends the program from the menu, so it comes seldom.
      const int digit = Below(10);
      if (digit != 9 || Chance(0.1)) Key(std::to_string(digit));
    } else if (roll < 500) {
      Key("{Enter}");
    } else if (roll < 560) {
      Key("{Esc}");
    } else if (roll < 600) {
      Key("{Backspace}");
    } else if (roll < 680) {
      Key(kNamed[Below(sizeof kNamed / sizeof kNamed[0])]);
    } else if (roll < 700) {
      Key(std::string(1, "-.+ "[Below(4)]));
    } else if (roll < 705) {
      // Time without keys: the periodic mode draws its pictures.
      script_ += "{idle " + std::to_string(100 + Below(3000)) + "}";
    } else if (roll < 706) {
      script_ += "{snap s" + std::to_string(Below(3)) + "}";
    } else {
      char c = static_cast<char>(32 + Below(95));
      if (c == '{' || c == '}') c = 'q';
      if (c == '9') c = '8';
      Key(std::string(1, c));
    }
  }

  std::mt19937 random_;
  std::string script_;
  int count_ = 0;
};

struct Finding {
  unsigned seed;
  int code;
  std::string errors;
};

TEST(KeySoak, RandomKeysNeverCrashHangOrStopTheProgram) {
  const long keys = EnvironmentNumber("VDOME_SOAK_KEYS", kDefaultKeys);
  const unsigned firstSeed = static_cast<unsigned>(EnvironmentNumber("VDOME_SOAK_SEED", 1));
  const int runs = static_cast<int>((keys + kKeysPerRun - 1) / kKeysPerRun);
  // The data files and a configuration, shared read-only by all runs;
  // each run writes into a folder of its own beside them.
  RunFolder data(AllDataFiles());
  ConfigRecord config = ConfigFor('1');
  config.cricketSounds = 'y';
  data.WriteConfig(config);
  char pattern[] = "/tmp/vdome-soak-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string runsFolder = pattern;

  std::atomic<int> next{0};
  std::atomic<long> endedByNine{0}, usedUp{0};
  std::mutex lock;
  std::vector<Finding> findings;
  auto worker = [&] {
    for (int run = next++; run < runs; run = next++) {
      const unsigned seed = firstSeed + static_cast<unsigned>(run);
      const std::string script = ScriptMaker(seed).Make(kKeysPerRun);
      const std::string out = runsFolder + "/run-" + std::to_string(seed);
      fs::create_directory(out);
      std::ofstream(out + "/script.txt") << script;
      ChildProcess child;
      int code = -2;
      if (StartChild(child, {VDOME_HEADLESS, out + "/script.txt", out}, {}, "", out + "/stderr.txt",
                     data.path())) {
        code = WaitChild(child, kRunTimeoutMs);
      }
      const std::string errors = ReadTextFile(out + "/stderr.txt");
      const bool report = errors.find("Sanitizer") != std::string::npos ||
                          errors.find("runtime error") != std::string::npos;
      if ((code == 0 || code == kExitScriptExhausted) && !report) {
        (code == 0 ? endedByNine : usedUp)++;
        if (std::getenv("VDOME_SOAK_KEEP") == nullptr) fs::remove_all(out);
        continue;
      }
      std::lock_guard<std::mutex> hold(lock);
      findings.push_back({seed, code, errors});
    }
  };
  std::vector<std::thread> workers;
  const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(worker);
  for (auto& t : workers) t.join();

  for (const Finding& f : findings) {
    ADD_FAILURE() << "seed " << f.seed << ": exit code " << f.code
                  << (f.code == -1 ? " (did not end: a hang)" : "")
                  << "; script and output kept in " << runsFolder << "/run-" << f.seed << "\n"
                  << f.errors.substr(0, 4000);
  }
  std::printf(
      "key soak: %d runs, %ld keys, seeds %u to %u: %ld ended with 9, %ld used up, %zu "
      "findings\n",
      runs, static_cast<long>(runs) * kKeysPerRun, firstSeed,
      firstSeed + static_cast<unsigned>(runs) - 1, endedByNine.load(), usedUp.load(),
      findings.size());
  if (findings.empty() && std::getenv("VDOME_SOAK_KEEP") == nullptr) fs::remove_all(runsFolder);
}

}  // namespace
