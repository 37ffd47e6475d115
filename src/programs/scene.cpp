#include "programs/scene.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <span>

#include "astro/entered_moment.h"
#include "shell/startup_dialogs.h"
#include "sky/sky_drawing.h"

void SetSceneState(ObservingState& state, const SkyScene& scene) {
  // The state keeps menu answers as digit characters, so '1' here is not the number 1.
  state.viewingMode = '1';
  state.locationChoice = '2';
  state.latitude = scene.latitude;

  state.horizonChoice = scene.horizonChoice;
  // The azimuth is derived from the choice just stored; the two must change together or the view
  // and the recorded answer disagree.
  state.horizonAzimuth = HorizonAzimuth(scene.horizonChoice);
  state.viewElevation = scene.elevation;

  EnterMoment(state, scene.year, scene.month, scene.day, scene.clock, scene.timeZone);
}

void DrawScene(ObservingState& state, Device& device) {
  RedrawWholeSky(state, device);
}

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for a byte above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool ParseReal(const std::string& text, const char* what, Real48& out, std::string& error) {
  if (ParseReal48(text.c_str(), out)) return true;
  error = std::string("not a number for ") + what + ": " + text;
  return false;
}

// One spelling (lower case) of a word that picks an answer, and the answer.
struct Spelling {
  const char* word;
  char answer;
};
constexpr Spelling kAdapterSpellings[] = {{"ega", '1'}, {"1", '1'},   {"cga", '2'},
                                          {"2", '2'},   {"vga", '3'}, {"3", '3'}};
constexpr Spelling kFacingSpellings[] = {
    {"north", '1'}, {"n", '1'}, {"1", '1'}, {"south", '2'}, {"s", '2'}, {"2", '2'},
    {"east", '3'},  {"e", '3'}, {"3", '3'}, {"west", '4'},  {"w", '4'}, {"4", '4'}};
// The tilts of the view that scrolling reaches (degrees above the horizon).
constexpr Real48 kElevations[] = {0_r, 22.5_r, 45_r, 67.5_r, 90_r};

// The numbers a word takes: low to high, each end included or not; or,
// when `only` is not empty, just its values.
struct NumberRange {
  Real48 low = 0_r, high = 0_r;
  bool lowIncluded = true, highIncluded = true;
  std::span<const Real48> only = {};
};

bool InRange(Real48 value, const NumberRange& range) {
  if (!range.only.empty()) {
    return std::find(range.only.begin(), range.only.end(), value) != range.only.end();
  }
  const bool aboveLow = range.lowIncluded ? !(value < range.low) : value > range.low;
  const bool belowHigh = range.highIncluded ? !(value > range.high) : value < range.high;
  return aboveLow && belowHigh;
}

enum class WordKind { kChoice, kYear, kNumber };

// One word of the command line, in its order: its name in the usage, the
// field of the scene it sets and what it takes; `refusal` goes before the
// word in the error when it takes no such word.
struct SceneWord {
  const char* name;
  WordKind kind;
  const char* refusal;
  std::span<const Spelling> spellings = {};  // kChoice, into `choice`
  char SkyScene::*choice = nullptr;
  int16_t SkyScene::*year = nullptr;  // kYear
  const char* what = nullptr;         // kNumber: "not a number for WHAT"
  Real48 SkyScene::*number = nullptr;
  NumberRange range = {};
};

const SceneWord kSceneWords[] = {
    {.name = "ADAPTER",
     .kind = WordKind::kChoice,
     .refusal = "adapter must be ega, cga or vga",
     .spellings = kAdapterSpellings,
     .choice = &SkyScene::graphicsChoice},
    {.name = "LAT",
     .kind = WordKind::kNumber,
     .refusal = "latitude outside -90 … 90",
     .what = "the latitude",
     .number = &SkyScene::latitude,
     .range = {.low = -90_r, .high = 90_r}},
    {.name = "YEAR", .kind = WordKind::kYear, .refusal = "not a year", .year = &SkyScene::year},
    {.name = "MONTH",
     .kind = WordKind::kNumber,
     .refusal = "month outside 1 … 12",
     .what = "the month",
     .number = &SkyScene::month,
     .range = {.low = 1_r, .high = 12_r}},
    {.name = "DAY",
     .kind = WordKind::kNumber,
     .refusal = "day outside 0 … 31",
     .what = "the day",
     .number = &SkyScene::day,
     .range = {.low = 0_r, .high = 31_r, .lowIncluded = false}},
    {.name = "CLOCK",
     .kind = WordKind::kNumber,
     .refusal = "clock outside 0 … 23.59",
     .what = "the clock",
     .number = &SkyScene::clock,
     .range = {.low = 0_r, .high = 24_r, .highIncluded = false}},
    {.name = "ZONE",
     .kind = WordKind::kNumber,
     .refusal = "zone outside -12 … 12",
     .what = "the zone",
     .number = &SkyScene::timeZone,
     .range = {.low = -12_r, .high = 12_r}},
    {.name = "FACING",
     .kind = WordKind::kChoice,
     .refusal = "facing must be north, south, east or west",
     .spellings = kFacingSpellings,
     .choice = &SkyScene::horizonChoice},
    {.name = "ELEVATION",
     .kind = WordKind::kNumber,
     .refusal = "elevation must be 0, 22.5, 45, 67.5 or 90",
     .what = "the elevation",
     .number = &SkyScene::elevation,
     .range = {.only = kElevations}},
};

// Sets the scene's field of `word` from `text`; false with the error when
// the word takes no such text.
bool ParseSceneWord(const SceneWord& word, const std::string& text, SkyScene& scene,
                    std::string& error) {
  switch (word.kind) {
    case WordKind::kChoice:
      for (const std::string lower = Lower(text); const Spelling& spelling : word.spellings) {
        if (lower != spelling.word) continue;
        scene.*word.choice = spelling.answer;
        return true;
      }
      break;
    case WordKind::kYear:
      if (ParseInt16(text.c_str(), scene.*word.year)) return true;
      break;
    case WordKind::kNumber:
      if (!ParseReal(text, word.what, scene.*word.number, error)) return false;
      if (InRange(scene.*word.number, word.range)) return true;
      break;
  }
  error = std::string(word.refusal) + ": " + text;
  return false;
}

}  // namespace

bool ParseSkyScene(const std::vector<std::string>& words, SkyScene& scene, std::string& error) {
  if (words.size() != std::size(kSceneWords)) {
    error = "expected";
    for (const SceneWord& word : kSceneWords) error += std::string(" ") + word.name;
    return false;
  }
  for (size_t k = 0; k < words.size(); ++k) {
    if (!ParseSceneWord(kSceneWords[k], words[k], scene, error)) return false;
  }
  return true;
}
