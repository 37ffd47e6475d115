// ObservingState: everything the planetarium knows, in one plain struct.
//
// One state exists per run; it is passed explicitly to every procedure, so
// a test builds a fresh one. Angles in the state are degrees and hours; the
// engine works in radians. Arrays indexed by body number (1 Sun … 10 Pluto)
// or sky slot (1 … 1620) keep element 0 unused (or the Earth's, in the
// engine's series results), so that body k and slot k are element k.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "common/real48.h"
#include "device/graph.h"

constexpr int kBodyCount = 10;
// 1610 stars and the ten bodies. A build for the benchmarks of larger
// catalogues sets VDOME_SKY_SLOTS (CMake's cache variable of that name).
#ifdef VDOME_SKY_SLOTS
constexpr int kSkySlots = VDOME_SKY_SLOTS;
#else
constexpr int kSkySlots = 1620;
#endif
constexpr int kMaxStars = kSkySlots - kBodyCount;  // 1610
// A sky slot's number, and the counts of slots: 16 bits while the slots
// fit them, as in the program; wider in a build with more slots.
using SkySlotNumber = std::conditional_t<(kSkySlots <= INT16_MAX), int16_t, int32_t>;
// The constellation finder lists at most this many names.
constexpr int kMaxListedConstellations = 21;

enum BodyNumber : int {
  kEarth = 0,  // inside the engine only
  kSun = 1,
  kMoon = 2,
  kMercury = 3,
  kVenus = 4,
  kMars = 5,
  kJupiter = 6,
  kSaturn = 7,
  kUranus = 8,
  kNeptune = 9,
  kPluto = 10,
};

// The entries of the change-parameters list, which index changeFlags.
enum ChangeEntry : int {
  kChangeAll = 1,
  kChangeYear = 2,
  kChangeMonth = 3,
  kChangeDay = 4,
  kChangeHour = 5,
  kChangeTimeZone = 6,
  kChangeHorizon = 7,
  kChangeLatitude = 8,
  kEndChanges = 9,
};
// What a change flag holds: the list sets every flag to kEntryNotChosen
// when it opens, and a chosen entry's to kEntryChosen; the main loop
// clears them to 0 between menu runs. Only kEntryChosen means chosen.
constexpr int16_t kEntryChosen = 1;
constexpr int16_t kEntryNotChosen = 2;

// The engine's working values: the UT date and day counts, the fundamental
// arguments, the sines and cosines of their combinations, the series
// results and the geocentric ecliptic coordinates. Only the engine
// (ComputeSiderealTime and ComputeEphemeris) writes and reads them; what
// the areas above need of a computation it publishes in the state's own
// results (the Julian Day, sidereal times, right ascensions and
// declinations, sunrise and sunset, the Moon phase).
struct EngineWorkingValues {
  // The UT date of the sidereal-time computation.
  Real48 utHours;        // may be negative east of Greenwich in the early hours
  Real48 utDayOfMonth;   // day of the UT date (fraction of the typed day kept)
  int16_t utMonth = 1;   // month of the UT date, 1 .. 12
  int32_t utYear = 0;    // wider than year: 32767 December 31 can carry into 32768
  Real48 dayOfYear;      // N, used only for the 1582 calendar switch
  Real48 julianDayAt0h;  // Julian Day at 0 h UT of the UT date
  // The day counts of the series.
  Real48 d;  // days from J2000.0 (Julian Day 2451545.0), UT
  Real48 T;  // Julian centuries from 1900.0: d / 36525 + 1

  // Fundamental arguments 1 … 33 (element 0 unused): phase in revolutions
  // at d = 0, rate in revolutions per day, and the value in radians.
  std::array<Real48, 34> argumentPhase{};
  std::array<Real48, 34> argumentRate{};
  std::array<Real48, 34> fundamentalArg{};
  Real48 arcsecToRadian;  // 3.14159 / 648000
  // Sine and cosine of every integer combination of the arguments that a
  // series term reads, by combination number.
  std::vector<Real48> combinationSine;
  std::vector<Real48> combinationCosine;

  // Series results by body index (0 Earth, 1 Sun … 10 Pluto): ecliptic
  // longitude and latitude of the mean equinox of date in radians, distance
  // in astronomical units (the Moon's in Earth radii). Sun and Moon are
  // geocentric, the rest heliocentric.
  std::array<Real48, kBodyCount + 1> seriesLongitude{};
  std::array<Real48, kBodyCount + 1> seriesLatitude{};  // element 0 unused
  std::array<Real48, kBodyCount + 1> seriesDistance{};

  // The Earth in the ecliptic plane (AU); geocentric ecliptic coordinates
  // (radians, bodies 1..10); nutation in longitude and obliquity (radians).
  Real48 earthX, earthY;
  std::array<Real48, kBodyCount + 1> geoLongitude{};
  std::array<Real48, kBodyCount + 1> geoLatitude{};
  Real48 nutationInLongitude;
  Real48 obliquity;
};

struct ObservingState {
  // --- Observer and place ---------------------------------------------------
  Real48 latitude;                  // degrees, north positive
  char locationChoice = '1';        // '1' default place, '2' typed latitude
  std::string defaultLocationName;  // ≤ 30 characters
  Real48 defaultLatitude;           // degrees
  int16_t defaultTimeZone = 0;      // hours west of Greenwich
  Real48 timeZone;                  // hours west of Greenwich, -12 .. 12

  // --- Date and time --------------------------------------------------------
  // The year of the next computation: set by the year question (and
  // EnterMoment), moved on by periodic mode at the turn of a year.
  int16_t calendarYear = 0;
  // The year of the moment shown: the year question reads into it, and the
  // sidereal-time computation sets it from calendarYear.
  int16_t year = 0;
  int16_t month = 1;       // 1 .. 12, monthValue rounded; periodic mode moves it on
  Real48 monthValue;       // the month as typed
  std::string monthName;   // ≤ 10 characters
  Real48 dayValue;         // day of the month as typed, fraction kept
  int16_t dayOfMonth = 0;  // Trunc(dayValue), for the date lines
  Real48 clockEntry;       // hours.minutes, 0 <= value < 24
  // The clock as the time question (or EnterMoment) last took it,
  // hours.minutes; kept beside clockEntry, which periodic mode advances,
  // though nothing in the program reads it back.
  Real48 clockEntryCopy;
  Real48 hourValue;       // Int(clockEntry)
  Real48 minuteValue;     // (clockEntry - Int(clockEntry)) * 100
  int16_t hourOfDay = 0;  // Trunc(hourValue), for the time lines
  // Day count of the moment: the day question reads its answer into it;
  // the engine's day count makes it day of month + UT fraction of the day.
  Real48 utDay;

  // --- Options and control --------------------------------------------------
  char viewingMode = '1';    // '1' a specific date, '2' periodic updates
  Real48 updateInterval;     // hours between periodic pictures, > 0
  char horizonChoice = '1';  // '1' north, '2' south, '3' east, '4' west
  Real48 horizonAzimuth;     // 90 north, -90 south, -180 east, 0 west
  Real48 viewElevation;      // elevation of the view centre, degrees, 0 .. 90 by 22.5
  char cricketSounds = 'n';  // 'Y' or 'y' = wanted
  // The menu key last read ('1' … '9'), or what a command left there:
  // Escape, or '0' after scrolling.
  char menuChoice = '0';
  std::array<int16_t, 10> changeFlags{};  // by ChangeEntry, elements 1-9 used
  bool firstRun = true;  // until the first picture is drawn and its menu copy made (main loop)
  // The last key periodic mode read between pictures (an extended key's
  // scan code); ';', F1's, hides the date box from then on.
  char updateKey = 'x';

  // --- Configuration copies (from the configuration record) -----------------
  char graphicsChoice = '1';  // '1' EGA, '2' CGA, '3' VGA
  // The record's two card settings, kept as read (2 and 0 for EGA and VGA,
  // 0 and 15 for CGA); nothing in the program reads them.
  int16_t cardSetting1 = 0;
  int16_t cardSetting2 = 0;

  // --- Graphics screen ------------------------------------------------------
  // Set when the graphics start, from graphicsChoice and the device.
  int16_t graphDriver = 0;                   // kDriverEga, kDriverCga or kDriverVga
  int16_t graphMode = 0;                     // the driver's mode (1, or 4 for CGA)
  int16_t screenMaxX = 0, screenMaxY = 0;    // GetMaxX, GetMaxY: pixels
  int16_t visibleMaxX = 0, visibleMaxY = 0;  // copies of screenMaxX, screenMaxY
  int16_t aspectX = 0, aspectY = 0;          // GetAspectRatio: xasp, yasp
  Real48 verticalScale = 1_r;                // screenMaxY / 350 but on EGA, 1
  // Pixels per unit of the sky sphere in the projection's x, y and depth;
  // the graphics start sets all three to 200.
  int16_t projectionScale1 = 200, projectionScale2 = 200, projectionScale3 = 200;
  // Palette indices of the sky's stars, the frames of the menu bar and the
  // dialog box, the Sun and Moon symbols, the day sky's background and the
  // constellation figures.
  int16_t starColour = kWhite;
  int16_t frameColour = kWhite;
  int16_t sunColour = kWhite;
  int16_t moonColour = kWhite;
  int16_t daySkyColour = kBlack;
  int16_t constellationColour = kWhite;

  // --- Menu bar and dialog layout ---------------------------------------------
  // Set by the layout at the start, in pixels; the images are the screen
  // under the bar and under the box, as GetImage stores them.
  std::string menuText;       // ≤ 80 characters
  int16_t lineHeight = 0;     // of menuText, with the margin
  int16_t menuTextWidth = 0;  // of menuText, with the margin
  int16_t menuLeft = 0, menuTop = 0, menuRight = 0, menuBottom = 0;
  int16_t dialogLeft = 0, dialogTop = 0, dialogRight = 0, dialogBottom = 0;
  std::vector<unsigned char> menuImage;
  std::vector<unsigned char> dialogImage;
  // Dialog line step in lineHeights (1.7 on EGA, else 1.2), set as a box
  // opens; and the pen of the dialog's text in pixels of the box's viewport.
  Real48 lineSpacing;
  int16_t textX = 0;  // left edge of every line
  int16_t textY = 0;  // top of the line being written

  // --- Bodies -----------------------------------------------------------------
  std::array<std::string, kBodyCount + 1> bodyName;  // ≤ 20 characters, 1..10
  // The magnitude each body's sky slot is drawn with (its figure size), 1..10.
  std::array<Real48, kBodyCount + 1> bodyMagnitude{};

  // --- Sky slots: the catalogue stars, then the ten bodies ----------------------
  // Points on the sphere of radius 3 in the engine's equatorial frame:
  // x = 3 cos δ cos α, y = -3 sin δ, z = -3 cos δ sin α. Slots 1 … 1620.
  std::array<Real48, kSkySlots + 1> starX{};
  std::array<Real48, kSkySlots + 1> starY{};
  std::array<Real48, kSkySlots + 1> starZ{};
  std::array<Real48, kSkySlots + 1> starMagnitude{};
  SkySlotNumber starCount = 0;  // records read minus 2
  SkySlotNumber ringSize = 0;   // starCount + 10: the slots the projection sweeps

  // --- Results of the engine (time scales, positions, Moon phase) -----------------
  // Time scales. Universal Time = local clock + timeZone; no observer
  // longitude: the sidereal time is that of the zone's own meridian.
  Real48 julianDay;          // Julian Day of the moment, UT
  Real48 localSiderealTime;  // hours, 0 .. 24
  Real48 viewSiderealTime;   // copy of localSiderealTime for the sky view
  // What the engine works with on the way to these results.
  EngineWorkingValues engine;

  std::array<Real48, kBodyCount + 1> raHours{};     // 0 .. 24, bodies 1..10
  std::array<Real48, kBodyCount + 1> decDegrees{};  // -90 .. 90, bodies 1..10
  // Local sidereal times of sunrise and sunset, and the sidereal hours of
  // daylight between them (0 .. 24).
  Real48 sunriseSiderealTime;
  Real48 sunsetSiderealTime;
  Real48 dayLength;

  // Moon phase: elongation in longitude (radians, -2π .. 2π, not reduced),
  // illuminated fraction 0..1, and "Waxing", "Waning", "Full" or "New"
  // (kept from the previous computation when the right ascensions are
  // exactly 12 hours apart).
  Real48 moonElongation;
  Real48 illuminatedFraction;
  std::string phaseWord;  // ≤ 10 characters

  // --- Sky projection: the last picture's rotation and the bodies on screen ---------
  // The local sidereal time the sky view shows, hours; copied from
  // viewSiderealTime after every computation of positions, so scrolling
  // redraws the same instant.
  Real48 projectionSiderealTime;
  // The rotation of the last picture (angles in degrees; the sines and
  // cosines were taken after multiplying by 0.0174533). ProjectPoint uses
  // them to place further points exactly like the picture's slots.
  Real48 colatitudeAngle;  // 90 - latitude
  Real48 siderealAngle;    // 180 - 15 × sidereal time in hours
  Real48 cosColatitude, sinColatitude;
  Real48 cosFacing, sinFacing;      // of horizonAzimuth
  Real48 cosSidereal, sinSidereal;  // of siderealAngle
  Real48 cosElevation, sinElevation;
  int16_t projectionCentreY = 0;  // screen row of the view centre
  // Screen point of body k (1 Sun … 10 Pluto) in the last picture, and 1
  // when it was on the front side; a body the sweep did not reach keeps
  // its older values.
  std::array<int16_t, kBodyCount + 1> bodyScreenX{};
  std::array<int16_t, kBodyCount + 1> bodyScreenY{};
  std::array<int16_t, kBodyCount + 1> bodyInView{};
  // Centre of the Sun disc (the planet finder reuses them for its circles).
  int16_t symbolCentreX = 0, symbolCentreY = 0;
  // Position angle of the Moon's bright limb for the Moon view, radians.
  Real48 brightLimbAngle;
  // The last picture in words (sky/sky_description.h), for saying only
  // what the next picture of the periodic mode changes.
  std::string lastSkyDescription;

  // --- Screens: the Moon view, the constellation finder, the planet finder -----------
  // The constellation finder: the names whose reference point is on the
  // screen in the current view, in file order (1 … constellationsListed,
  // element 0 unused); the sky without the menu bar as two screen halves
  // while the finder runs; the label box and the sky under it while a
  // label shows. The buffers are empty outside the finder.
  std::array<std::string, kMaxListedConstellations + 1> constellationList;
  int16_t constellationsListed = 0;
  std::vector<unsigned char> upperHalfImage, lowerHalfImage;
  std::vector<unsigned char> labelBackground, labelImage;
};
