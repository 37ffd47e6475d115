// Screenshots at 4:3 with square pixels: every page pixel becomes a solid
// block of whole picture pixels, in the page's order, so that the picture
// sampled at the centre of each page pixel's cell is the page itself (the
// screenshot files are the hosts', tests/hosts/screenshot_test.cpp).
#include "device/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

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

}  // namespace
