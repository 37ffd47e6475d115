/*
 * Gives the device tests a headless device with a temporary folder of its own, helpers that read
 * its pages, and a comparison of two drawing routines on the same starting picture. Start replaces
 * both folder and device, so a test may call it again for another mode. The page helpers work on
 * the current device and need one that Start has created.
 */
#include "device_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "device/device_internal.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"
#include "support/pixel_count.h"

std::string MakeTempDir(const std::string& name) {
  // Unique, so that test runs of several builds at once never share one.
  std::string pattern =
      (std::filesystem::path(::testing::TempDir()) / ("vd_" + name + "_XXXXXX")).string();
  // mkdtemp replaces the six X in the string's own buffer, so `pattern` holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  return pattern;
}

void DeviceTest::Start(int driver, int mode, const std::string& script) {
  // A second start in one test begins again in an empty folder of its own.
  if (!outDir.empty()) std::filesystem::remove_all(outDir);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  outDir = MakeTempDir(std::string(info->test_suite_name()) + "_" + info->name());
  device = CreateHeadlessDevice(script, outDir);
  InitGraph(*device, driver, mode, "");
  // A failed ASSERT leaves only Start, not the test that called it; from SetUp it also keeps the
  // test body from running.
  ASSERT_EQ(GraphResult(*device), kGrOk);
}

void DeviceTest::TearDown() {
  device.reset();
  // A failed test leaves its pictures and events for looking at.
  if (!HasFailure()) {
    // With an error_code, remove_all reports a failed removal there and does not throw a
    // filesystem error out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(outDir, ignored);
  }
}

int DeviceTest::At(int x, int y, int page) const {
  return PagePixels(*device, page)[static_cast<size_t>(y) * PageWidth(*device) + x];
}

std::vector<std::pair<int, int>> DeviceTest::Lit(int page) const {
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < PageHeight(*device); ++y)
    for (int x = 0; x < PageWidth(*device); ++x)
      if (At(x, y, page) != 0) lit.emplace_back(x, y);
  return lit;
}

void DeviceTest::FillWithNoise(std::mt19937& random) {
  std::uniform_int_distribution<int> value(0, 15);
  for (uint8_t& pixel : device->pages[device->activePage])
    pixel = static_cast<uint8_t>(value(random));
}

void DeviceTest::ExpectSamePixels(const std::string& name, const std::function<void()>& quick,
                                  const std::function<void()>& plain) {
  std::vector<uint8_t>& page = device->pages[device->activePage];
  const std::vector<uint8_t> before = page;
  quick();
  const std::vector<uint8_t> quickPage = page;
  page = before;
  plain();
  if (quickPage == page) return;
  const auto differs = std::mismatch(quickPage.begin(), quickPage.end(), page.begin());
  const size_t at = static_cast<size_t>(differs.first - quickPage.begin());
  const std::vector<uint8_t> plainPage = page;
  // WritePagePng draws from the device, so each result is put into the live page before its
  // picture is written. The plain one goes last and stays.
  page = quickPage;
  WritePagePng(*device, device->activePage, outDir + "/" + name + "-quick.png");
  page = plainPage;
  WritePagePng(*device, device->activePage, outDir + "/" + name + "-plain.png");
  // The index runs row by row: 1283 on a page 640 wide is (3, 2).
  ADD_FAILURE() << name << ": first difference at (" << at % device->width << ", "
                << at / device->width << "): " << int{*differs.first} << " against "
                << int{*differs.second} << "; both pages are in " << outDir;
}

int DeviceTest::CountValue(int value, int page) const {
  return CountPagePixels(*device, page, value);
}

Box BoxOf(const std::vector<std::pair<int, int>>& points) {
  // The box starts inside out, so the first point sets all four sides and an empty list stays
  // empty().
  Box b;
  for (auto [x, y] : points) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}
