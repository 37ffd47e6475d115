#include "screens/outline_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "common/program_stop.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "screens/moon_face.h"
#include "screens/moon_seas.h"
#include "screens/outline_mapping.h"
#include "support/ega_state.h"
#include "support/pixel_count.h"
#include "support/temp_directory.h"

namespace {

TEST(OutlineLineValue, ReadsOnlyWholeIntegersAfterLeadingBlanks) {
  const struct {
    const char* line;
    int value;
  } cases[] = {
      {"12", 12},       {"   12", 12}, {"-5", -5},   {"+7", 7},  {"0", 0},   {"-32768", -32768},
      {"32767", 32767}, {"12 ", 0},    {"", 0},      {" ", 0},   {"   ", 0}, {"12a", 0},
      {"abc", 0},       {"1 2", 0},    {"32768", 0}, {"\t5", 0}, {"5\r", 0}, {"--5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OutlineLineValue(c.line), c.value) << '"' << c.line << '"';
  // A NUL byte is a character after the digits, not the end of the line.
  EXPECT_EQ(OutlineLineValue(std::string("300\0junk", 8)), 0);
  EXPECT_EQ(OutlineLineValue(std::string("300\0", 4)), 0);
  EXPECT_EQ(OutlineLineValue(std::string("\0"
                                         "300",
                                         4)),
            0);
}

TEST(OutlineMapping, MoonViewPutsTheShiftedReferencePointOnTheDiscCentre) {
  ObservingState state = EgaDialogState();
  OutlineMapping m = MoonViewMapping(state);
  EXPECT_EQ(m.halfW, 201);
  EXPECT_EQ(m.halfH, 148);
  EXPECT_EQ(m.scale, Real48(402) / Real48(639));
  AnchorOutlineMapping(m, 312, 193);
  // trunc(312 × 0.075 × s + 312 × s) = trunc(211.003); trunc(193 s - 0.1 × 193 s) = trunc(109.28).
  EXPECT_EQ(m.offsetX, 211);
  EXPECT_EQ(m.offsetY, 109);
  int x = 0, y = 0;
  MapOutlinePoint(m, 335, 174, x, y);  // (1.075 a, 0.9 b), rounded
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 148);
  MapOutlinePoint(m, 0, 0, x, y);
  EXPECT_EQ(x, 201 - 211);
  EXPECT_EQ(y, 148 - 109);
}

TEST(OutlineMapping, FaceScalesByFourTenthsAboutTheScreenCentre) {
  const struct {
    int maxY;
    Real48 v;
    int fileY, x, y;
  } cases[] = {
      {349, 1_r, 174, 153, 139},                            // EGA: oy = trunc(139.6)
      {349, 1_r, 184, 153, 143},                            // 10 file pixels = 4 screen pixels
      {199, Real48(199) / Real48(350), 174, 153, 45 + 17},  // CGA: trunc(75 × 0.4 × 0.5686)
  };
  for (const auto& c : cases) {
    ObservingState state = EgaDialogState();
    state.screenMaxY = static_cast<int16_t>(c.maxY);
    state.verticalScale = c.v;
    OutlineMapping m = MoonFaceMapping(state);
    int x = 0, y = 0;
    MapOutlinePoint(m, 319, c.fileY, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    MapOutlinePoint(m, 319 - 25, c.fileY, x, y);
    EXPECT_EQ(x, c.x - 10);
  }
}

TEST(SeaSeeds, MovesThePointsThePhaseFills) {
  std::array<OutlinePoint, 7> p{};
  for (int k = 1; k <= 6; ++k) p[k] = {100 * k, 10 * k};
  using Seeds = std::vector<std::pair<int, int>>;
  auto seeds = [&p](const char* phase) {
    Seeds out;
    for (OutlinePoint s : SeaSeeds(p, phase)) out.push_back({s.x, s.y});
    return out;
  };
  EXPECT_EQ(seeds("Waxing"), (Seeds{{185, 20}, {295, 30}, {490, 50}, {590, 60}}));
  EXPECT_EQ(seeds("Full"), (Seeds{{185, 20}, {295, 30}}));
  EXPECT_EQ(seeds("Waning"), (Seeds{{105, 10}, {405, 40}}));
  EXPECT_TRUE(seeds("New").empty());

  ObservingState state = EgaDialogState();
  OutlineMapping m = MoonViewMapping(state);
  AnchorOutlineMapping(m, 312, 193);
  const auto mapped = MapSeaPoints(m);
  EXPECT_EQ(mapped[2].x, 201 + 325 - 211);  // trunc(518 s) = 325
  EXPECT_EQ(mapped[2].y, 148);              // trunc(174 s) - 109 + 148
}

// --- Drawing ------------------------------------------------------------------------

// The face mapping on EGA takes file point (319 + 5u, 174 + 5w) to screen
// point (153 + 2u, 139 + 2w): outlines drawn through it are easy to read.
class OutlineDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    device = CreateHeadlessDevice("", dir.path().string());
    InitGraph(*device, kDriverEga, 1, "");
    ASSERT_EQ(GraphResult(*device), kGrOk);
    SetColor(*device, kWhite);
  }
  static std::string Vertex(int u, int w) {
    return std::to_string(319 + 5 * u) + "\n" + std::to_string(174 + 5 * w) + "\n";
  }
  void Draw(const std::string& text) {
    TempDirectory::WriteText("mface.dat", text);
    DrawMoonFace(state, *device);
  }
  bool Lit(int u, int w) { return GetPixel(*device, 153 + 2 * u, 139 + 2 * w) != 0; }
  int LitCount() { return 640 * 350 - CountDrawnPixels(*device, 0, 0, 639, 349, kBlack); }

  TempDirectory dir;
  ObservingState state = EgaDialogState();
  DevicePtr device;
};

TEST_F(OutlineDrawing, JoinsVerticesAndLiftsThePenOnASingleBlank) {
  // Two horizontal strokes; the pen lift keeps the diagonal between them
  // out. Repeated lifts act as one.
  for (const std::string lifts : {" \n", " \n \n \n"}) {
    SCOPED_TRACE(lifts.size());
    ClearDevice(*device);
    Draw(Vertex(0, 0) + Vertex(10, 0) + lifts + Vertex(0, 10) + Vertex(10, 10));
    EXPECT_TRUE(Lit(5, 0));
    EXPECT_TRUE(Lit(5, 10));
    EXPECT_FALSE(Lit(5, 5));  // the diagonal from (10, 0) to (0, 10)
    EXPECT_EQ(LitCount(), 2 * 21);
    EXPECT_EQ(GetX(*device), 153 + 20);
  }
}

TEST_F(OutlineDrawing, ReadsOddLinesTheWayTheFileProtocolSays) {
  const struct {
    const char* what;
    std::string text;
    int endU, endW;  // where the last line drawn ends
  } cases[] = {
      // "12 " reads as 0: the vertex lands at file x 0, far left.
      {"trailing blank", Vertex(0, 0) + "12 \n" + std::to_string(174 + 5 * 4) + "\n", -1, 4},
      // An empty line is an x line (0), not a pen lift.
      {"empty line", Vertex(0, 0) + "\n" + std::to_string(174 + 5 * 4) + "\n", -1, 4},
      // A line is cut at 80 characters: the rest does not spoil the number.
      {"long line", Vertex(0, 0) + std::string(76, ' ') + "0339" + "junk\n" + "194\n", 4, 4},
      // Line ends of CR LF are line ends.
      {"CR LF", "319\r\n174\r\n339\r\n194\r\n", 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDevice(*device);
    Draw(c.text);
    int x = GetX(*device), y = GetY(*device);
    if (c.endU == -1) {
      EXPECT_EQ(x, 153 + (0 - 319) * 4 / 10);  // file x 0: trunc(-127.6)
    } else {
      EXPECT_EQ(x, 153 + 2 * c.endU);
    }
    EXPECT_EQ(y, 139 + 2 * c.endW);
    EXPECT_TRUE(Lit(0, 0));
  }
}

TEST_F(OutlineDrawing, FirstVertexAloneOrALoneLastLineDrawsNothing) {
  for (const std::string& text : {Vertex(3, 3), Vertex(3, 3) + " \n", Vertex(3, 3) + "339\n"}) {
    ClearDevice(*device);
    Draw(text);
    EXPECT_EQ(LitCount(), 0) << text;
    EXPECT_EQ(GetX(*device), 153 + 6);
    EXPECT_EQ(GetY(*device), 139 + 6);
  }
}

// A missing file stops with 2; what is not a regular file (a pipe would
// hold the read for ever, /dev/zero would never end) stops with 5, before
// anything is drawn. Each stop names the file and the reason.
TEST_F(OutlineDrawing, AMissingFileStopsWithTwoAndWhatIsNoRegularFileWithFive) {
  const struct {
    const char* what;
    void (*make)(const char* name);
    int code;
    const char* reason;
  } cases[] = {
      {"missing", [](const char*) {}, kIoFileNotFound, "file not found"},
      {"a folder", [](const char* name) { std::filesystem::create_directory(name); },
       kIoAccessDenied, "not a regular file (a folder, a pipe or a device)"},
      {"a pipe", [](const char* name) { mkfifo(name, 0644); }, kIoAccessDenied,
       "not a regular file (a folder, a pipe or a device)"},
      {"an endless device",
       [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); },
       kIoAccessDenied, "not a regular file (a folder, a pipe or a device)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"mface.dat", "moon.dat"}) {
      std::filesystem::remove_all(name);
      c.make(name);
      try {
        OutlineMapping m = MoonViewMapping(state);
        if (std::string(name) == "mface.dat") {
          DrawMoonFace(state, *device);
        } else {
          DrawOutlineFile(*device, name, m);
        }
        FAIL() << "no stop";
      } catch (const ProgramStop& stop) {
        EXPECT_EQ(stop.exitCode, c.code);
        EXPECT_EQ(stop.message,
                  "Runtime error " + std::to_string(c.code) + ": " + name + ": " + c.reason);
      }
      std::filesystem::remove_all(name);
    }
    EXPECT_EQ(LitCount(), 0);
  }
}

// An outline file is read to kMaxOutlineFileBytes and no further: one of
// exactly that size is drawn, one byte more (or a sparse file of 2 GB,
// which read to its end would hold the program for many seconds) stops
// with 201 and the file's name, before anything is drawn.
TEST_F(OutlineDrawing, AFileLargerThanItsBoundStopsWith201Unread) {
  const std::string stroke = Vertex(0, 0) + Vertex(10, 0);
  const struct {
    const char* what;
    uintmax_t size;  // the stroke, then pen lifts (" \n") or a sparse run of NUL bytes
    bool sparse;
    bool refused;
  } cases[] = {
      {"just within", kMaxOutlineFileBytes, false, false},
      {"one byte beyond", kMaxOutlineFileBytes + 1, false, true},
      {"2 GB, sparse", uintmax_t{2} << 30, true, true},
  };
  for (const auto& c : cases) {
    for (const char* name : {"mface.dat", "moon.dat"}) {
      SCOPED_TRACE(std::string(c.what) + " " + name);
      ClearDevice(*device);
      if (c.sparse) {
        TempDirectory::WriteText(name, stroke);
        std::filesystem::resize_file(name, c.size);
      } else {
        std::string text = stroke;
        while (text.size() + 2 <= c.size) text += " \n";
        if (text.size() < c.size) text += ' ';  // a last pen lift without its line end
        ASSERT_EQ(text.size(), c.size);
        TempDirectory::WriteText(name, text);
      }
      try {
        // The title's reader, and the Moon view's through the face mapping,
        // which shows the stroke where Lit() looks.
        if (std::string(name) == "mface.dat") {
          DrawMoonFace(state, *device);
        } else {
          OutlineMapping m = MoonFaceMapping(state);
          DrawOutlineFile(*device, name, m);
        }
        EXPECT_FALSE(c.refused) << "no stop";
        EXPECT_EQ(LitCount(), 21);
      } catch (const ProgramStop& stop) {
        EXPECT_TRUE(c.refused) << stop.message;
        EXPECT_EQ(stop.exitCode, kExitRangeCheck);
        EXPECT_EQ(stop.message, "Runtime error 201: " + std::string(name) + ": more than " +
                                    std::to_string(kMaxOutlineFileBytes) + " bytes");
        EXPECT_EQ(LitCount(), 0);
      }
      std::filesystem::remove(name);
    }
  }
}

TEST_F(OutlineDrawing, AnchorsTheMoonViewAtTheFirstVertex) {
  TempDirectory::WriteText("moon.dat", "312\n193\n \n335\n174\n345\n174\n");
  SetViewPort(*device, state.dialogLeft, state.dialogTop, state.dialogRight, state.dialogBottom,
              kClipOn);
  OutlineMapping m = MoonViewMapping(state);
  DrawOutlineFile(*device, "moon.dat", m);
  EXPECT_TRUE(m.anchored);
  EXPECT_EQ(m.offsetX, 211);
  // (335, 174) → (200, 148); (345, 174) → 201 + trunc(217.04) - 211 = 207.
  EXPECT_NE(GetPixel(*device, 200, 148), 0);
  EXPECT_NE(GetPixel(*device, 207, 148), 0);
  EXPECT_EQ(GetPixel(*device, 208, 148), kBlack);
  EXPECT_EQ(GetPixel(*device, 199, 148), kBlack);
}

}  // namespace
