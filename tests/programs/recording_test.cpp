// vdome-headless's recordings ({record NAME} ... {stop}) read back with
// giflib: the frames are the runner's own pictures for the same keys, in
// order, their delays the session's length; a recording changes nothing
// of a run's pictures, events and exit code; a full disk stops the run
// with its code and line and leaves the file of before; a kill leaves
// that file too, and a temporary file that still opens.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/gif_frames.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kFirstSky = "x1111989{Enter}2{Enter}28{Enter}20.45{Enter}";
// The periodic mode two hours a picture from 20.45 on 28 February 1989.
const std::string kPeriodicStart = "x22{Enter}111989{Enter}2{Enter}28{Enter}20.45{Enter}";

// The virtual time (ms) of the events log's last line that ends with `what`.
long long EventTime(const std::string& eventsPath, const std::string& what) {
  std::ifstream in(eventsPath);
  long long found = -1;
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos && line.substr(blank + 1) == what) {
      found = std::stoll(line.substr(0, blank));
    }
  }
  return found;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The events log without the recording's own lines.
std::string EventsWithoutRecording(const std::string& path) {
  std::istringstream in(ReadBytes(path));
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    const std::string what = blank == std::string::npos ? line : line.substr(blank + 1);
    if (what.rfind("record ", 0) == 0 || what.rfind("stop ", 0) == 0) continue;
    kept += line + "\n";
  }
  return kept;
}

class HeadlessRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteConfig(ConfigFor('1'));
    outDir_ = folder_.path() + "/out";
    fs::create_directory(outDir_);
  }
  int Run(const std::string& keys, const std::string& outDir) {
    return RunCommand(BinPath("vdome-headless") + " - " + outDir, keys, nullptr);
  }
  // A failed case keeps what the run made in test-failures/ of the build.
  void TearDown() override {
    if (!HasFailure()) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path kept =
        fs::path(VDOME_FAILURE_DIR) / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(kept);
    fs::create_directories(kept);
    fs::copy(outDir_, kept, fs::copy_options::recursive);
    std::cerr << "kept in " << kept << "\n";
  }
  RunFolder folder_{AllDataFiles()};
  std::string outDir_;
};

// Every screen the keys bring up, snapped while recorded, the keys some
// time apart as a person types them: each snapshot is
// a frame of the recording, in the order taken, at both sizes, and the
// delays add up to the time from {record} to {stop}.
TEST_F(HeadlessRecording, FramesAreTheRunnersPicturesInOrder) {
  for (const std::string size : {"", " 640x480"}) {
    SCOPED_TRACE("{record run" + size + "}");
    fs::remove_all(outDir_);
    fs::create_directory(outDir_);
    const std::vector<std::string> snaps = {"sky",    "table", "left",      "label",
                                            "turned", "idle",  "periodic1", "periodic2"};
    const std::string keys = "{record run" + size + "}" + kFirstSky +
                             "{snap sky}{idle 700}3{snap table}{idle 700}{Esc}{snap left}"
                             "{idle 700}6{snap label}{idle 700}{Left}{snap turned}{idle 700}"
                             "{Esc}{idle 3000}{snap idle}2{idle 400}9{snap periodic1}a"
                             "{snap periodic2}{Esc}{stop}9";
    ASSERT_EQ(Run(keys, outDir_), 0);
    GifFrames frames;
    std::string error;
    ASSERT_TRUE(ReadGif(outDir_ + "/run.gif", frames, &error)) << error;
    EXPECT_EQ(frames.width, size.empty() ? 1280 : 640);
    size_t at = 0;
    for (const std::string& snap : snaps) {
      RgbImage picture;
      ASSERT_TRUE(ReadPng(outDir_ + "/" + snap + ".png", picture)) << snap;
      while (at < frames.pictures.size() &&
             SamplePicture(frames.pictures[at], picture.width, picture.height).rgb != picture.rgb) {
        ++at;
      }
      ASSERT_LT(at, frames.pictures.size())
          << snap << " is not among the frames after the one before";
    }
    const long long lengthMs = EventTime(outDir_ + "/events.log", "stop run");
    ASSERT_GT(lengthMs, 3000);
    EXPECT_NEAR(frames.TotalCs() * 10.0, static_cast<double>(lengthMs), lengthMs * 0.1);
  }
}

// The periodic mode recorded and not: the same pictures, the same events
// but the recording's own two lines, the same exit code.
TEST_F(HeadlessRecording, ARecordingChangesNothingOfTheRun) {
  const std::string keys =
      kPeriodicStart + "{snap first}a{snap second}a{snap third}{Esc}{snap menu}9";
  const std::string plainDir = folder_.path() + "/plain";
  fs::create_directory(plainDir);
  ASSERT_EQ(Run(keys, plainDir), 0);
  ASSERT_EQ(Run("{record run}" + keys, outDir_), 0);
  for (const std::string name : {"first", "second", "third", "menu", "final"}) {
    EXPECT_EQ(ReadBytes(outDir_ + "/" + name + ".png"), ReadBytes(plainDir + "/" + name + ".png"))
        << name;
  }
  EXPECT_EQ(EventsWithoutRecording(outDir_ + "/events.log"),
            EventsWithoutRecording(plainDir + "/events.log"));
  EXPECT_TRUE(fs::exists(outDir_ + "/run.gif"));
}

// A write that fails (here a file size limit, as a full disk fails it)
// stops the run with the output's exit code and a line, removes what was
// begun and leaves the file of before.
TEST_F(HeadlessRecording, AFailedWriteStopsTheRunAndKeepsTheFileOfBefore) {
  std::ofstream(outDir_ + "/run.gif") << "the recording before";
  std::string output;
  const std::string keys = "{record run}" + kPeriodicStart + "aaaa{Esc}9";
  // ulimit -f counts blocks of 1024 bytes; the snapshots and the events
  // log stay below it, the recording of five skies does not.
  const int code = RunCommand("sh -c 'ulimit -f 24; trap \"\" XFSZ; exec " +
                                  BinPath("vdome-headless") + " - " + outDir_ + " 2>&1'",
                              keys, &output);
  EXPECT_EQ(code, 73) << output;
  EXPECT_NE(output.find("run.gif could not be written: File too large"), std::string::npos)
      << output;
  EXPECT_EQ(ReadBytes(outDir_ + "/run.gif"), "the recording before");
  for (const auto& entry : fs::directory_iterator(outDir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".run.gif"), std::string::npos)
        << entry.path() << " was left";
  }
}

// Killed while it records a day of the periodic mode: the file of before
// is as it was, and the temporary file opens, its frames whole.
TEST_F(HeadlessRecording, AKillLeavesTheFileOfBeforeAndAFileThatOpens) {
  std::ofstream(outDir_ + "/day.gif") << "the recording before";
  const std::string scriptPath = folder_.path() + "/day.keys";
  std::ofstream(scriptPath) << "{record day}" + kPeriodicStart + "{idle 86400000}{Esc}9";
  ChildProcess child;
  ASSERT_TRUE(StartChild(child, {BinPath("vdome-headless"), scriptPath, outDir_}, {}, "", "",
                         folder_.path()));
  // Waits for a temporary file of a few frames, however slowly they come.
  constexpr uintmax_t kSomeFrames = 100000;
  constexpr auto kBound = std::chrono::seconds(120);
  fs::path temporary;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < kBound) {
    for (const auto& entry : fs::directory_iterator(outDir_)) {
      if (entry.path().filename().string().rfind(".day.gif.", 0) == 0 &&
          fs::file_size(entry.path()) > kSomeFrames) {
        temporary = entry.path();
      }
    }
    if (!temporary.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(temporary.empty()) << "no recording grew within " << kBound.count() << " s";
  ASSERT_EQ(kill(child.pid, SIGKILL), 0);
  EXPECT_EQ(WaitChild(child, 60000), 128 + SIGKILL);
  EXPECT_EQ(ReadBytes(outDir_ + "/day.gif"), "the recording before");
  GifFrames frames;
  std::string error;
  ASSERT_TRUE(ReadGif(temporary.string(), frames, &error)) << error;
  EXPECT_GE(frames.pictures.size(), 2u);
}

}  // namespace

namespace {

// The time-lapse, without the window, against vdome-headless's recording
// of the same periodic mode.
class TimeLapse : public HeadlessRecording {
 protected:
  int RunTimeLapse(const std::string& arguments, std::string* errors) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + BinPath("vdome") + " --no-window " +
                          arguments + " 2>&1",
                      "", errors);
  }
};

// The periodic mode an hour a picture from 20.45 on 28 February 1989.
const std::string kHourly = "x21{Enter}111989{Enter}2{Enter}28{Enter}20.45{Enter}";

// 24 steps of an hour: 24 frames of half a second, the periodic mode's 24
// pictures in order (past midnight and into March).
TEST_F(TimeLapse, FramesAreThePeriodicModesPictures) {
  const std::string path = outDir_ + "/day.gif";
  std::string errors;
  ASSERT_EQ(RunTimeLapse("--time-lapse " + path + " --steps 24 --keys '" + kHourly + "'", &errors),
            0)
      << errors;
  GifFrames lapse;
  std::string error;
  ASSERT_TRUE(ReadGif(path, lapse, &error)) << error;
  ASSERT_EQ(lapse.pictures.size(), 24u);
  for (int delay : lapse.delaysCs) EXPECT_EQ(delay, 50);

  // The runner's periodic mode, each picture snapped at the key test
  // right after it is shown: {idle 1} lets that test pass without a key,
  // and the next picture's tone takes the millisecond.
  std::string keys = kHourly;
  for (int i = 1; i <= 24; ++i) keys += "{snap p" + std::to_string(i) + "}{idle 1}";
  ASSERT_EQ(Run(keys + "{Esc}9", outDir_), 0);
  for (int i = 0; i < 24; ++i) {
    RgbImage picture;
    ASSERT_TRUE(ReadPng(outDir_ + "/p" + std::to_string(i + 1) + ".png", picture));
    EXPECT_EQ(SamplePicture(lapse.pictures[i], picture.width, picture.height).rgb, picture.rgb)
        << "picture " << i + 1;
  }
}

// Keys that leave the periodic mode unstarted: the program stops with the
// key script's code and says so, and no file is made.
TEST_F(TimeLapse, KeysThatDoNotStartThePeriodicModeMakeNoFile) {
  const std::string path = outDir_ + "/none.gif";
  std::string errors;
  EXPECT_EQ(RunTimeLapse("--time-lapse " + path + " --keys '" + kFirstSky + "'", &errors), 65);
  EXPECT_NE(errors.find("the keys did not start the periodic mode"), std::string::npos) << errors;
  EXPECT_TRUE(fs::is_empty(outDir_));
}

}  // namespace
