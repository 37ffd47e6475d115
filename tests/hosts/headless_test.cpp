// The headless device: key scripts, virtual time, the events log, text
// output over the graphics screen and PNG pictures read back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/program_stop.h"
#include "device/console.h"
#include "device_fixture.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"
#include "support/rgb_image.h"

using HeadlessTest = DeviceTest;

namespace {

// The codes `read` (ReadKey unless told) gives for a whole script, up to
// its end.
std::vector<int> KeysOf(const std::string& script, const std::string& outDir,
                        int (*read)(Device&) = ReadKey) {
  DevicePtr device = CreateHeadlessDevice(script, outDir);
  InitGraph(*device, kDriverVga, 1, "");
  std::vector<int> keys;
  try {
    for (;;) keys.push_back(read(*device));
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
  }
  return keys;
}

}  // namespace

TEST_F(HeadlessTest, EveryNamedKeyGivesItsCodes) {
  struct Case {
    const char* script;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"aZ9 ;", {'a', 'Z', '9', ' ', ';'}},
      {"{Enter}{Esc}{Backspace}{Tab}{Space}", {13, 27, 8, 9, 32}},
      {"{F1}{F2}{F3}{F4}{F5}", {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
      {"{F6}{F7}{F8}{F9}{F10}", {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
      {"{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"{Home}{End}{PgUp}{PgDn}{Ins}{Del}", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
      {"1\n2\r\n{enter}", {'1', '2', 13}},  // line breaks are ignored
      {"{{}x{}}}", {'{', 'x', '}', '}'}},   // the braces themselves
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeysOf(c.script, outDir), c.codes) << c.script;
}

// A key press read whole: a key without a character is its scan code for
// ReadKeyCode and 0 for ReadKeyPress, and either way the next read is the
// next key. F1's scan code is the code of ";", as on the PC.
TEST_F(HeadlessTest, AKeyPressIsReadWithItsScanCode) {
  const std::string script = "a{F1}{Up};{Del}{Esc}";
  EXPECT_EQ(KeysOf(script, outDir, ReadKeyCode), (std::vector<int>{'a', 59, 72, ';', 83, 27}));
  EXPECT_EQ(KeysOf(script, outDir, ReadKeyPress), (std::vector<int>{'a', 0, 0, ';', 0, 27}));
}

TEST_F(HeadlessTest, UnknownNamesInTheScriptAreRefused) {
  for (const char* script : {"{Foo}",
                             "{F11}",
                             "{F0}",
                             "{idle}",
                             "{idle 5x}",
                             "{snap }",
                             "{snap ../up}",
                             "{snap a/b}",
                             "{text }",
                             "{text ..}",
                             "{text a\\b}",
                             "{x",
                             "a{snap first",
                             "{snap a{Enter}",
                             "{}",
                             "{record }",
                             "{record ../up}",
                             "{record a 320x240}",
                             "{record a 640x4800}",
                             "{record a 1280x960x2}",
                             "{stop now}"}) {
    try {
      ParseKeyScript(script);
      ADD_FAILURE() << script;
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, kExitBadKeyScript) << script;
    }
  }
  // A name is a file's: no control character (a NUL would cut the file's
  // name short), and no longer than a file name can be with its ending.
  const std::string longest(250, 'n');
  for (const std::string& script :
       {std::string("{text a\0b}", 11), std::string("{snap tab\there}"),
        std::string("{record del\x7f}"), "{snap " + longest + "n}", "{text " + longest + "n}"}) {
    EXPECT_THROW(ParseKeyScript(script), ProgramStop) << script;
  }
  EXPECT_EQ(ParseKeyScript("{snap " + longest + "}").at(0).name, longest);
}

// vdome's --keys takes a script, or with "@FILE" the script in a file (as
// vdome-headless does); a script that begins with "@" is given with one
// more. A file that cannot be used stops as a data file does.
TEST_F(HeadlessTest, AKeysValueOfAtFileIsTheFilesScript) {
  const std::string file = outDir + "/keys.txt";
  std::ofstream(file) << "x1{Enter}\n@";
  const std::string sparse = outDir + "/sparse.txt";
  std::ofstream(sparse).close();
  std::filesystem::resize_file(sparse, kMaxKeyScriptFileBytes + 1);
  const std::string exactly = outDir + "/exactly.txt";
  std::ofstream(exactly).close();
  std::filesystem::resize_file(exactly, kMaxKeyScriptFileBytes);
  struct Typed {
    std::string value, script;
  };
  const Typed typed[] = {
      {"x1{Enter}", "x1{Enter}"},
      {"", ""},
      {"a@b", "a@b"},
      {"@@", "@"},
      {"@@@", "@@"},
      {"@@" + file, "@" + file},
      {"@" + file, "x1{Enter}\n@"},
  };
  for (const Typed& t : typed) EXPECT_EQ(KeysOptionScript(t.value), t.script) << t.value;
  EXPECT_EQ(KeysOptionScript("@" + exactly).size(), kMaxKeyScriptFileBytes);

  struct Refused {
    std::string value;
    int exitCode;
    std::string said;
  };
  const Refused refused[] = {
      {"@" + outDir + "/missing.txt", kIoFileNotFound, "missing.txt: file not found"},
      {"@", kIoFileNotFound, ": file not found"},
      {"@" + outDir, kIoAccessDenied, "not a regular file"},
      {"@" + sparse, kExitRangeCheck, "sparse.txt: more than 1048576 bytes"},
  };
  for (const Refused& r : refused) {
    try {
      const std::string script = KeysOptionScript(r.value);
      ADD_FAILURE() << r.value << " gave " << script.size() << " bytes";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.exitCode, r.exitCode) << r.value;
      EXPECT_NE(stop.message.find(r.said), std::string::npos) << stop.message;
    }
  }
}

// A recording's directive: its name, and its size when one is given.
TEST_F(HeadlessTest, ARecordingsNameAndSizeAreRead) {
  const std::vector<ScriptItem> items =
      ParseKeyScript("{record evening}a{stop}{record small one 640x480}{record my evening}");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, ScriptItem::kRecord);
  EXPECT_EQ(items[0].name, "evening");
  EXPECT_EQ(items[0].width, 1280);
  EXPECT_EQ(items[0].height, 960);
  EXPECT_EQ(items[2].kind, ScriptItem::kStop);
  EXPECT_EQ(items[3].name, "small one");
  EXPECT_EQ(items[3].width, 640);
  EXPECT_EQ(items[3].height, 480);
  EXPECT_EQ(items[4].name, "my evening");
  EXPECT_EQ(items[4].width, 1280);
  EXPECT_EQ(KeyScriptKeys("{record a}x{stop}"), std::vector<int>{'x'});
}

// An idle period of up to 24 hours is kept whole; a longer one (however
// many digits it has) is refused as an error in the script.
TEST_F(HeadlessTest, AnIdleLongerThanADayIsRefused) {
  const struct {
    std::string script;
    bool refused;
    int ms;  // kept when not refused
  } cases[] = {
      {"{idle 0}", false, 0},
      {"{idle 86400000}", false, 86400000},
      {"{idle 86400001}", true, 0},
      {"{idle 1000000000}", true, 0},
      {"{idle 99999999999999999999999999}", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    try {
      const std::vector<ScriptItem> items = ParseKeyScript(c.script);
      EXPECT_FALSE(c.refused);
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(items[0].kind, ScriptItem::kIdle);
      EXPECT_EQ(items[0].ms, c.ms);
    } catch (const ProgramStop& stop) {
      EXPECT_TRUE(c.refused) << stop.message;
      EXPECT_EQ(stop.exitCode, kExitBadKeyScript);
      EXPECT_EQ(stop.message, "Key script: " + c.script + " is longer than 24 hours (86400000 ms)");
    }
  }
}

TEST_F(HeadlessTest, SnapsWriteTheVisiblePageAndExhaustionWritesFinal) {
  Start(kDriverEga, 1, "a{snap first}b");
  SetBkColor(*device, 1);
  PutPixel(*device, 5, 5, 14);
  EXPECT_EQ(ReadKey(*device), 'a');
  PutPixel(*device, 6, 5, 12);
  EXPECT_EQ(ReadKey(*device), 'b');
  EXPECT_EQ(DeviceEvents(*device).back(), "0 snap first");
  RgbImage first;
  ASSERT_TRUE(ReadPng(outDir + "/first.png", first));
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 350);
  // The picture is taken when the program next waits for a key: as the
  // screen is while it waits for "b".
  EXPECT_EQ(first.Colour(5, 5), 0xFFFF55u);
  EXPECT_EQ(first.Colour(6, 5), 0xFF5555u);
  EXPECT_EQ(first.Colour(7, 5), 0x0000AAu);  // the background
  PutPixel(*device, 7, 5, 13);
  try {
    ReadKey(*device);
    FAIL() << "the used-up script did not stop the run";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitScriptExhausted);
    EXPECT_EQ(stop.exitCode, 86);
  }
  RgbImage final;
  ASSERT_TRUE(ReadPng(outDir + "/final.png", final));
  EXPECT_EQ(final.Colour(6, 5), 0xFF5555u);
  EXPECT_EQ(final.Colour(7, 5), 0xFF55FFu);
  EXPECT_EQ(final.Colour(100, 100), 0x0000AAu);
}

TEST_F(HeadlessTest, IdleHoldsKeysBackForVirtualTime) {
  Start(kDriverEga, 1, "{idle 1000}x{idle 50}y");
  int polls = 0;
  while (!KeyPressed(*device)) {
    Delay(*device, 100);
    ++polls;
  }
  EXPECT_EQ(polls, 10);
  EXPECT_EQ(DeviceTimeMs(*device), 1000);
  EXPECT_TRUE(KeyPressed(*device));  // testing does not take the key
  EXPECT_EQ(ReadKey(*device), 'x');
  // A waiting read sits the idle time out at once.
  EXPECT_EQ(ReadKey(*device), 'y');
  EXPECT_EQ(DeviceTimeMs(*device), 1050);
}

// Directives take effect in order, each after the one before it: a snap
// after an idle period is the picture at its end, with what the program
// drew meanwhile; keys then follow.
TEST_F(HeadlessTest, ASnapAfterAnIdlePeriodIsTakenWhenItHasPassed) {
  Start(kDriverEga, 1, "{idle 400}{snap a1}{idle 500}{snap a2}x");
  int steps = 0;
  while (!KeyPressed(*device)) {  // one pixel more every 100 ms, as a moving picture
    PutPixel(*device, steps, 0, kWhite);
    Delay(*device, 100);
    ++steps;
  }
  EXPECT_EQ(ReadKey(*device), 'x');
  EXPECT_EQ(steps, 9);
  RgbImage a1, a2;
  ASSERT_TRUE(ReadPng(outDir + "/a1.png", a1));
  ASSERT_TRUE(ReadPng(outDir + "/a2.png", a2));
  EXPECT_EQ(a1.Colour(3, 0), 0xFFFFFFu);
  EXPECT_EQ(a1.Colour(4, 0), 0x000000u) << "a1 is the picture after 400 ms";
  EXPECT_EQ(a2.Colour(8, 0), 0xFFFFFFu);
  EXPECT_EQ(a2.Colour(9, 0), 0x000000u) << "a2 is the picture after 900 ms";
  const auto& events = DeviceEvents(*device);
  EXPECT_NE(std::find(events.begin(), events.end(), "400 snap a1"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "900 snap a2"), events.end());
}

// {text NAME} writes the visible page's words as the program waits, and
// is no key: the keys around it are read in turn.
TEST_F(HeadlessTest, TextWritesTheWordsOfTheVisiblePage) {
  Start(kDriverEga, 1, "a{text words}b");
  SetTextJustify(*device, kLeftText, kTopText);
  OutTextXY(*device, 10, 10, "SELECT MODE BY NUMBER:");
  EXPECT_EQ(ReadKey(*device), 'a');
  OutTextXY(*device, 10, 30, "YEAR: ");
  SetActivePage(*device, 1);
  OutTextXY(*device, 10, 50, "NOT SHOWN");
  EXPECT_EQ(ReadKey(*device), 'b');
  EXPECT_EQ(DeviceEvents(*device).back(), "0 snap words.txt");
  std::ifstream in(outDir + "/words.txt");
  const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(words, "SELECT MODE BY NUMBER:\nYEAR:\n");
  EXPECT_EQ(KeyScriptKeys("a{text words}b"), (std::vector<int>{'a', 'b'}));
}

// A snapshot that cannot be written stops the run with the runner's own
// code instead of passing as a note in the log.
TEST_F(HeadlessTest, ASnapshotThatCannotBeWrittenStopsTheRun) {
  DevicePtr lost = CreateHeadlessDevice("{snap a}x", outDir + "/no-such-folder");
  InitGraph(*lost, kDriverEga, 1, "");
  try {
    ReadKey(*lost);
    FAIL() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.exitCode, kExitOutputNotWritten);
  }
}

TEST_F(HeadlessTest, KeyTestsOnAUsedUpScriptEndTheRunInTheEnd) {
  Start(kDriverEga, 1, "q");
  EXPECT_EQ(ReadKey(*device), 'q');
  EXPECT_FALSE(KeyPressed(*device));
  EXPECT_THROW(
      {
        for (int i = 0; i < 1000; ++i) KeyPressed(*device);
      },
      ProgramStop);
  EXPECT_TRUE(std::filesystem::exists(outDir + "/final.png"));
}

TEST_F(HeadlessTest, SoundsWaitsAndTextAreLoggedWithVirtualTime) {
  Sound(*device, 440);
  Delay(*device, 500);
  NoSound(*device);
  Delay(*device, 100);
  WriteText(*device, "HELLO");
  const std::vector<std::string> expected = {"0 sound 440", "0 delay 500", "500 nosound",
                                             "500 delay 100", "600 text HELLO"};
  EXPECT_EQ(DeviceEvents(*device), expected);
  const std::string path = outDir + "/events.txt";
  ASSERT_TRUE(WriteDeviceEvents(*device, path));
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> read;
  while (std::getline(in, line)) read.push_back(line);
  EXPECT_EQ(read, expected);
}

TEST_F(HeadlessTest, RandomNumbersAreReproducibleAndBelowTheBound) {
  DevicePtr other = CreateHeadlessDevice("", outDir);
  for (int i = 0; i < 200; ++i) {
    const int a = RandomInt(*device, 2000);
    EXPECT_EQ(a, RandomInt(*other, 2000));
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2000);
  }
  EXPECT_EQ(RandomInt(*device, 0), 0);
  EXPECT_EQ(RandomInt(*device, -5), 0);
}

TEST_F(HeadlessTest, TextScreenOutputIsDrawnOverTheVisualPageAtItsCell) {
  SetColor(*device, 4);
  SetViewPort(*device, 300, 300, 310, 310, kClipOn);  // text output ignores the viewport
  SetActivePage(*device, 1);                          // and goes to the page shown
  GotoXY(*device, 3, 2);
  WriteText(*device, "H");
  bool inCell = false;
  for (auto [x, y] : Lit(0)) {
    EXPECT_GE(x, 16);
    EXPECT_LT(x, 24);
    EXPECT_GE(y, 8);
    EXPECT_LT(y, 16);
    EXPECT_EQ(At(x, y, 0), 15);
    inCell = true;
  }
  EXPECT_TRUE(inCell);
  EXPECT_TRUE(Lit(1).empty());
  // A line moves to the next row's first column.
  WriteLine(*device, "");
  WriteText(*device, "I");
  bool secondRow = false;
  for (auto [x, y] : Lit(0)) secondRow |= y >= 16 && y < 24 && x < 8;
  EXPECT_TRUE(secondRow);
  EXPECT_EQ(GetColor(*device), 4);

  // In the two-colour mode the text is colour 1, as all drawing there.
  Start(kDriverCga, 4);
  WriteText(*device, "X");
  ASSERT_FALSE(Lit().empty());
  for (auto [x, y] : Lit()) EXPECT_EQ(At(x, y), 1);
}

TEST_F(HeadlessTest, ReadLineTakesTheScriptUpToEnter) {
  Start(kDriverEga, 1, "34.05{Enter}ab{Backspace}c{Enter}x");
  std::string line;
  ASSERT_TRUE(ReadLine(*device, line));
  EXPECT_EQ(line, "34.05");
  ASSERT_TRUE(ReadLine(*device, line));
  EXPECT_EQ(line, "ac");
  ASSERT_TRUE(ReadLine(*device, line));
  EXPECT_EQ(line, "x");
  EXPECT_FALSE(ReadLine(*device, line));
}
