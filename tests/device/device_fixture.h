// A started headless device for the device tests, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "device/device.h"
#include "device/graph.h"

// A fresh folder of its own under the test temporary directory, named
// after `name`.
std::string MakeTempDir(const std::string& name);

class DeviceTest : public ::testing::Test {
 protected:
  // The headless device started in EGA mode (640 × 350, 16 colours).
  void SetUp() override { Start(kDriverEga, 1); }
  void TearDown() override;
  void Start(int driver, int mode, const std::string& script = "");

  // The pixel value at absolute (x, y) of a page.
  int At(int x, int y, int page = 0) const;
  // Every pixel of a page that is not 0, as (x, y), row by row.
  std::vector<std::pair<int, int>> Lit(int page = 0) const;
  int CountValue(int value, int page = 0) const;

  // Fills the active page with random pixel values 0 … 15.
  void FillWithNoise(std::mt19937& random);
  // Runs `quick` and then `plain` on the same active page as it stands,
  // and expects the same pixels from both; the page is left as `plain`
  // made it. When they differ, both pages are left in outDir as
  // NAME-quick.png and NAME-plain.png and the first difference is named.
  void ExpectSamePixels(const std::string& name, const std::function<void()>& quick,
                        const std::function<void()>& plain);

  DevicePtr device;
  std::string outDir;
};

// The bounding box of lit pixels (empty when there are none).
struct Box {
  int left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
  bool empty() const { return left > right; }
};
Box BoxOf(const std::vector<std::pair<int, int>>& points);
