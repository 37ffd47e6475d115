// Screenshots at 4:3 with square pixels: every page pixel becomes a solid
// block of whole picture pixels, in the page's order, so that the picture
// sampled at the centre of each page pixel's cell is the page itself; and
// the screenshot file is the visible page so scaled.
#include "device/picture.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "support/rgb_image.h"

namespace {

struct PageSize {
  const char* name;
  int width, height;
};
const PageSize kPageSizes[] = {{"640 x 350", 640, 350}, {"640 x 200", 640, 200}};

// Where one page pixel's colour lies in the picture.
struct Block {
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  long pixels = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

// Every page pixel's colour is found as one solid rectangle of the block
// size (as wide as the columns divide evenly, as tall as the rows divide
// rounded down or up), each beginning where its left and upper
// neighbours end, so that the blocks tile the whole picture in the page's
// order.
::testing::AssertionResult BlocksTileThePicture(const std::vector<unsigned>& picture, int width,
                                                int height) {
  std::vector<Block> blocks(static_cast<size_t>(width) * height);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const unsigned colour = picture[static_cast<size_t>(y) * kPictureWidth + x];
      if (colour >= blocks.size()) {
        return ::testing::AssertionFailure() << "no page colour at " << x << "," << y;
      }
      Block& block = blocks[colour];
      block.left = std::min(block.left, x);
      block.right = std::max(block.right, x);
      block.top = std::min(block.top, y);
      block.bottom = std::max(block.bottom, y);
      ++block.pixels;
    }
  }
  const int blockWidth = kPictureWidth / width;
  const int shortest = kPictureHeight / height, tallest = (kPictureHeight + height - 1) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Block& block = blocks[static_cast<size_t>(y) * width + x];
      auto failure = [&]() {
        return ::testing::AssertionFailure()
               << "page pixel " << x << "," << y << " shows as columns " << block.left << "-"
               << block.right << ", rows " << block.top << "-" << block.bottom << " ("
               << block.pixels << " pixels): ";
      };
      if (block.pixels == 0) return failure() << "missing";
      if (block.pixels != static_cast<long>(block.Width()) * block.Height()) {
        return failure() << "not a solid rectangle";
      }
      if (block.Width() != blockWidth) return failure() << "not " << blockWidth << " wide";
      if (block.Height() < shortest || block.Height() > tallest) {
        return failure() << "not " << shortest << " or " << tallest << " tall";
      }
      const int left = x == 0 ? 0 : blocks[static_cast<size_t>(y) * width + x - 1].right + 1;
      const int top = y == 0 ? 0 : blocks[static_cast<size_t>(y - 1) * width + x].bottom + 1;
      if (block.left != left || block.top != top) {
        return failure() << "not at " << left << "," << top;
      }
    }
  }
  const Block& last = blocks.back();
  if (last.right != kPictureWidth - 1 || last.bottom != kPictureHeight - 1) {
    return ::testing::AssertionFailure() << "the blocks end before the picture does";
  }
  return ::testing::AssertionSuccess();
}

TEST(ScalePicture, EveryPagePixelIsAWholeBlockAndTheBlockCentresAreThePage) {
  for (const PageSize& size : kPageSizes) {
    SCOPED_TRACE(size.name);
    // A colour of its own for every page pixel: its index.
    std::vector<unsigned> page(static_cast<size_t>(size.width) * size.height);
    std::iota(page.begin(), page.end(), 0u);
    const std::vector<unsigned> picture =
        ScalePicture(page, size.width, size.height, kPictureWidth, kPictureHeight);
    ASSERT_EQ(picture.size(), static_cast<size_t>(kPictureWidth) * kPictureHeight);
    EXPECT_TRUE(BlocksTileThePicture(picture, size.width, size.height));
    // The centre of each page pixel's cell of the exact 4:3 picture lies
    // in that pixel's block.
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
      const int py = static_cast<int>((y + 0.5) * kPictureHeight / size.height);
      for (int x = 0; x < size.width; ++x) {
        const int px = static_cast<int>((x + 0.5) * kPictureWidth / size.width);
        if (picture[static_cast<size_t>(py) * kPictureWidth + px] !=
            page[static_cast<size_t>(y) * size.width + x]) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "page pixels not at their cell's centre";
  }
}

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
