// The screenshot files: the visible page scaled to 4:3 (device/picture.h),
// written as PNG; a new screenshot never overwrites a file or writes
// through a link.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/picture.h"
#include "device_fixture.h"
#include "hosts/png_writer.h"
#include "support/rgb_image.h"

namespace {

// The screenshot of a started device in each page size: a pattern whose
// every row differs from the rows beside it, on a coloured background.
using ScreenshotTest = DeviceTest;

TEST_F(ScreenshotTest, TheFileIsTheVisiblePageAt4To3) {
  struct Mode {
    int driver, mode, height;
  };
  for (const Mode& mode : {Mode{kDriverEga, 1, 350}, Mode{kDriverCga, 4, 200}}) {
    SCOPED_TRACE(mode.height);
    Start(mode.driver, mode.mode);
    ASSERT_EQ(PageHeight(*device), mode.height);
    SetBkColor(*device, 1);
    for (int y = 0; y < mode.height; ++y) {
      for (int x = (y * 7) % 5; x < 640; x += 5) PutPixel(*device, x, y, GetMaxColor(*device));
    }
    const std::string pagePath = outDir + "/page.png", shotPath = outDir + "/shot.png";
    ASSERT_TRUE(WriteVisiblePng(*device, pagePath));
    ASSERT_TRUE(WriteScreenshotPng(*device, shotPath));
    RgbImage page, shot;
    ASSERT_TRUE(ReadPng(pagePath, page));
    ASSERT_TRUE(ReadPng(shotPath, shot));
    ASSERT_EQ(shot.width, kPictureWidth);
    ASSERT_EQ(shot.height, kPictureHeight);
    EXPECT_NE(page.Colour(0, 0), page.Colour(1, 0)) << "the pattern is not on the page";
    EXPECT_EQ(SamplePicture(shot, 640, mode.height).rgb, page.rgb);
  }
}

TEST_F(ScreenshotTest, AnUnwritablePathIsReported) {
  EXPECT_FALSE(WriteScreenshotPng(*device, outDir + "/no-such-folder/shot.png"));
  EXPECT_EQ(WriteNewScreenshotPng(*device, outDir + "/no-such-folder/shot"), "");
}

// A new screenshot takes the first name that nothing holds: a file, a
// link to one, or a link to no file yet (which another user could have
// left there to have the picture written where it points) is passed by
// and left as it was.
TEST_F(ScreenshotTest, ANewScreenshotPassesEveryNameThatIsTaken) {
  namespace fs = std::filesystem;
  const fs::path folder = outDir + "/shots", elsewhere = outDir + "/elsewhere";
  const std::string stem = (folder / "vdome-20261224-081500").string();
  struct Case {
    std::string what;
    std::vector<std::string> taken;  // "file" or "link" (to no file) for -1, -2, ...
    std::string expected;            // the suffix of the name written
  };
  const std::vector<Case> cases = {
      {"a free name", {}, ".png"},
      {"a link to no file under the name", {"link"}, "-2.png"},
      {"a file, then a link to no file", {"file", "link"}, "-3.png"},
      {"a link to a file", {"link to file"}, "-2.png"},
  };
  Start(kDriverEga, 1);
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
    fs::create_directories(folder);
    fs::create_directories(elsewhere);
    for (size_t k = 0; k < c.taken.size(); ++k) {
      const std::string name = stem + (k == 0 ? "" : "-" + std::to_string(k + 1)) + ".png";
      const fs::path target = elsewhere / ("target" + std::to_string(k));
      if (c.taken[k] == "file") std::ofstream(name) << "kept";
      if (c.taken[k] == "link to file") std::ofstream(target) << "kept";
      if (c.taken[k] != "file") fs::create_symlink(target, name);
    }
    EXPECT_EQ(WriteNewScreenshotPng(*device, stem), stem + c.expected) << c.what;
    RgbImage shot;
    ASSERT_TRUE(ReadPng(stem + c.expected, shot)) << c.what;
    EXPECT_EQ(shot.width, kPictureWidth) << c.what;
    EXPECT_FALSE(fs::is_symlink(stem + c.expected)) << c.what;
    for (const auto& entry : fs::directory_iterator(elsewhere)) {
      std::ifstream in(entry.path());
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, "kept") << c.what << ": " << entry.path();
    }
    if (c.taken.size() == 1 && c.taken[0] == "link") {
      EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what << ": written through the link";
    }
  }
}

}  // namespace
