/*
 * Turns nine words of text into a SkyScene, carries that scene into the observing state, and draws
 * the sky the state holds. ParseSkyScene writes only to the scene and the error text.
 * SetSceneState enters the observer, view and moment but computes no positions, so the computation
 * has to run between it and DrawScene. The adapter choice stays in the scene: the caller hands it
 * to the graphics start itself.
 */
#include "programs/scene.h"

#include <algorithm>
#include <cctype>

#include "astro/entered_moment.h"
#include "device/graph.h"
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
  // ClearViewPort clears only the current viewport, so the viewport is widened to the whole screen
  // first; otherwise parts of an earlier picture could remain.
  WholeScreenViewport(device);
  ClearViewPort(device);
  DrawSky(state, device);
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

}  // namespace

// Fields are stored one by one as they pass, so after a false return the scene may be partly
// filled and should not be used.
bool ParseSkyScene(const std::vector<std::string>& words, SkyScene& scene, std::string& error) {
  if (words.size() != 9) {
    error = "expected ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION";
    return false;
  }
  const std::string adapter = Lower(words[0]);
  if (adapter == "ega" || adapter == "1")
    scene.graphicsChoice = '1';
  else if (adapter == "cga" || adapter == "2")
    scene.graphicsChoice = '2';
  else if (adapter == "vga" || adapter == "3")
    scene.graphicsChoice = '3';
  else {
    error = "adapter must be ega, cga or vga: " + words[0];
    return false;
  }
  if (!ParseReal(words[1], "the latitude", scene.latitude, error)) return false;
  if (scene.latitude < -90_r || scene.latitude > 90_r) {
    error = "latitude outside -90 … 90: " + words[1];
    return false;
  }
  if (!ParseInt16(words[2].c_str(), scene.year)) {
    error = "not a year: " + words[2];
    return false;
  }
  if (!ParseReal(words[3], "the month", scene.month, error)) return false;
  if (scene.month < 1_r || scene.month > 12_r) {
    error = "month outside 1 … 12: " + words[3];
    return false;
  }
  if (!ParseReal(words[4], "the day", scene.day, error)) return false;
  // Zero is excluded but fractions are not: 0.5 and 30.25 pass, 31.5 does not.
  if (!(scene.day > 0_r) || scene.day > 31_r) {
    error = "day outside 0 … 31: " + words[4];
    return false;
  }
  if (!ParseReal(words[5], "the clock", scene.clock, error)) return false;
  if (scene.clock < 0_r || !(scene.clock < 24_r)) {
    error = "clock outside 0 … 23.59: " + words[5];
    return false;
  }
  if (!ParseReal(words[6], "the zone", scene.timeZone, error)) return false;
  if (scene.timeZone < -12_r || scene.timeZone > 12_r) {
    error = "zone outside -12 … 12: " + words[6];
    return false;
  }
  const std::string facing = Lower(words[7]);
  if (facing == "north" || facing == "n" || facing == "1")
    scene.horizonChoice = '1';
  else if (facing == "south" || facing == "s" || facing == "2")
    scene.horizonChoice = '2';
  else if (facing == "east" || facing == "e" || facing == "3")
    scene.horizonChoice = '3';
  else if (facing == "west" || facing == "w" || facing == "4")
    scene.horizonChoice = '4';
  else {
    error = "facing must be north, south, east or west: " + words[7];
    return false;
  }
  if (!ParseReal(words[8], "the elevation", scene.elevation, error)) return false;
  // Exact comparison works because 22.5 and 67.5 are finite binary fractions; a value such as 22.4
  // is refused, not rounded to the nearest step.
  const Real48 e = scene.elevation;
  if (e != 0_r && e != 22.5_r && e != 45_r && e != 67.5_r && e != 90_r) {
    error = "elevation must be 0, 22.5, 45, 67.5 or 90: " + words[8];
    return false;
  }
  return true;
}
