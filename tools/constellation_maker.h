// Making vdome.cnm and the outline files from the IAU constellation
// boundaries as kstars-data ships them (/usr/share/kstars/cbounds.dat and
// cnames.dat).
//
// The boundaries were laid down along circles of constant right ascension
// and declination of the equinox B1875.0. cbounds.dat gives each
// constellation as a closed polygon in the J2000 frame: those edges
// precessed, with points about a degree apart. Precessed, an edge is no
// longer a circle of constant J2000 coordinate, but the outline format
// draws only such circles. So each polygon is taken back to B1875, its
// corners recovered, and every B1875 edge stored as the one J2000 segment
// of constant right ascension or declination that lies nearest to it (the
// smallest largest distance); neighbouring segments meet at common
// corners, so every outline is closed. Segments of constant declination
// that cross 0 h are cut there, because the finder interpolates right
// ascension directly. All angles here are radians.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <vector>

#include "screens/constellation_files.h"

struct SkyPoint {
  double ra = 0;   // radians; may run past 0 … 2π while a polygon is followed
  double dec = 0;  // radians
};

struct BoundaryPolygon {
  std::string name;              // as the source spells it: "Ursa Major"
  std::vector<SkyPoint> points;  // J2000
};

// cbounds.dat: ":Name" starts a polygon, then lines "raHours decDegrees flag".
// The points at the poles, which the source adds to close a polygon around
// a pole in a rectangular chart, are no part of any boundary and are
// dropped.
std::vector<BoundaryPolygon> ReadBoundaryPolygons(std::istream& in);

// cnames.dat, its "C Western" section: "hhmmss+ddmmssAbb NAME" lines, the
// label positions (J2000). Keys are the upper-case names.
struct LabelPoint {
  std::string upperName;
  SkyPoint point;
};
std::vector<LabelPoint> ReadLabelPoints(std::istream& in);

// The J2000 ↔ B1875.0 precession (IAU 1976), applied to a direction.
SkyPoint PrecessToB1875(SkyPoint j2000);
SkyPoint PrecessToJ2000(SkyPoint b1875);

// One edge of a B1875 polygon: from corner `from` to corner `to`, along
// constant declination (from.dec = to.dec) or constant right ascension.
// Right ascension is unwrapped along the polygon, so `to.ra - from.ra` is
// the signed extent that the edge really covers.
struct BoundaryEdge {
  bool constantDec = false;
  SkyPoint from, to;
};
// Recovers the B1875 edges of a J2000 polygon, alternating in kind.
// Fails (returns false) if a step of the polygon runs along neither
// coordinate, or the kinds do not alternate.
bool RecoverB1875Edges(const BoundaryPolygon& polygon, std::vector<BoundaryEdge>& edges,
                       std::string& problem);

// The J2000 outline of a recovered polygon, and how far it is at most from
// the precessed boundary (radians, measured both ways: from every stored
// point to the boundary and from every boundary point to the outline).
struct OutlineResult {
  OutlineRecord record;
  double largestDistance = 0;
  int edgeCount = 0;
};
// Measuring the distance is slow (seconds for the whole sky); without
// `measure` largestDistance stays 0 and the record is the same.
bool MakeOutline(const std::vector<BoundaryEdge>& edges, bool measure, OutlineResult& result,
                 std::string& problem);

// "Ursa Major" → "Ursa-Major": one word, so the label (the name up to its
// first blank) is whole, and a file name of letters, digits and hyphens.
std::string StoredName(const std::string& sourceName);

// Thousandths of a radian, right ascension reduced to 0 … 2π first.
int16_t RaThousandths(double ra);
int16_t DecThousandths(double dec);

// Samples of a stored outline as traced: one point per `stepRadians` of
// right ascension or declination along each segment (both ends included).
std::vector<std::vector<SkyPoint>> TraceOutline(const OutlineRecord& record, double stepRadians);

// Whether a direction lies inside a stored outline: by the parity of the
// crossings of the meridian arc from the point up to the north pole, with
// the outline's winding telling whether the north pole itself is inside.
bool OutlineContains(const OutlineRecord& record, SkyPoint point);

// The reference point of a constellation: its label position when that
// lies inside the outline, else the nearest point inside that is at least
// a degree from the outline (the source places a few labels just across a
// boundary). `moved` tells which.
SkyPoint ReferencePoint(const OutlineRecord& record, SkyPoint label, bool& moved);

// Everything the generator writes, in memory: vdome.cnm and one outline
// file per constellation (name → bytes), with the per-constellation report.
struct ConstellationFiles {
  std::vector<unsigned char> names;  // vdome.cnm
  std::vector<std::pair<std::string, std::vector<unsigned char>>> outlines;
  std::vector<std::string> report;  // one line per constellation
  double largestDistance = 0;       // radians
  std::string worstConstellation;
};
bool MakeConstellationFiles(std::istream& bounds, std::istream& names, bool measure,
                            ConstellationFiles& files, std::string& problem);
