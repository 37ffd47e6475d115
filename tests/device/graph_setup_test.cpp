// Modes, pages, colours, images and the failures of a device that has not
// started.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "common/program_stop.h"
#include "device/device_internal.h"
#include "device_fixture.h"
#include "hosts/hosts.h"

using GraphSetupTest = DeviceTest;

TEST_F(GraphSetupTest, ModesHaveTheirSizesColoursAndPixelShape) {
  struct Case {
    int driver, mode, maxX, maxY, maxColour, xasp;
  };
  const Case cases[] = {{kDriverEga, 1, 639, 349, 15, 7292},
                        {kDriverVga, 1, 639, 349, 15, 7292},
                        {kDriverCga, 4, 639, 199, 1, 4167}};
  // Each Start makes a new device, so the drawing colour read at the end is the mode's initial
  // one, its highest colour.
  for (const Case& c : cases) {
    Start(c.driver, c.mode);
    EXPECT_EQ(GetMaxX(*device), c.maxX);
    EXPECT_EQ(GetMaxY(*device), c.maxY);
    EXPECT_EQ(GetMaxColor(*device), c.maxColour);
    int xasp = 0, yasp = 0;
    GetAspectRatio(*device, xasp, yasp);
    EXPECT_EQ(xasp, c.xasp);
    EXPECT_EQ(yasp, 10000);
    EXPECT_EQ(GetColor(*device), c.maxColour);
  }
}

TEST_F(GraphSetupTest, ModesThatDoNotExistAreRefused) {
  const std::pair<int, int> refused[] = {{kDriverEga, 0}, {kDriverCga, 1}, {2, 1}, {0, 0}, {9, 2}};
  for (auto [driver, mode] : refused) {
    // A new device for each pair, so neither an error code nor a started state carries over from
    // the pair before.
    DevicePtr other = CreateHeadlessDevice("", outDir);
    InitGraph(*other, driver, mode, "");
    EXPECT_EQ(GraphResult(*other), kGrInvalidMode) << driver << "," << mode;
    EXPECT_EQ(GraphResult(*other), kGrOk);  // reading resets it
    EXPECT_FALSE(GraphStarted(*other));
  }
}

TEST_F(GraphSetupTest, DrawingWithoutAStartedDeviceStopsWithTheBgiError) {
  DevicePtr idle = CreateHeadlessDevice("", outDir);
  // Passes only when the call throws ProgramStop with the BGI exit code and prints exactly this
  // message. GoogleTest allows one stderr capture at a time, so the capture is ended after the
  // catch on both the throwing and the returning path.
  auto expectStop = [](auto call) {
    testing::internal::CaptureStderr();
    try {
      call();
      ADD_FAILURE() << "no stop";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitBgiError);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "BGI Error: Graphics not initialized (use InitGraph)\n");
  };
  expectStop([&] { PutPixel(*idle, 1, 1, 15); });
  expectStop([&] { Line(*idle, 0, 0, 5, 5); });
  expectStop([&] { OutTextXY(*idle, 0, 0, "x"); });
  expectStop([&] { GetMaxX(*idle); });
  // A device that was started and then closed must refuse in the same way as one that never
  // started.
  CloseGraph(*device);
  expectStop([&] { ClearViewPort(*device); });
}

// A host whose screen cannot be opened, as a window host without display.
class NoScreenHost : public Host {
 public:
  // The one override that matters here: false makes InitGraph fail, and the reason is what it
  // prints to stderr. The others do nothing or return a fixed value.
  bool OpenScreen(Device&, std::string& reason) override {
    reason = "No available video device";
    return false;
  }
  void CloseScreen(Device&) override {}
  void Present(Device&) override {}
  int NextKey(Device&, bool) override { return -1; }
  void Sound(Device&, int) override {}
  void NoSound(Device&) override {}
  void Delay(Device&, int) override {}
  long long NowMs(const Device&) const override { return 0; }
  void TextClear(Device&) override {}
  void TextGoto(Device&, int, int) override {}
  void TextWrite(Device&, const std::string&) override {}
  bool TextReadLine(Device&, std::string&) override { return false; }
};

TEST_F(GraphSetupTest, AScreenThatCannotOpenLeavesTheDeviceNotStarted) {
  // Built by hand, so that the host can be chosen; it has to be in place before InitGraph asks it
  // for a screen.
  DevicePtr failing(new Device);
  failing->host = std::make_unique<NoScreenHost>();
  testing::internal::CaptureStderr();
  InitGraph(*failing, kDriverVga, 1, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "No available video device\n");
  EXPECT_EQ(GraphResult(*failing), kGrNotDetected);
  EXPECT_FALSE(GraphStarted(*failing));
  // Captured a second time only to keep the stop's message out of the test output; the text is
  // dropped.
  testing::internal::CaptureStderr();
  EXPECT_THROW(Circle(*failing, 10, 10, 5), ProgramStop);
  testing::internal::GetCapturedStderr();
}

TEST_F(GraphSetupTest, PagesAreDrawnAndShownSeparately) {
  SetActivePage(*device, 1);
  PutPixel(*device, 3, 3, 10);
  EXPECT_EQ(At(3, 3, 0), 0);
  EXPECT_EQ(At(3, 3, 1), 10);
  // GetPixel reads the active page, whereas At is told its page.
  EXPECT_EQ(GetPixel(*device, 3, 3), 10);
  device->visualDirty = false;
  SetVisualPage(*device, 1);
  EXPECT_EQ(DisplayedColour(*device, At(3, 3, 1)), 0x55FF55u);
  // Drawing on the hidden page leaves the shown one clean.
  SetActivePage(*device, 0);
  device->visualDirty = false;
  PutPixel(*device, 4, 4, 10);
  EXPECT_FALSE(device->visualDirty);
  // Page 1 is now both active and shown, so the same pixel that left the flag alone on page 0 must
  // set it.
  SetActivePage(*device, 1);
  PutPixel(*device, 4, 4, 10);
  EXPECT_TRUE(device->visualDirty);
}

TEST_F(GraphSetupTest, TheTwoColourModeHasOnePageAndDrawsEveryColourAsWhite) {
  Start(kDriverCga, 4);
  SetActivePage(*device, 1);  // acts on page 0
  SetVisualPage(*device, 1);
  SetColor(*device, 14);
  EXPECT_EQ(GetColor(*device), 1);
  Line(*device, 0, 0, 9, 0);
  PutPixel(*device, 0, 5, 4);
  SetFillStyle(*device, kSolidFill, 12);
  Rectangle(*device, 20, 20, 30, 30);
  FloodFill(*device, 25, 25, 9);  // border 9 is white here too
  EXPECT_EQ(At(0, 0), 1);
  EXPECT_EQ(At(0, 5), 1);
  EXPECT_EQ(At(25, 25), 1);
  // Ten pixels of the line, the single pixel, and the square from 20 to 30 with outline and
  // inside, 11 × 11, since both were drawn as 1.
  EXPECT_EQ(CountValue(1), 10 + 1 + 11 * 11);
  EXPECT_EQ(DisplayedColour(*device, 1), 0xFFFFFFu);
  // Compares addresses, not contents: both page numbers lead to the same buffer.
  EXPECT_EQ(PagePixels(*device, 1), PagePixels(*device, 0));
}

TEST_F(GraphSetupTest, TheBackgroundColourIsWhatPixelZeroShows) {
  const unsigned palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Has to run before SetBkColor, which changes what value 0 shows.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(DisplayedColour(*device, c), palette[c]) << c;
  PutPixel(*device, 1, 1, 7);
  SetBkColor(*device, 9);
  EXPECT_EQ(GetBkColor(*device), 9);
  EXPECT_EQ(DisplayedColour(*device, 0), 0x5555FFu);
  EXPECT_EQ(DisplayedColour(*device, 7), 0xAAAAAAu);
  EXPECT_EQ(At(0, 0), 0);  // no pixel is rewritten
  EXPECT_EQ(At(1, 1), 7);
}

TEST_F(GraphSetupTest, ImagesRoundTripAtTheCornersAndNeverLeaveThePage) {
  // Fills the 6 × 5 block in the bottom right corner from its last pixel backwards: i = 0 is (639,
  // 349) and i = 29 is (634, 345). The values run from 1 to 15 and are never 0, so a lost pixel
  // can't pass for background.
  for (int i = 0; i < 30; ++i) PutPixel(*device, 639 - i % 6, 349 - i / 6, i % 15 + 1);
  std::vector<unsigned char> corner(ImageSize(*device, 634, 345, 639, 349));
  GetImage(*device, 634, 345, 639, 349, corner.data());
  std::vector<unsigned char> before(PagePixels(*device, 0), PagePixels(*device, 0) + 640 * 350);
  ClearDevice(*device);
  PutImage(*device, 634, 345, corner.data(), kCopyPut);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), PagePixels(*device, 0)));

  // Put at the opposite corner: only the part on the page lands.
  ClearDevice(*device);
  PutImage(*device, -3, -2, corner.data(), kCopyPut);
  // The image's corner lies at (-3, -2), so page pixel (0, 0) shows image pixel (3, 2), which was
  // read from (634 + 3, 345 + 2).
  EXPECT_EQ(At(0, 0), before[(347) * 640 + 637]);
  EXPECT_EQ(At(2, 2), before[(349) * 640 + 639]);

  // A rectangle running off the page reads 0 there and writes nothing there.
  ClearDevice(*device);
  PutPixel(*device, 630, 340, 6);
  PutPixel(*device, 639, 349, 5);
  std::vector<unsigned char> wide(ImageSize(*device, 630, 340, 700, 400));
  // The size follows from the rectangle's extent alone, 71 × 61 in both calls, however much of it
  // hangs off the page.
  ASSERT_EQ(wide.size(), ImageSize(*device, 0, 0, 70, 60));
  GetImage(*device, 630, 340, 700, 400, wide.data());
  // Put here, the image reaches over (630, 340) and (639, 349). Those are its pixels (30, 40) and
  // (39, 49), both read from beyond the page and therefore 0.
  PutImage(*device, 600, 300, wide.data(), kCopyPut);
  PutImage(*device, -1000, -1000, wide.data(), kCopyPut);
  // The page part lands; the off-page part is 0 and overwrites the two
  // pixels it was read from.
  EXPECT_EQ(At(600, 300), 6);
  EXPECT_EQ(At(609, 309), 5);
  EXPECT_EQ(At(630, 340), 0);
  EXPECT_EQ(static_cast<int>(Lit().size()), 2);
}

TEST_F(GraphSetupTest, ImagesAreClippedToTheViewport) {
  // Twenty lines of twenty pixels in the initial colour 15 make a solid square.
  for (int y = 0; y < 20; ++y) Line(*device, 0, y, 19, y);
  std::vector<unsigned char> block(ImageSize(*device, 0, 0, 19, 19));
  GetImage(*device, 0, 0, 19, 19, block.data());
  ClearDevice(*device);
  SetViewPort(*device, 100, 100, 109, 109, kClipOn);
  // Positions count from the viewport's corner, so the square covers 95 to 114 on the page both
  // ways; clipping to 100 to 109 leaves 10 × 10 pixels.
  PutImage(*device, -5, -5, block.data(), kCopyPut);
  EXPECT_EQ(CountValue(15), 100);
  EXPECT_EQ(At(100, 100), 15);
  EXPECT_EQ(At(110, 110), 0);
}

TEST_F(GraphSetupTest, ImagesHoldEveryPixelTheyCoverAndPutBackExactlyThose) {
  // Random rectangles over a page of noise, on it, as wide as the page or
  // reaching off it, read into buffers full of another value: every byte
  // is the pixel there or 0 off the page, and putting the image back on a
  // cleared page sets exactly its pixels on the page.
  std::mt19937 random(20270104);
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  FillWithNoise(random);
  const std::vector<unsigned char> noise(PagePixels(*device, 0),
                                         PagePixels(*device, 0) + 640 * 350);
  constexpr int kCases = 200;
  constexpr unsigned char kStale = 0xEE;  // no pixel holds it
  for (int n = 0; n < kCases; ++n) {
    // Every fourth case spans whole rows, where the image's rows and the page's have the same
    // length.
    const bool wholeWidth = n % 4 == 0;
    const int x1 = wholeWidth ? 0 : number(-50, 650), x2 = wholeWidth ? 639 : number(-50, 700);
    const int y1 = number(-50, 360), y2 = number(-50, 400);
    // Noise holds only 0 to 15, so a byte that GetImage failed to write keeps 0xEE and counts as
    // wrong.
    std::vector<unsigned char> image(ImageSize(*device, x1, y1, x2, y2), kStale);
    GetImage(*device, x1, y1, x2, y2, image.data());
    // The random corners come in either order, while the image starts at the smaller x and y; it
    // must be put back there, not at (x1, y1).
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    int wrong = 0;
    // Pixels follow an 8-byte header, one byte each and without padding between rows: in an image
    // 10 wide, pixel (3, 2) is byte 8 + 23. GetPixel gives the expected value off the page as
    // well.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        wrong += image[8 + static_cast<size_t>(y) * w + x] != GetPixel(*device, left + x, top + y);
    ASSERT_EQ(wrong, 0) << "rectangle " << x1 << "," << y1 << " " << x2 << "," << y2;

    ClearDevice(*device);
    PutImage(*device, left, top, image.data(), kCopyPut);
    // Checks the whole page, not just the rectangle, so stray writes outside it count too.
    // Mismatches are summed and asserted once, as 224000 separate checks in each case would be
    // slow.
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= left && x < left + w && y >= top && y < top + h;
        wrong += At(x, y) != (inside ? noise[static_cast<size_t>(y) * 640 + x] : 0);
      }
    }
    ASSERT_EQ(wrong, 0) << "put back " << x1 << "," << y1 << " " << x2 << "," << y2;
    // ClearDevice wiped the noise; without this the next case would read a mostly empty page and
    // no longer match `noise`.
    device->pages[0] = noise;
  }
}
