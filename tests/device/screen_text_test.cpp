// The screen's words: the texts each page keeps as the screen changes, in
// reading order, and the announcements of what changed.
#include "device/screen_text.h"

#include <functional>
#include <sstream>
#include <vector>

#include "common/program_stop.h"
#include "device/console.h"
#include "device_fixture.h"

using ScreenTextTest = DeviceTest;

namespace {

// Left and top justified 8 × 8 text at (x, y) of the current viewport.
void Write(Device& device, int x, int y, const std::string& text) {
  SetTextJustify(device, kLeftText, kTopText);
  OutTextXY(device, x, y, text);
}

}  // namespace

TEST_F(ScreenTextTest, TheVisiblePageReadsAsTheScreenChanges) {
  struct Case {
    const char* name;
    std::function<void(Device&)> steps;
    const char* expected;
  };
  std::vector<unsigned char> image;
  const Case cases[] = {
      {"rows top to bottom, texts left to right, one blank between",
       [](Device& d) {
         Write(d, 300, 40, "RIGHT");
         Write(d, 10, 40, "LEFT");
         Write(d, 10, 10, "TOP");
       },
       "TOP\nLEFT RIGHT"},
      {"text continued from the current position joins its row",
       [](Device& d) {
         MoveTo(d, 42, 314);
         OutText(d, " 1:REMOVE MENU");
         OutText(d, " 4:CONSTELLATIONS");
       },
       "1:REMOVE MENU 4:CONSTELLATIONS"},
      {"an answer echoed again over itself stands once",
       [](Device& d) {
         Write(d, 10, 10, "YEAR: ");
         Write(d, 58, 10, "1");
         Write(d, 58, 10, "19");
         Write(d, 58, 10, "198");
       },
       "YEAR: 198"},
      {"blanks before a text draw nothing over the text beside them",
       [](Device& d) {
         Write(d, 20, 100, "Sun");
         Write(d, 20, 100, "            16 30 00");
       },
       "Sun 16 30 00"},
      {"text in colour 0 erases the line it is written over",
       [](Device& d) {
         Write(d, 10, 10, "QUESTION");
         Write(d, 10, 30, "Incorrect Parameters.  Try Again.");
         SetColor(d, kBlack);
         Write(d, 10, 30, "Incorrect Parameters.  Try Again.");
         SetColor(d, kWhite);
       },
       "QUESTION"},
      {"a clear of the viewport removes the texts it meets, and only those",
       [](Device& d) {
         Write(d, 10, 10, "KEPT");
         Write(d, 200, 200, "GONE");
         SetViewPort(d, 190, 190, 300, 220, kClipOn);
         ClearViewPort(d);
         WholeScreenViewport(d);
       },
       "KEPT"},
      {"text wholly outside the clipping viewport is not on the screen",
       [](Device& d) {
         SetViewPort(d, 100, 100, 200, 200, kClipOn);
         Write(d, 300, 0, "CLIPPED");
         Write(d, 10, 10, "SHOWN");
         WholeScreenViewport(d);
       },
       "SHOWN"},
      {"an image put back brings back the texts it held and removes the rest",
       [&image](Device& d) {
         Write(d, 50, 50, "UNDER");
         image.resize(ImageSize(d, 40, 40, 200, 70));
         GetImage(d, 40, 40, 200, 70, image.data());
         SetViewPort(d, 40, 40, 200, 70, kClipOn);
         ClearViewPort(d);
         WholeScreenViewport(d);
         Write(d, 50, 60, "OVER");
         PutImage(d, 40, 40, image.data(), kCopyPut);
       },
       "UNDER"},
      {"an image put elsewhere carries its texts with it",
       [&image](Device& d) {
         Write(d, 50, 50, "MOVED");
         image.resize(ImageSize(d, 40, 40, 200, 70));
         GetImage(d, 40, 40, 200, 70, image.data());
         ClearDevice(d);
         PutImage(d, 40, 240, image.data(), kCopyPut);
         Write(d, 10, 10, "FIRST");
       },
       "FIRST\nMOVED"},
      {"a buffer changed since its image was taken brings back no text",
       [&image](Device& d) {
         Write(d, 50, 50, "STALE");
         image.resize(ImageSize(d, 40, 40, 200, 70));
         GetImage(d, 40, 40, 200, 70, image.data());
         image.back() ^= 1;
         PutImage(d, 40, 40, image.data(), kCopyPut);
       },
       ""},
      {"the stroked fonts are read as the bitmap font is",
       [](Device& d) {
         SetTextStyle(d, kTriplexFont, kHorizontalDirection, 4);
         SetTextJustify(d, kCentreText, kCentreText);
         OutTextXY(d, 320, 139, "Vesper Dome");
         SetTextStyle(d, kSmallFont, kHorizontalDirection, 4);
         OutTextXY(d, 320, 169, "a planetarium program by");
       },
       "Vesper Dome\na planetarium program by"},
      {"the font's arrows read as arrows",
       [](Device& d) {
         SetTextJustify(d, kCentreText, kTopText);
         OutTextXY(d, 320, 319, std::string("\x1b") + "east" + "\x1a");
       },
       "\u2190east\u2192"},
      {"text-screen output over graphics is read at its cells",
       [](Device& d) {
         GotoXY(d, 1, 1);
         WriteText(d, "12/ 1");
         GotoXY(d, 75, 1);
         WriteText(d, "20:00");
       },
       "12/ 1 20:00"},
      {"the text window's scrolling takes its top line away, and only its own",
       [](Device& d) {
         GotoXY(d, 1, 1);
         WriteText(d, "ABOVE");
         TextWindow(d, 1, 3, 80, 4);
         WriteLine(d, "ONE");
         WriteLine(d, "TWO");
         WriteText(d, "THREE");
         TextWindow(d, 1, 1, 80, 25);
       },
       "ABOVE\nTWO\nTHREE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDevice(*device);
    c.steps(*device);
    EXPECT_EQ(ScreenText(*device), c.expected);
  }
}

TEST_F(ScreenTextTest, EachPageKeepsItsOwnTextAndAFlipShowsTheOther) {
  Write(*device, 10, 10, "PAGE ZERO");
  SetActivePage(*device, 1);
  ClearViewPort(*device);
  Write(*device, 10, 10, "PAGE ONE");
  EXPECT_EQ(ScreenText(*device), "PAGE ZERO");
  SetVisualPage(*device, 1);
  EXPECT_EQ(ScreenText(*device), "PAGE ONE");
  EXPECT_EQ(PageText(*device, 0), "PAGE ZERO");
  // A clear of the drawing page leaves the other page's text.
  SetActivePage(*device, 0);
  ClearDevice(*device);
  EXPECT_EQ(PageText(*device, 0), "");
  EXPECT_EQ(ScreenText(*device), "PAGE ONE");
}

TEST_F(ScreenTextTest, TheModelDoesNotChangeWhatIsDrawn) {
  Write(*device, 10, 10, "SOME TEXT");
  std::vector<unsigned char> image(ImageSize(*device, 0, 0, 100, 30));
  GetImage(*device, 0, 0, 100, 30, image.data());
  const std::vector<std::pair<int, int>> before = Lit();
  ClearDevice(*device);
  PutImage(*device, 0, 0, image.data(), kCopyPut);
  EXPECT_EQ(Lit(), before);
}

// A reader that has gone, or a full disk: the words that cannot be
// written stop the program with the write error of standard output, and
// nothing more is written to the stream.
TEST_F(ScreenTextTest, AnnouncementsThatCannotBeWrittenStopTheProgram) {
  std::ostream broken(nullptr);  // every write fails
  SetAnnouncementStream(*device, &broken);
  try {
    Announce(*device, "The program's own words");
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kIoWriteError);
    EXPECT_NE(stop.message.find("standard output: write error"), std::string::npos) << stop.message;
  }
  EXPECT_FALSE(AnnouncementsHeard(*device));
  Announce(*device, "said to no one");  // no second stop
}

TEST_F(ScreenTextTest, AnnouncementsSayOnlyWhatChangedInOrder) {
  std::ostringstream heard;
  SetAnnouncementStream(*device, &heard);
  Write(*device, 10, 10, "ENTER YEAR: ");
  Delay(*device, 1);
  // The answer typed after the question: only what was added.
  Write(*device, 106, 10, "1");
  Delay(*device, 1);
  Write(*device, 106, 10, "19");
  Delay(*device, 1);
  // Nothing changed: nothing said.
  Delay(*device, 1);
  // A new screen that keeps one line: only the new lines.
  Write(*device, 10, 30, "ENTER MONTH: ");
  Write(*device, 10, 50, "(1-12)");
  Announce(*device, "The program's own words");
  // A screen taken away and shown again is new again.
  ClearDevice(*device);
  Delay(*device, 1);
  Write(*device, 10, 10, "ENTER YEAR: 19");
  Delay(*device, 1);
  EXPECT_EQ(heard.str(),
            "ENTER YEAR:\n"
            "1\n"
            "9\n"
            "ENTER MONTH:\n(1-12)\n"
            "The program's own words\n"
            "ENTER YEAR: 19\n");
  SetAnnouncementStream(*device, nullptr);
}
