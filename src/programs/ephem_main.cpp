// vdome-ephem YEAR MONTH DAY CLOCK ZONE LATITUDE
//
// Runs the engine once for the answers the start-up dialogs would take
// (MONTH and DAY as typed reals, CLOCK as hh.mm, ZONE in hours west of
// Greenwich, LATITUDE in degrees) and prints every result as
// "name value …", one per line, to 12 significant digits.
#include <cstdio>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/body_tables.h"
#include "astro/compute_ephemeris.h"
#include "astro/entered_moment.h"
#include "astro/time_scales.h"
#include "common/command_line.h"
#include "common/program_stop.h"

namespace {

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdome-ephem",
     .synopsis = "YEAR MONTH DAY CLOCK ZONE LATITUDE",
     .help = "\n"
             "Runs the engine once for the answers of the start-up questions and\n"
             "prints every result as \"name value ...\", one a line.\n"
             "  YEAR      integer, -32768 .. 32767\n"
             "  MONTH     1 .. 12 (a fraction is kept, as typed)\n"
             "  DAY       above 0, at most 31 (a fraction is kept)\n"
             "  CLOCK     local standard time hh.mm, 0 .. below 24\n"
             "  ZONE      hours west of Greenwich, -12 .. 12\n"
             "  LATITUDE  degrees, -90 .. 90, north positive\n"
             "example: vdome-ephem 1989 2 28 20.45 8 34\n"
             "\n"
             "Exit code: 0; 2 for a wrong command line; the program's run-time error\n"
             "number when the computation stops.\n"});

int Usage(const char* why) {
  return RefuseCommandLine(kCommandLine, why);
}

// The series also name the Earth, body 0 inside the engine.
const char* BodyName(const ObservingState& state, int body) {
  return body == kEarth ? "Earth" : state.bodyName[body].c_str();
}

void Print(const char* name, Real48 value) {
  std::printf("%s %.12g\n", name, value.ToDouble());
}

// Sets the state as the year, month, day, time, zone and latitude
// questions do for these answers; returns false for an answer they reject.
bool SetAnswers(ObservingState& s, const std::vector<std::string>& answers, std::string& why) {
  int16_t year;
  Real48 month, day, clock, zone, latitude;
  if (!ParseInt16(answers[0].c_str(), year)) return why = "YEAR is not an integer", false;
  if (!ParseReal48(answers[1].c_str(), month) || month < 1_r || month > 12_r)
    return why = "MONTH must be a number from 1 to 12", false;
  if (!ParseReal48(answers[2].c_str(), day) || day <= 0_r || day > 31_r)
    return why = "DAY must be a number above 0 and at most 31", false;
  if (!ParseReal48(answers[3].c_str(), clock) || clock < 0_r || clock >= 24_r)
    return why = "CLOCK must be hh.mm from 0 to below 24", false;
  if (!ParseReal48(answers[4].c_str(), zone) || zone < -12_r || zone > 12_r)
    return why = "ZONE must be a number from -12 to 12", false;
  if (!ParseReal48(answers[5].c_str(), latitude) || latitude < -90_r || latitude > 90_r)
    return why = "LATITUDE must be a number from -90 to 90", false;
  EnterMoment(s, year, month, day, clock, zone);
  s.latitude = latitude;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, arguments);
  if (answered != kProgramGoesOn) return answered;
  if (arguments.size() != 6) return Usage("six arguments are needed");
  ObservingState state;
  FillBodyTables(state);
  std::string why;
  if (!SetAnswers(state, arguments, why)) return Usage(why.c_str());
  try {
    ComputeSiderealTime(state);
    ComputeEphemeris(state);
  } catch (const ProgramStop& stop) {
    std::fprintf(stderr, "%s\n", stop.message.c_str());
    return stop.exitCode;
  }
  Print("julianDay", state.julianDay);
  Print("julianDayAt0h", state.engine.julianDayAt0h);
  Print("localSiderealTime", state.localSiderealTime);
  Print("utDay", state.utDay);
  Print("d", state.engine.d);
  Print("T", state.engine.T);
  // Degrees and arcseconds with the engine's own π.
  const double pi = kEnginePi.ToDouble();
  std::printf("obliquity %.12g\n", state.engine.obliquity.ToDouble() * 180.0 / pi);
  std::printf("nutationInLongitude %.12g\n",
              state.engine.nutationInLongitude.ToDouble() * 648000.0 / pi);
  for (int k = kEarth; k <= kPluto; ++k) {
    double latitude = k == kEarth ? 0.0 : state.engine.seriesLatitude[k].ToDouble();
    std::printf("series %s %.12g %.12g %.12g\n", BodyName(state, k),
                state.engine.seriesLongitude[k].ToDouble(), latitude,
                state.engine.seriesDistance[k].ToDouble());
  }
  for (int k = kSun; k <= kPluto; ++k)
    std::printf("%s %.12g %.12g\n", BodyName(state, k), state.raHours[k].ToDouble(),
                state.decDegrees[k].ToDouble());
  Print("moonElongation", state.moonElongation);
  Print("illuminatedFraction", state.illuminatedFraction);
  std::printf("phaseWord %s\n", state.phaseWord.c_str());
  Print("sunriseSiderealTime", state.sunriseSiderealTime);
  Print("sunsetSiderealTime", state.sunsetSiderealTime);
  Print("dayLength", state.dayLength);
  return kExitNormal;
}
