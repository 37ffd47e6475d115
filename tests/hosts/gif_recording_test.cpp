// The recordings (hosts/gif_writer.h), read back with giflib's reader: the
// frames are the pages shown, at 4:3 with every page pixel a whole block,
// each for the time it stood; the file takes the place of its name only
// at the end, and what is on disk meanwhile is a whole GIF; the size limit
// ends a recording with the frames it has.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/picture.h"
#include "device_fixture.h"
#include "hosts/gif_writer.h"
#include "hosts/png_writer.h"
#include "support/gif_frames.h"
#include "support/rgb_image.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageWidth = 640, kPageHeight = 350;

// A page of one of a few patterns: `kind` sets the colour of a stripe
// whose place and colour differ from kind to kind.
std::vector<unsigned> Pattern(int kind) {
  std::vector<unsigned> colours(static_cast<size_t>(kPageWidth) * kPageHeight, StandardColour(1));
  for (int y = 10 * kind; y < 10 * kind + 30; ++y) {
    for (int x = 0; x < kPageWidth; x += 1 + kind) {
      colours[static_cast<size_t>(y) * kPageWidth + x] = StandardColour(2 + kind);
    }
  }
  return colours;
}

RgbImage AsImage(const std::vector<unsigned>& colours) {
  RgbImage image;
  image.width = kPageWidth;
  image.height = kPageHeight;
  for (unsigned c : colours) {
    image.rgb.push_back(static_cast<uint8_t>(c >> 16));
    image.rgb.push_back(static_cast<uint8_t>(c >> 8));
    image.rgb.push_back(static_cast<uint8_t>(c));
  }
  return image;
}

using GifRecordingTest = DeviceTest;

// Pages given at times (ms): what frames they make and how long each stands.
TEST_F(GifRecordingTest, FramesAreThePagesShownEachForTheTimeItStood) {
  struct Shown {
    int kind;
    long long ms;
  };
  struct Case {
    std::string what;
    std::vector<Shown> shown;
    long long endMs;
    std::vector<int> kinds;     // the frames' pages
    std::vector<int> delaysCs;  // and their delays
  };
  const std::vector<Case> cases = {
      {"each change a frame", {{0, 0}, {1, 500}, {2, 1200}}, 2000, {0, 1, 2}, {50, 70, 80}},
      {"a page shown again unchanged only lengthens its frame",
       {{0, 0}, {0, 300}, {1, 500}, {1, 900}},
       1000,
       {0, 1},
       {50, 50}},
      {"a page that stood under 20 ms is left out, the next takes its time",
       {{0, 0}, {1, 400}, {2, 410}},
       1000,
       {0, 2},
       {40, 60}},
      {"delays rounded to hundredths still add up to the length",
       {{0, 3}, {1, 336}, {2, 669}},
       1003,
       {0, 1, 2},
       {33, 34, 33}},
      {"a page longer than the longest delay goes on in frames of one pixel",
       {{0, 0}, {1, 1000}},
       1000 + 700000,
       {0, 1, 1},
       {100, 65535, 4465}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = outDir + "/frames.gif";
    std::string reason;
    auto recording = GifRecording::Start(path, kPictureWidth, kPictureHeight, reason);
    ASSERT_NE(recording, nullptr) << reason;
    for (const Shown& s : c.shown)
      recording->AddFrame(Pattern(s.kind), kPageWidth, kPageHeight, s.ms);
    ASSERT_TRUE(recording->Finish(c.endMs)) << recording->Line();
    GifFrames frames;
    std::string error;
    ASSERT_TRUE(ReadGif(path, frames, &error)) << error;
    EXPECT_EQ(frames.width, kPictureWidth);
    EXPECT_EQ(frames.height, kPictureHeight);
    EXPECT_TRUE(frames.loops);
    EXPECT_EQ(frames.delaysCs, c.delaysCs);
    ASSERT_EQ(frames.pictures.size(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(SamplePicture(frames.pictures[i], kPageWidth, kPageHeight).rgb,
                AsImage(Pattern(c.kinds[i])).rgb)
          << "frame " << i;
    }
  }
}

// The device's visible page, palette and background applied, at both
// sizes and in both page heights: every page pixel a whole block.
TEST_F(GifRecordingTest, AFrameIsTheVisiblePageAtEachSize) {
  struct Mode {
    int driver, mode, height;
  };
  for (const Mode& mode : {Mode{kDriverEga, 1, 350}, Mode{kDriverCga, 4, 200}}) {
    for (const auto& [width, height] : {std::pair{kPictureWidth, kPictureHeight},
                                        std::pair{kSmallRecordingWidth, kSmallRecordingHeight}}) {
      SCOPED_TRACE(std::to_string(mode.height) + " rows at " + std::to_string(width));
      Start(mode.driver, mode.mode);
      SetBkColor(*device, 1);
      for (int y = 0; y < mode.height; ++y) {
        for (int x = (y * 7) % 5; x < 640; x += 5) PutPixel(*device, x, y, GetMaxColor(*device));
      }
      const std::string path = outDir + "/page.gif", pagePath = outDir + "/page.png";
      std::string reason;
      auto recording = GifRecording::Start(path, width, height, reason);
      ASSERT_NE(recording, nullptr) << reason;
      recording->AddFrame(*device, 0);
      ASSERT_TRUE(recording->Finish(1000)) << recording->Line();
      ASSERT_TRUE(WriteVisiblePng(*device, pagePath));
      GifFrames frames;
      RgbImage page;
      ASSERT_TRUE(ReadGif(path, frames));
      ASSERT_TRUE(ReadPng(pagePath, page));
      ASSERT_EQ(frames.pictures.size(), 1u);
      EXPECT_EQ(frames.width, width);
      EXPECT_EQ(SamplePicture(frames.pictures[0], 640, mode.height).rgb, page.rgb);
    }
  }
}

// Until the end the name keeps what it held, and the temporary file beside
// it is a whole GIF of the frames so far; at the end the recording takes
// the name and the temporary file is gone.
TEST_F(GifRecordingTest, TheFileTakesItsNameOnlyAtTheEnd) {
  const fs::path folder = outDir + "/shots";
  fs::create_directories(folder);
  const std::string path = (folder / "evening.gif").string();
  std::ofstream(path) << "the recording before";
  std::string reason;
  auto recording = GifRecording::Start(path, kPictureWidth, kPictureHeight, reason);
  ASSERT_NE(recording, nullptr) << reason;
  for (int kind = 0; kind < 4; ++kind) {
    recording->AddFrame(Pattern(kind), kPageWidth, kPageHeight, 500 * kind);
  }
  std::ifstream before(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "the recording before");
  std::vector<fs::path> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() != path) others.push_back(entry.path());
  }
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].filename().string().rfind(".evening.gif.", 0), 0u) << others[0];
  GifFrames sofar;
  std::string error;
  ASSERT_TRUE(ReadGif(others[0].string(), sofar, &error))
      << "the file on disk meanwhile: " << error;
  EXPECT_EQ(sofar.pictures.size(), 3u);  // the fourth stands until the next or the end

  ASSERT_TRUE(recording->Finish(2500));
  GifFrames frames;
  ASSERT_TRUE(ReadGif(path, frames));
  EXPECT_EQ(frames.pictures.size(), 4u);
  EXPECT_EQ(frames.TotalCs(), 250);
  EXPECT_FALSE(fs::exists(others[0]));
}

// The limit: the frame that would pass it is not written, the recording
// stops, says so, and its file holds the frames before.
TEST_F(GifRecordingTest, TheSizeLimitEndsTheRecordingWithTheFramesItHas) {
  const std::string path = outDir + "/limited.gif";
  constexpr long long kSmallLimit = 4000;
  std::string reason;
  auto recording = GifRecording::Start(path, kPictureWidth, kPictureHeight, reason, kSmallLimit);
  ASSERT_NE(recording, nullptr) << reason;
  int given = 0;
  for (; given < 100 && recording->Recording(); ++given) {
    recording->AddFrame(Pattern(given % 8), kPageWidth, kPageHeight, 100 * given);
  }
  ASSERT_FALSE(recording->Recording()) << "a hundred frames within " << kSmallLimit << " bytes";
  EXPECT_FALSE(recording->Failed());
  EXPECT_NE(recording->Line().find("limit of 4000 bytes"), std::string::npos) << recording->Line();
  EXPECT_TRUE(recording->Finish(100 * given));
  GifFrames frames;
  ASSERT_TRUE(ReadGif(path, frames));
  EXPECT_LE(fs::file_size(path), static_cast<uintmax_t>(kSmallLimit));
  EXPECT_GE(frames.pictures.size(), 1u);
  EXPECT_LT(frames.pictures.size(), static_cast<size_t>(given));
  for (size_t i = 0; i < frames.pictures.size(); ++i) {
    EXPECT_EQ(SamplePicture(frames.pictures[i], kPageWidth, kPageHeight).rgb,
              AsImage(Pattern(static_cast<int>(i) % 8)).rgb)
        << "frame " << i;
  }
}

TEST_F(GifRecordingTest, ARecordingThatCannotBeMadeLeavesNoFile) {
  std::string reason;
  EXPECT_EQ(
      GifRecording::Start(outDir + "/no-such-folder/a.gif", kPictureWidth, kPictureHeight, reason),
      nullptr);
  EXPECT_NE(reason.find("no-such-folder/a.gif"), std::string::npos) << reason;
  // Nothing was shown: no file, and the reason.
  const std::string path = outDir + "/empty.gif";
  auto recording = GifRecording::Start(path, kPictureWidth, kPictureHeight, reason);
  ASSERT_NE(recording, nullptr);
  EXPECT_FALSE(recording->Finish(1000));
  EXPECT_NE(recording->Line().find("no picture"), std::string::npos) << recording->Line();
  EXPECT_TRUE(fs::is_empty(outDir));
}

}  // namespace
