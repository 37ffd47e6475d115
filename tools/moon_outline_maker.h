// Making moon.dat and mface.dat from an albedo map of the whole Moon
// (stellarium-data's textures/moon.png: equirectangular, longitude 0 in
// the centre column, east to the right, north up).
//
// The near side is projected orthographically onto the Moon view's disc in
// file coordinates (pixels of the 640 × 350 layout), the dark maria are
// found by a threshold after a light blur, the seas that join one another
// are parted at their narrow necks, and the outlines are traced and
// simplified into polylines of whole file pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GreyImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // row by row
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads a PNG as grey levels (the mean of red, green and blue). False if
// the file cannot be read as PNG.
bool ReadGreyPng(const std::string& path, GreyImage& image);
bool WriteGreyPng(const std::string& path, const GreyImage& image);

// How the Moon is seen: the sub-observer point (the libration) and a turn
// in the picture plane, and where its disc lies in file coordinates.
struct MoonPose {
  double subObserverLongitude = -2;  // degrees, east positive
  double subObserverLatitude = 6;    // degrees, north positive
  double turn = 2;                   // degrees, counter-clockwise on the screen
  double centreX = 0, centreY = 0;   // disc centre, file pixels
  double radiusX = 0, radiusY = 0;   // semi-axes, file pixels
};

// The pose that fits the Moon view: the disc drawn with radius
// dialogRight div 4 across and that times the aspect ratio down, centred
// where the mapping puts the file point (1.075 a, 0.9 b).
MoonPose MoonViewPose(int a, int b);

// Selenographic longitude and latitude (degrees) seen at a file point;
// false off the disc.
bool FileToMoon(const MoonPose& pose, double x, double y, double& longitude, double& latitude);
// The file point where a place on the Moon is seen; false on the far side.
bool MoonToFile(const MoonPose& pose, double longitude, double latitude, double& x, double& y);

// The map's grey level at a place (bilinear).
double MapGrey(const GreyImage& map, double longitude, double latitude);

// The maria that the outlines part from one another, with their centres
// (selenographic degrees, east and north positive; the IAU's).
struct NamedSea {
  const char* name;
  double longitude, latitude;
};
constexpr std::array<NamedSea, 27> kNamedSeas = {{
    {"Oceanus Procellarum", -57.4, 18.4}, {"Mare Imbrium", -15.6, 32.8},
    {"Mare Serenitatis", 17.5, 28.0},     {"Mare Tranquillitatis", 31.4, 8.5},
    {"Mare Crisium", 59.1, 17.0},         {"Mare Fecunditatis", 51.3, -7.8},
    {"Mare Nectaris", 35.5, -15.2},       {"Mare Nubium", -16.6, -21.3},
    {"Mare Humorum", -38.6, -24.4},       {"Mare Vaporum", 3.6, 13.3},
    {"Mare Cognitum", -23.1, -10.0},      {"Mare Insularum", -30.9, 7.5},
    {"Mare Frigoris", 1.4, 56.0},         {"Sinus Medii", 1.7, 2.4},
    {"Sinus Aestuum", -8.8, 10.9},        {"Sinus Iridum", -31.5, 44.1},
    {"Sinus Roris", -46.4, 54.0},         {"Lacus Somniorum", 29.2, 38.0},
    {"Palus Putredinis", 0.4, 26.5},      {"Mare Spumans", 65.1, 1.1},
    {"Mare Undarum", 68.4, 6.8},          {"Mare Marginis", 86.1, 13.3},
    {"Mare Smythii", 87.5, -1.3},         {"Mare Anguis", 67.7, 22.6},
    {"Mare Humboldtianum", 81.5, 56.8},   {"Lacus Mortis", 27.2, 45.0},
    {"Palus Epidemiarum", -28.2, -32.0},
}};

// Lines that part seas the map joins broadly, across the join from shore
// to shore (selenographic degrees): Mare Vaporum from Mare Serenitatis
// across the gap in the Haemus, and Mare Nubium from Mare Cognitum and
// Mare Humorum west of Bullialdus; and Oceanus Procellarum across its
// waist from the western shore to the bright ground of Kepler, so that one
// fill tints the ocean's northern part, not a tenth of the disc.
struct SeaCut {
  const char* between;
  double longitude1, latitude1, longitude2, latitude2;
};
constexpr std::array<SeaCut, 3> kSeaCuts = {{
    {"Mare Vaporum | Mare Serenitatis", 6.2, 18.2, 15.1, 14.6},
    {"Mare Nubium | Mare Cognitum", -15.8, -16.9, -20.4, -29.6},
    {"Oceanus Procellarum, north | south", -63.9, 2.8, -41.1, 8.5},
}};

struct Polyline2 {
  std::vector<std::pair<int, int>> points;  // whole file pixels
};

struct MoonOutlineOptions {
  double blurSigma = 1.5;  // file pixels
  double threshold = 76;   // grey level; darker is mare
  double simplify = 1.5;   // file pixels
  int smallestMare = 150;  // file pixels² (smaller dark spots are craters)
  double neckRatio = 0.7;  // seas part where the pass is narrower than this part of their width
};

// The whole result: the polylines and what was measured on the way.
struct MoonOutlines {
  std::vector<Polyline2> lines;  // closed mare outlines and dividing lines
  int dividingLines = 0;
  int unplacedCuts = 0;     // cuts of kSeaCuts that met no outline at an end
  double mareFraction = 0;  // of the disc
  // Per file pixel of the frame: 1 + the index in kNamedSeas of the sea
  // it belongs to, 0 for highland and for dark patches of no named sea.
  std::vector<uint8_t> region;
  int frameWidth = 0, frameHeight = 0, frameLeft = 0, frameTop = 0;
  int vertexCount = 0;
};
MoonOutlines MakeMoonOutlines(const GreyImage& map, const MoonPose& pose,
                              const MoonOutlineOptions& options);

// The title screen's Moon face in file coordinates of the face mapping
// (drawn at 0.4 of its size, the file's screen centre (319, 174) moved to
// 24 % of the width and 40 % of the height): the limb, an ellipse of
// `radiusX` across and radiusX × 0.7292 down so that it shows round, and
// the mare outlines of `moon` scaled to it and simplified again.
std::vector<Polyline2> MakeMoonFace(const MoonOutlines& moon, const MoonPose& pose, double radiusX);

// Where a seed of the Moon view lies: the sea around it (empty when none)
// and its distance to the nearest line of the outlines, file pixels.
struct SeedPlace {
  std::string sea;
  double margin = 0;
};
SeedPlace PlaceOfSeed(const MoonOutlines& moon, double x, double y);

// The outline-file text: the first vertex (a, b) alone, then each polyline
// after a pen lift.
std::string OutlineFileText(int a, int b, const std::vector<Polyline2>& lines);
