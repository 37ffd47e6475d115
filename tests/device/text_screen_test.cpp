// The text screen of its own (the setup program's window): the page it is
// drawn on, and a line typed into it key by key, echoed and edited at the
// cursor. Every typed line is checked against the page that writing the
// finished answer gives, so an edit leaves no trace a reader could see.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/console.h"
#include "device/device.h"
#include "device/device_internal.h"
#include "device_fixture.h"
#include "hosts/hosts.h"

namespace {

constexpr int kCtrlU = 21;
constexpr unsigned kLightGreyRgb = 0xAAAAAA;

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { outDir_ = MakeTempDir("text_screen"); }
  void TearDown() override { std::filesystem::remove_all(outDir_); }

  DevicePtr StartedTextScreen() {
    DevicePtr device = CreateHeadlessDevice("", outDir_);
    std::string reason;
    EXPECT_TRUE(StartTextScreen(*device, reason)) << reason;
    return device;
  }

  static std::vector<unsigned char> Page(const Device& device) {
    const unsigned char* pixels = PagePixels(device, 0);
    return {pixels, pixels + PageWidth(device) * PageHeight(device)};
  }

  std::string outDir_;
};

// Key codes as the window gives them, then the end of input.
struct Keys {
  std::vector<int> codes;
  size_t next = 0;
  int operator()() { return next < codes.size() ? codes[next++] : kInputEnded; }
};

std::vector<int> Typed(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(TextScreenTest, IsThePcsTextModeLightGreyOnBlackAtFourToThree) {
  DevicePtr device = StartedTextScreen();
  EXPECT_EQ(PageWidth(*device), 640);
  EXPECT_EQ(PageHeight(*device), 200);
  WriteLine(*device, "INITIALIZATION COMPLETE");
  const std::vector<unsigned char> page = Page(*device);
  int lit = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    if (page[i] == 0) continue;
    ++lit;
    EXPECT_EQ(DisplayedColour(*device, page[i]), kLightGreyRgb) << "pixel " << i;
    EXPECT_LT(i / 640, 8u) << "the first row of 8 × 8 cells";
    EXPECT_LT(i % 640, 23u * 8) << "23 characters of 8 pixels";
  }
  EXPECT_GT(lit, 23 * 8);
  EXPECT_EQ(DisplayedColour(*device, 0), 0x000000u);
}

TEST_F(TextScreenTest, ATypedLineIsEchoedAndEditedAsATerminalDoes) {
  const std::string prompt = "NAME OF DEFAULT OBSERVING LOCATION: ";
  const std::string nearRowEnd(78, '.');  // the answer's third key wraps
  const std::string longLine(300, 'x');
  struct Case {
    const char* what;
    std::string prompt;
    std::vector<int> keys;
    std::string line;  // the line read; it is also what the page shows
  };
  const std::vector<Case> cases = {
      {"plain", prompt, Typed("Oslo\r"), "Oslo"},
      {"backspace", prompt, Typed("Osle\bo\r"), "Oslo"},
      {"backspace on an empty line keeps the prompt", prompt, Typed("\b\b-1\r"), "-1"},
      {"Ctrl+U takes back the whole line", prompt,
       Typed("Bergen") + std::vector<int>{kCtrlU} + Typed("Oslo\r"), "Oslo"},
      {"backspace over a row's start", nearRowEnd, Typed("abcd\b\b\b\r"), "a"},
      {"cursor keys, Tab and Escape are no characters", prompt,
       Typed("59") + std::vector<int>{0, kScanLeft, kKeyTab, kKeyEscape} + Typed(".91\r"), "59.91"},
      {"at most the terminal's line length", "", Typed(longLine + "\r"),
       longLine.substr(0, kTerminalLineLength)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DevicePtr typed = StartedTextScreen();
    WriteText(*typed, c.prompt);
    Keys keys{c.keys};
    std::string line;
    ASSERT_TRUE(EditLineOnPage(*typed, line, std::ref(keys)));
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(keys.next, keys.codes.size()) << "the line ends at Enter";

    DevicePtr written = StartedTextScreen();
    WriteText(*written, c.prompt + c.line + "\n");
    EXPECT_EQ(Page(*typed), Page(*written));
    EXPECT_EQ(typed->textColumn, written->textColumn);
    EXPECT_EQ(typed->textRow, written->textRow);
  }
}

TEST_F(TextScreenTest, TheEndOfInputEndsTheLineUnread) {
  for (const std::vector<int>& codes :
       {std::vector<int>{}, Typed("Osl"), Typed("Os") + std::vector<int>{0}}) {
    DevicePtr device = StartedTextScreen();
    Keys keys{codes};
    std::string line = "before";
    EXPECT_FALSE(EditLineOnPage(*device, line, std::ref(keys)));
  }
}

TEST_F(TextScreenTest, AKeySeenByTheKeyTestComesFirst) {
  DevicePtr device = CreateHeadlessDevice("N", outDir_);
  std::string reason;
  ASSERT_TRUE(StartTextScreen(*device, reason));
  ASSERT_TRUE(KeyPressed(*device));
  Keys keys{Typed("o\r")};
  std::string line;
  ASSERT_TRUE(EditLineOnPage(*device, line, std::ref(keys)));
  EXPECT_EQ(line, "No");
}

}  // namespace
