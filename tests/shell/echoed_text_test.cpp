// Typed entries: which keys end them, what the text holds, and the echo.
#include "shell/echoed_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/graph.h"
#include "screens/dialog_box.h"
#include "support/screen_fixture.h"

namespace {

// One typed entry: `keys` is the script, `maxLength` the most characters kept, `text` and
// `cancelled` the expected result.
struct EntryCase {
  const char* name;
  EchoVariant variant;
  const char* keys;
  int maxLength;
  std::string text;
  bool cancelled;
};

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, KeysGiveTextAndEnd) {
  const EntryCase& c = GetParam();
  // A trailing key proves the entry ended where it should: it stays unread.
  Screen screen(std::string(c.keys) + "z");
  const EchoedEntry entry = ReadEchoedText(screen.device(), c.variant, 100, 50, c.maxLength);
  EXPECT_EQ(entry.text, c.text);
  EXPECT_EQ(entry.cancelled, c.cancelled);
  EXPECT_EQ(ReadKey(screen.device()), 'z');
}

// Plain entries keep a first Enter as a character and end at a later one; Backspace is ordinary
// text there. Cancelling entries end at Enter even when it comes first, and at Backspace, which
// sets `cancelled` and is stored if there is room. At the maximum, characters are dropped but the
// ending keys still work: "12345" with Backspace at 5 stays "12345", yet is cancelled. F1 arrives
// as a zero byte and ';', so its expected text needs an explicit length of 3.
const EntryCase kEntryCases[] = {
    {"PlainDigits", EchoVariant::kPlain, "12.5{Enter}", 30, "12.5", false},
    {"PlainFirstEnterIsKept", EchoVariant::kPlain, "{Enter}7{Enter}", 30, "\r7", false},
    {"PlainBackspaceIsACharacter", EchoVariant::kPlain, "4{Backspace}2{Enter}", 30, "4\b2", false},
    {"PlainDropsBeyondMaximum", EchoVariant::kPlain, "1234567{Enter}", 5, "12345", false},
    {"CancellingEnterAlone", EchoVariant::kCancelling, "{Enter}", 20, "\r", false},
    {"CancellingBackspaceFirst", EchoVariant::kCancelling, "{Backspace}", 20, "\b", true},
    {"CancellingBackspaceEnds", EchoVariant::kCancelling, "45{Backspace}", 20, "45\b", true},
    {"CancellingDigits", EchoVariant::kCancelling, "-33.5{Enter}", 20, "-33.5", false},
    {"ExtendedKeyIsTwoCharacters", EchoVariant::kCancelling, "1{F1}{Enter}", 20,
     std::string("1\0;", 3), false},
    {"SixthCharacterDropped", EchoVariant::kCancelling, "45.123{Enter}", 5, "45.12", false},
    {"FullTextStillCancels", EchoVariant::kCancelling, "12345{Backspace}", 5, "12345", true},
};

INSTANTIATE_TEST_SUITE_P(Entries, EntryTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EchoTest, WholeTextWrittenAtTheEchoPosition) {
  Screen screen("45.5{Enter}");
  // The row comes before the column here, the reverse of ShowsTextAt: 120 is y and 200 is x.
  ReadEchoedText(screen.device(), EchoVariant::kCancelling, 120, 200, 20);
  EXPECT_TRUE(screen.ShowsTextAt(200, 120, "45.5"));
}

TEST(EchoTest, EnterOrBackspaceFirstIsNotEchoed) {
  for (const char* keys : {"{Enter}", "{Backspace}"}) {
    Screen screen(keys);
    ReadEchoedText(screen.device(), EchoVariant::kCancelling, 120, 200, 20);
    // Counting over the whole screen also catches a glyph drawn away from the echo position.
    EXPECT_EQ(screen.CountPixels(0, 0, GetMaxX(screen.device()), GetMaxY(screen.device()), kWhite),
              0)
        << keys;
  }
}

// The explicit length 4 keeps the zero byte inside the string; a conversion that stopped there
// would accept "12" or "19". A refused real entry must leave the old value, here 5, untouched.
TEST(EchoTest, ConversionRejectsEmbeddedNulFromExtendedKeys) {
  Real48 value = 5_r;
  EXPECT_FALSE(ConvertEntryReal(std::string("12\0;", 4), value));
  EXPECT_EQ(value, 5_r);
  EXPECT_TRUE(ConvertEntryReal("12", value));
  EXPECT_EQ(value, 12_r);
  int16_t year = 0;
  EXPECT_FALSE(ConvertEntryInt16(std::string("19\0;", 4), year));
  EXPECT_FALSE(ConvertEntryInt16("12x", year));
  EXPECT_TRUE(ConvertEntryInt16("1989", year));
  EXPECT_EQ(year, 1989);
}

TEST(FlashTest, MessageShownForOneHundredMsThenEchoErased) {
  Screen screen("");
  // Stands in for the echo of a typed entry, which FlashInputError has to erase at the same place
  // and with the same text.
  SetColor(screen.device(), kWhite);
  MoveTo(screen.device(), 200, 120);
  OutText(screen.device(), "12x");
  ASSERT_TRUE(screen.ShowsTextAt(200, 120, "12x"));
  screen.state.textX = 20;
  // 140 is the row of the message, whose column comes from textX; 200 and 120 are the x and y of
  // the echo.
  FlashInputError(screen.state, screen.device(), 140, 200, 120, "12x");

  EXPECT_EQ(screen.CountEvents("delay 100"), 1);
  const int maxX = GetMaxX(screen.device()), maxY = GetMaxY(screen.device());
  EXPECT_EQ(screen.CountPixels(0, 0, maxX, maxY, kWhite), 0) << "message and echo both erased";
  // The erasing must not leave its own colour behind, or later text would be drawn in it.
  EXPECT_EQ(GetColor(screen.device()), kWhite);
}

TEST(FlashTest, MessageIsWrittenAtTextXOnTheGivenRow) {
  // Over a filled band the second, black writing of the message cuts the
  // glyphs of the message out of the band, which shows where it stood.
  Screen screen("");
  screen.state.textX = 20;
  SetColor(screen.device(), kRed);
  // Eight rows, 140 to 147, match the factor 8 in the pixel counts below.
  for (int y = 140; y < 148; ++y) Line(screen.device(), 0, y, GetMaxX(screen.device()), y);
  // The empty echo text leaves the message as the only thing that can alter the band.
  FlashInputError(screen.state, screen.device(), 140, 400, 200, "");
  const int width = TextWidth(screen.device(), "Incorrect Parameters.  Try Again.");
  // The message's box covers width times 8 pixels; those no longer red are the holes.
  const int holes = (width * 8) - screen.CountPixels(20, 140, 20 + width - 1, 147, kRed);
  EXPECT_GT(holes, 0);
  // The 20 columns left of textX must keep their 160 red pixels, and the columns right of the
  // message theirs, so the message can neither start early nor run over.
  EXPECT_EQ(screen.CountPixels(0, 140, 19, 147, kRed), 20 * 8) << "nothing left of textX";
  EXPECT_EQ(screen.CountPixels(20 + width, 140, GetMaxX(screen.device()), 147, kRed),
            (GetMaxX(screen.device()) - 20 - width + 1) * 8);
}

}  // namespace
