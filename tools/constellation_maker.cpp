/*
 * Turns constellation boundary polygons and label positions into the name and outline records of
 * the program. Each polygon is precessed from J2000 to B1875, where its edges run along circles of
 * constant right ascension or declination, and is reduced there to exact edges. Each edge is then
 * precessed back and replaced by the nearest J2000 meridian or parallel, stored in thousandths of
 * a radian. The outline can be traced again from its record, both to measure how far it strays
 * from the true boundary and to find a reference point inside it. MakeConstellationFiles runs
 * these steps in order and stops at the first polygon that fails.
 */
#include "constellation_maker.h"

#include <erfa.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr double kDegree = M_PI / 180;
// A step of a source polygon runs along a B1875 circle when the other
// coordinate changes by less than this (the source's rounding leaves
// about 1e-6 rad; its points are about a degree apart).
constexpr double kAlongTolerance = 5e-5;
// Sampling of the precessed edges and of the stored outlines.
constexpr double kSampleStep = 0.1 * kDegree;

// fmod keeps the sign of its argument, so one turn either way is enough. A step from 359° to 1° is
// -358° and comes back as 2°.
double Wrap(double angle) {  // into (-π, π]
  angle = std::fmod(angle, kTwoPi);
  if (angle > M_PI) angle -= kTwoPi;
  if (angle <= -M_PI) angle += kTwoPi;
  return angle;
}

double Reduce(double angle) {  // into [0, 2π)
  angle = std::fmod(angle, kTwoPi);
  if (angle < 0) angle += kTwoPi;
  // A tiny negative angle plus 2π can round to 2π itself, which the half-open range excludes.
  return angle >= kTwoPi ? 0 : angle;
}

struct Matrices {
  double toB1875[3][3];
  double toJ2000[3][3];
  Matrices() {
    double djm0 = 0, djm = 0;
    eraEpb2jd(1875.0, &djm0, &djm);
    eraPmat76(djm0, djm, toB1875);  // J2000 → mean equator and equinox of B1875
    // The transpose of a rotation matrix is its inverse, so the two directions undo each other up
    // to rounding.
    eraTr(toB1875, toJ2000);
  }
};

const Matrices& PrecessionMatrices() {
  // Built at the first call and shared by every later precession.
  static const Matrices matrices;
  return matrices;
}

SkyPoint Rotate(const double matrix[3][3], SkyPoint p) {
  double c[3], r[3];
  eraS2c(p.ra, p.dec, c);
  eraRxp(const_cast<double(*)[3]>(matrix), c, r);  // ERFA reads it only
  SkyPoint out;
  eraC2s(r, &out.ra, &out.dec);
  // eraC2s gives right ascension between -π and π, while the callers work from 0 to 2π.
  out.ra = Reduce(out.ra);
  return out;
}

void UnitVector(SkyPoint p, double v[3]) {
  eraS2c(p.ra, p.dec, v);
}

void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double a[3], const double b[3]) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Separation(const double a[3], const double b[3]) {
  double c[3];
  Cross(a, b, c);
  // The arctangent of sine and cosine stays accurate for very small angles, where an arccosine
  // would lose digits.
  return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}

// Angular distance of p from the great-circle arc a-b (unit vectors).
double DistanceToArc(const double p[3], const double a[3], const double b[3]) {
  double n[3];
  Cross(a, b, n);
  const double length = std::sqrt(Dot(n, n));
  // Ends that coincide or lie opposite each other define no plane, and dividing by the length
  // would spoil the normal.
  if (length < 1e-15) return Separation(p, a);
  for (double& x : n) x /= length;
  // The foot of p on the circle lies between a and b when it is on the
  // inner side of both end planes.
  double ap[3], pb[3];
  Cross(a, p, ap);
  Cross(p, b, pb);
  // Rounding can push the dot product just over 1, where asin would return NaN.
  if (Dot(ap, n) >= 0 && Dot(pb, n) >= 0) return std::asin(std::min(1.0, std::fabs(Dot(p, n))));
  return std::min(Separation(p, a), Separation(p, b));
}

using Polyline = std::vector<std::array<double, 3>>;

// A run of at most 16 arcs of a polyline with a cap that holds them: a
// point farther from the cap than the best distance so far cannot come
// nearer to any of its arcs.
struct Chunk {
  // Points into the caller's polylines, which must outlive the chunk and stay where they are.
  const Polyline* line;
  size_t first, last;  // sample indices, inclusive
  double centre[3];
  double radius;
};

std::vector<Chunk> Chunks(const std::vector<Polyline>& lines) {
  std::vector<Chunk> chunks;
  for (const Polyline& line : lines) {
    for (size_t first = 0; first < line.size(); first += 16) {
      // Neighbouring chunks share a sample, so the arc between them is not lost: 40 samples give
      // 0-16, 16-32 and 32-39.
      Chunk chunk{&line, first, std::min(first + 16, line.size() - 1), {0, 0, 0}, 0};
      for (size_t i = chunk.first; i <= chunk.last; ++i)
        for (int k = 0; k < 3; ++k) chunk.centre[k] += line[i][k];
      const double norm = std::sqrt(Dot(chunk.centre, chunk.centre));
      for (double& x : chunk.centre) x /= norm;
      for (size_t i = chunk.first; i <= chunk.last; ++i)
        chunk.radius = std::max(chunk.radius, Separation(chunk.centre, line[i].data()));
      chunks.push_back(chunk);
      // The last sample is covered, and another round could only add a chunk of that one point.
      if (chunk.last + 1 >= line.size()) break;
    }
  }
  return chunks;
}

double DistanceToChunks(const double p[3], const std::vector<Chunk>& chunks) {
  double best = M_PI;
  for (const Chunk& chunk : chunks) {
    // With a centre 10° away and a radius of 2°, nothing in the chunk is nearer than 8°, so a best
    // distance of 5° rules it out without looking at its arcs.
    if (Separation(p, chunk.centre) - chunk.radius >= best) continue;
    const Polyline& line = *chunk.line;
    // A single sample has no arc, so the loop below would pass it over.
    if (chunk.first == chunk.last) best = std::min(best, Separation(p, line[chunk.first].data()));
    for (size_t i = chunk.first; i < chunk.last; ++i)
      best = std::min(best, DistanceToArc(p, line[i].data(), line[i + 1].data()));
  }
  return best;
}

// Works in one direction only: how far `from` strays from `to`. A part of `to` that `from` lacks
// goes unnoticed, which is why MakeOutline calls it both ways.
double LargestDistance(const std::vector<Polyline>& from, const std::vector<Polyline>& to) {
  const std::vector<Chunk> chunks = Chunks(to);
  double largest = 0;
  for (const Polyline& line : from)
    for (const auto& p : line) largest = std::max(largest, DistanceToChunks(p.data(), chunks));
  return largest;
}

Polyline ToPolyline(const std::vector<SkyPoint>& points) {
  Polyline line;
  for (SkyPoint p : points) {
    std::array<double, 3> v;
    UnitVector(p, v.data());
    line.push_back(v);
  }
  return line;
}

// The precessed (J2000) course of a B1875 edge, right ascension unwrapped
// along it.
std::vector<SkyPoint> PrecessedEdge(const BoundaryEdge& edge) {
  // The signed difference is taken without Wrap because the right ascensions of an edge are
  // already unwrapped; an edge around a pole may span a full turn, which Wrap would reduce to
  // nothing.
  const double extent = edge.constantDec ? edge.to.ra - edge.from.ra : edge.to.dec - edge.from.dec;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(extent) / kSampleStep)));
  std::vector<SkyPoint> samples;
  for (int i = 0; i <= steps; ++i) {
    const double f = static_cast<double>(i) / steps;
    SkyPoint p = edge.from;
    if (edge.constantDec) {
      p.ra = edge.from.ra + extent * f;
    } else {
      p.dec = edge.from.dec + extent * f;
    }
    SkyPoint q = PrecessToJ2000(p);
    // Each sample is placed the short way from the one before, so a course through 0 h goes on
    // past 2π or below 0 instead of jumping.
    if (!samples.empty()) q.ra = samples.back().ra + Wrap(q.ra - samples.back().ra);
    samples.push_back(q);
  }
  return samples;
}

// The constant right ascension nearest to a course: the smallest largest
// distance |α - α0| cos δ (a convex function of α0).
double NearestMeridian(const std::vector<SkyPoint>& course) {
  double low = course[0].ra, high = course[0].ra;
  for (SkyPoint p : course) low = std::min(low, p.ra), high = std::max(high, p.ra);
  auto largest = [&course](double ra0) {
    double worst = 0;
    for (SkyPoint p : course) worst = std::max(worst, std::fabs(p.ra - ra0) * std::cos(p.dec));
    return worst;
  };
  // A ternary search: each round drops the third that cannot hold the minimum, which relies on the
  // function being convex. After 200 rounds the interval has shrunk far below the precision of a
  // double.
  for (int i = 0; i < 200; ++i) {
    const double a = low + (high - low) / 3, b = high - (high - low) / 3;
    if (largest(a) <= largest(b)) {
      high = b;
    } else {
      low = a;
    }
  }
  return (low + high) / 2;
}

// The midpoint of the extremes keeps the largest deviation smallest: a course between 10.0° and
// 10.4° is stored at 10.2° and is at most 0.2° off.
double NearestParallel(const std::vector<SkyPoint>& course) {
  double low = course[0].dec, high = course[0].dec;
  for (SkyPoint p : course) low = std::min(low, p.dec), high = std::max(high, p.dec);
  return (low + high) / 2;
}

// The boundaries were drawn at whole seconds of time in right ascension
// and whole minutes of arc in declination; a recovered value that lies
// that close to such a value is taken to be it.
double SnapToWhole(double value, double unit, double tolerance) {
  const double whole = std::round(value / unit) * unit;
  return std::fabs(value - whole) <= tolerance ? whole : value;
}
// A second of time is 15 seconds of arc, a quarter of the unit below.
constexpr double kSecondOfTime = M_PI / 12 / 3600;
constexpr double kMinuteOfArc = kDegree / 60;

// Sorts its own copy, so the caller's order is kept. The list must not be empty, as the even case
// reads the element before the middle.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void AddSegment(OutlineRecord& record, int16_t ra1, int16_t dec1, int16_t ra2, int16_t dec2) {
  if (ra1 == ra2 && dec1 == dec2) return;  // nothing to trace
  // Records count from 1, so element 0 stays unused. The count goes on past the limit, which lets
  // MakeOutline report how many segments were needed.
  const int j = ++record.segmentCount;
  if (j > kMaxOutlineSegments) return;  // reported by the caller
  record.raStart[j] = ra1;
  record.decStart[j] = dec1;
  record.raEnd[j] = ra2;
  record.decEnd[j] = dec2;
}

// The stored value of 24 h, the end of a segment cut at 0 h going east.
const int16_t kRaFullCircle = static_cast<int16_t>(std::floor(kTwoPi * 1000));

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

SkyPoint PrecessToB1875(SkyPoint j2000) {
  return Rotate(PrecessionMatrices().toB1875, j2000);
}
SkyPoint PrecessToJ2000(SkyPoint b1875) {
  return Rotate(PrecessionMatrices().toJ2000, b1875);
}

// Stored values run from 0 to 6283. An angle of -0.001 is first reduced to 6.282185 and stored as
// 6282.
int16_t RaThousandths(double ra) {
  const long stored = std::lround(Reduce(ra) * 1000);
  return static_cast<int16_t>(std::min<long>(stored, kRaFullCircle));
}

int16_t DecThousandths(double dec) {
  return static_cast<int16_t>(std::lround(dec * 1000));
}

std::vector<BoundaryPolygon> ReadBoundaryPolygons(std::istream& in) {
  std::vector<BoundaryPolygon> polygons;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A colon opens a new polygon and the rest of the line is its name; the lines after it hold
    // right ascension in hours and declination in degrees.
    if (line[0] == ':') {
      polygons.push_back({line.substr(1), {}});
      continue;
    }
    if (polygons.empty()) continue;
    std::istringstream fields(line);
    double raHours = 0, decDegrees = 0;
    if (!(fields >> raHours >> decDegrees)) continue;
    // Right ascension has no meaning at a pole, so such a point could not be tested for a step
    // along either coordinate.
    if (std::fabs(decDegrees) >= 90 - 1e-9) continue;
    polygons.back().points.push_back({Reduce(raHours * M_PI / 12), decDegrees * kDegree});
  }
  return polygons;
}

std::vector<LabelPoint> ReadLabelPoints(std::istream& in) {
  std::vector<LabelPoint> labels;
  std::string line;
  bool western = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("C ", 0) == 0) {
      // Any heading that starts with "C " ends the section before it, so only rows under "C
      // Western" are read.
      western = line == "C Western";
      continue;
    }
    // The name starts at column 17, so 18 characters are the least that hold one. The columns
    // before it are hhmmss, a sign and ddmmss: 053000-050000 is 5.5 h, or 82.5°, and -5°.
    if (!western || line.size() < 18) continue;
    const int h = std::stoi(line.substr(0, 2)), m = std::stoi(line.substr(2, 2)),
              s = std::stoi(line.substr(4, 2));
    const int d = std::stoi(line.substr(7, 2)), dm = std::stoi(line.substr(9, 2)),
              ds = std::stoi(line.substr(11, 2));
    // The sign is kept apart from the degrees because -00 would otherwise lose it.
    const double sign = line[6] == '-' ? -1 : 1;
    LabelPoint label;
    label.upperName = line.substr(17);
    while (!label.upperName.empty() && label.upperName.back() == ' ') label.upperName.pop_back();
    label.point.ra = (h + m / 60.0 + s / 3600.0) * M_PI / 12;
    label.point.dec = sign * (d + dm / 60.0 + ds / 3600.0) * kDegree;
    labels.push_back(label);
  }
  return labels;
}

bool RecoverB1875Edges(const BoundaryPolygon& polygon, std::vector<BoundaryEdge>& edges,
                       std::string& problem) {
  edges.clear();
  std::vector<SkyPoint> points;
  for (SkyPoint p : polygon.points) {
    SkyPoint q = PrecessToB1875(p);
    // A point that repeats the previous one within the tolerance (the
    // source has some, where it cut a polygon at 0 h) adds no step.
    if (!points.empty() && std::fabs(Wrap(q.ra - points.back().ra)) < kAlongTolerance &&
        std::fabs(q.dec - points.back().dec) < kAlongTolerance)
      continue;
    points.push_back(q);
  }
  // The polygon is treated as cyclic below, so a last point that repeats the first would make a
  // step of no length.
  while (points.size() > 1 &&
         std::fabs(Wrap(points.front().ra - points.back().ra)) < kAlongTolerance &&
         std::fabs(points.front().dec - points.back().dec) < kAlongTolerance)
    points.pop_back();
  const size_t n = points.size();
  if (n < 4) {
    problem = polygon.name + ": fewer than four points";
    return false;
  }
  // Kinds of the steps i → i+1 (cyclic): true = along constant declination.
  std::vector<bool> alongDec(n);
  for (size_t i = 0; i < n; ++i) {
    const SkyPoint a = points[i], b = points[(i + 1) % n];
    const bool sameRa = std::fabs(Wrap(b.ra - a.ra)) < kAlongTolerance;
    const bool sameDec = std::fabs(b.dec - a.dec) < kAlongTolerance;
    // Neither coordinate holding still means a slanted step, which cannot be part of a B1875
    // boundary.
    if (sameRa == sameDec) {
      problem = polygon.name + ": a step along neither coordinate";
      return false;
    }
    alongDec[i] = sameDec;
  }
  // Start at a change of kind, then follow the polygon with right
  // ascension unwrapped; the closing point may come back a full turn on.
  size_t start = 0;
  while (start < n && alongDec[start] == alongDec[(start + n - 1) % n]) ++start;
  // Without a change of kind there is no corner to start from, as for a polygon that only follows
  // one parallel.
  if (start == n) {
    problem = polygon.name + ": no corner";
    return false;
  }
  std::vector<SkyPoint> path;
  std::vector<bool> kinds;
  // The start point is visited again at k = n, so `path` has one point more than `kinds` and its
  // end shows whether the polygon closed on itself or a turn further on.
  for (size_t k = 0; k <= n; ++k) {
    SkyPoint p = points[(start + k) % n];
    if (!path.empty()) p.ra = path.back().ra + Wrap(p.ra - path.back().ra);
    path.push_back(p);
    if (k < n) kinds.push_back(alongDec[(start + k) % n]);
  }
  // Close to 0 for an ordinary polygon and to 2π or -2π for one that encircles a pole.
  const double winding = path[n].ra - path[0].ra;

  struct Run {
    bool constantDec;
    double value;
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < n;) {
    size_t end = k;
    while (end < n && kinds[end] == kinds[k]) ++end;
    std::vector<double> values;
    // The point at `end` belongs to this run and to the next, so it is counted in both; a run of
    // three steps has four values.
    for (size_t i = k; i <= end; ++i) values.push_back(kinds[k] ? path[i].dec : path[i].ra);
    // Both tolerances come to 3 seconds of arc: 0.05 of a minute of arc, and 0.2 of a second of
    // time.
    const double value = kinds[k] ? SnapToWhole(Median(values), kMinuteOfArc, 0.05 * kMinuteOfArc)
                                  : SnapToWhole(Median(values), kSecondOfTime, 0.2 * kSecondOfTime);
    runs.push_back({kinds[k], value});
    k = end;
  }
  const size_t count = runs.size();
  if (count % 2 != 0 || count < 2) {
    problem = polygon.name + ": edges do not alternate";
    return false;
  }
  // Corner j joins run j and run j + 1; the last one joins the last run
  // to the first, which lies a winding further on.
  std::vector<SkyPoint> corners(count);
  for (size_t j = 0; j < count; ++j) {
    const Run& a = runs[j];
    Run b = runs[(j + 1) % count];
    if (j + 1 == count && !b.constantDec) b.value += winding;
    // One of the two runs has constant declination and the other constant right ascension, so each
    // supplies one coordinate of the corner.
    corners[j].ra = a.constantDec ? b.value : a.value;
    corners[j].dec = a.constantDec ? a.value : b.value;
  }
  for (size_t j = 0; j < count; ++j) {
    BoundaryEdge edge;
    edge.constantDec = runs[j].constantDec;
    // The last corner was moved on by the winding, so it is moved back here to meet the first edge
    // in the same turn.
    edge.from =
        j == 0 ? SkyPoint{corners[count - 1].ra - winding, corners[count - 1].dec} : corners[j - 1];
    edge.to = corners[j];
    edges.push_back(edge);
  }
  return true;
}

bool MakeOutline(const std::vector<BoundaryEdge>& edges, bool measure, OutlineResult& result,
                 std::string& problem) {
  const size_t count = edges.size();
  result = OutlineResult{};
  result.edgeCount = static_cast<int>(count);
  std::vector<std::vector<SkyPoint>> courses;
  std::vector<double> values;  // the stored constant of each edge
  for (const BoundaryEdge& edge : edges) {
    courses.push_back(PrecessedEdge(edge));
    values.push_back(edge.constantDec ? NearestParallel(courses.back())
                                      : NearestMeridian(courses.back()));
  }
  OutlineRecord& record = result.record;
  for (size_t j = 0; j < count; ++j) {
    // Kinds alternate, so the edges before and after a meridian are parallels and the other way
    // round; the constants of the neighbours give the ends of this edge.
    const size_t before = (j + count - 1) % count, after = (j + 1) % count;
    if (!edges[j].constantDec) {
      const int16_t ra = RaThousandths(values[j]);
      // Ends are rounded from the same values as the neighbouring segments, so the stored outline
      // joins up exactly.
      AddSegment(record, ra, DecThousandths(values[before]), ra, DecThousandths(values[after]));
      continue;
    }
    // Along constant declination, between the meridians of the edges
    // before and after, in the direction the course really runs.
    const std::vector<SkyPoint>& course = courses[j];
    const double a1 = Reduce(values[before]);
    // The stored meridian can lie in another turn than the course, so only the short difference
    // between them is used.
    const double offset1 = Wrap(values[before] - course.front().ra);
    const double offset2 = Wrap(values[after] - course.back().ra);
    const double a2 = a1 + (course.back().ra - course.front().ra) + (offset2 - offset1);
    const int16_t dec = DecThousandths(values[j]);
    int16_t from = RaThousandths(values[before]);
    const int16_t to = RaThousandths(values[after]);
    // Counts the passages through 0 h. From 350° to 370° the floor is 1, stored as 350° to 24 h
    // and 0 to 10°; from 10° to -10° it is -1, stored as 10° to 0 and 24 h to 350°.
    const int crossings = static_cast<int>(std::floor(a2 / kTwoPi));
    for (int c = 0; c < crossings; ++c) {  // eastwards through 0 h
      AddSegment(record, from, dec, kRaFullCircle, dec);
      from = 0;
    }
    for (int c = 0; c < -crossings; ++c) {  // westwards through 0 h
      AddSegment(record, from, dec, 0, dec);
      from = kRaFullCircle;
    }
    AddSegment(record, from, dec, to, dec);
  }
  // Checked before tracing, since TraceOutline reads as many segments as the count says.
  if (record.segmentCount > kMaxOutlineSegments) {
    problem = std::to_string(record.segmentCount) + " segments, more than the record holds";
    return false;
  }
  if (!measure) return true;
  std::vector<Polyline> truth, stored;
  for (const auto& course : courses) truth.push_back(ToPolyline(course));
  for (const auto& trace : TraceOutline(record, kSampleStep)) stored.push_back(ToPolyline(trace));
  // Stored against true finds segments that stray, and true against stored finds boundary left
  // uncovered.
  result.largestDistance = std::max(LargestDistance(stored, truth), LargestDistance(truth, stored));
  return true;
}

std::string StoredName(const std::string& sourceName) {
  std::string name;
  for (char c : sourceName) {
    // A run of other characters becomes one hyphen, and none at the start: "Canis Major" is stored
    // as "Canis-Major".
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '-') {
      name += '-';
    }
  }
  while (!name.empty() && name.back() == '-') name.pop_back();
  return name;
}

std::vector<std::vector<SkyPoint>> TraceOutline(const OutlineRecord& record, double stepRadians) {
  std::vector<std::vector<SkyPoint>> traces;
  for (int j = 1; j <= record.segmentCount; ++j) {
    const SkyPoint a{record.raStart[j] / 1000.0, record.decStart[j] / 1000.0};
    const SkyPoint b{record.raEnd[j] / 1000.0, record.decEnd[j] / 1000.0};
    // Segments are traced evenly in both coordinates, along meridians and parallels and not along
    // great circles. A right ascension from 1000 to 1100 spans 0.1 rad, which a step of 0.1°
    // divides into 58 parts.
    const double extent = std::max(std::fabs(b.ra - a.ra), std::fabs(b.dec - a.dec));
    const int steps = std::max(1, static_cast<int>(std::ceil(extent / stepRadians)));
    std::vector<SkyPoint> trace;
    for (int i = 0; i <= steps; ++i) {
      const double f = static_cast<double>(i) / steps;
      trace.push_back({a.ra + (b.ra - a.ra) * f, a.dec + (b.dec - a.dec) * f});
    }
    traces.push_back(trace);
  }
  return traces;
}

// Counts the parallels that a walk from the point to the north pole crosses; an odd count means
// inside, unless the outline encircles the north pole.
bool OutlineContains(const OutlineRecord& record, SkyPoint point) {
  point.ra = Reduce(point.ra);
  bool inside = false;
  double eastward = 0, decSum = 0;
  for (int j = 1; j <= record.segmentCount; ++j) {
    // Segments along a meridian run beside the walk and are not crossings.
    if (record.decStart[j] != record.decEnd[j]) continue;
    const double dec = record.decStart[j] / 1000.0;
    const double a1 = record.raStart[j] / 1000.0, a2 = record.raEnd[j] / 1000.0;
    eastward += a2 - a1;
    decSum += dec;
    // The range leaves out its eastern end, so a point on the meridian shared by two segments is
    // counted once.
    if (dec > point.dec && point.ra >= std::min(a1, a2) && point.ra < std::max(a1, a2))
      inside = !inside;
  }
  // The right ascension steps of a closed outline cancel out, but around a pole they add up to
  // about 6.283 in size.
  const bool aroundAPole = std::fabs(eastward) > M_PI;
  // For an outline at 60° a point at 80° has no crossing and one at 40° has one, so both answers
  // must be turned round. The sum of declinations tells which pole is meant.
  if (aroundAPole && decSum > 0) inside = !inside;  // the north pole is inside
  return inside;
}

SkyPoint ReferencePoint(const OutlineRecord& record, SkyPoint label, bool& moved) {
  moved = false;
  if (OutlineContains(record, label)) return label;
  moved = true;
  double labelVector[3];
  UnitVector(label, labelVector);
  struct Candidate {
    double separation;
    SkyPoint point;
  };
  std::vector<Candidate> candidates;
  const double step = 0.1 * kDegree;
  for (double dec = -M_PI / 2 + step; dec < M_PI / 2; dec += step) {
    // The step widens with declination to keep the grid even on the sky: 0.2° of right ascension
    // at declination 60°. The floor of 0.05 keeps it from growing without limit near the poles.
    for (double ra = 0; ra < kTwoPi; ra += step / std::max(0.05, std::cos(dec))) {
      const SkyPoint p{ra, dec};
      double v[3];
      UnitVector(p, v);
      const double separation = Separation(v, labelVector);
      // The distance is tested first because it is cheaper than going through the whole outline.
      if (separation < 20 * kDegree && OutlineContains(record, p))
        candidates.push_back({separation, p});
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.separation < b.separation; });
  std::vector<Polyline> outline;
  for (const auto& trace : TraceOutline(record, kSampleStep)) outline.push_back(ToPolyline(trace));
  // The chunks point into `outline`, which has to stay unchanged while they are used.
  const std::vector<Chunk> chunks = Chunks(outline);
  for (const Candidate& c : candidates) {
    double v[3];
    UnitVector(c.point, v);
    // Candidates are sorted by distance from the label, so the first one at least 1° from the
    // outline is also the nearest such point.
    if (DistanceToChunks(v, chunks) >= kDegree) return c.point;
  }
  // A narrow constellation may have no point that far in, and then the nearest inside point is
  // used; with no candidate at all the label stays.
  return candidates.empty() ? label : candidates.front().point;
}

bool MakeConstellationFiles(std::istream& bounds, std::istream& namesIn, bool measure,
                            ConstellationFiles& files, std::string& problem) {
  // Filled only after every polygon has succeeded, so a failure leaves it empty.
  files = ConstellationFiles{};
  const std::vector<BoundaryPolygon> polygons = ReadBoundaryPolygons(bounds);
  std::map<std::string, SkyPoint> labels;
  for (const LabelPoint& label : ReadLabelPoints(namesIn)) labels[label.upperName] = label.point;

  struct Made {
    ConstellationRecord record;
    OutlineResult outline;
    bool referenceMoved = false;
  };
  std::map<std::string, Made> made;  // sorted by stored name
  for (const BoundaryPolygon& polygon : polygons) {
    const std::string name = StoredName(polygon.name);
    // The name is also the key of `made`, so two polygons whose names reduce to the same stored
    // form are refused.
    if (name.empty() || name.size() > static_cast<size_t>(kMaxConstellationNameLength) ||
        !IsSafeOutlineName(name) || made.count(name)) {
      problem = polygon.name + ": no usable name";
      return false;
    }
    // The lookup uses the source name in capitals, with its spaces, and not the hyphenated stored
    // form.
    const auto label = labels.find(Upper(polygon.name));
    if (label == labels.end()) {
      problem = polygon.name + ": no label position in the names file";
      return false;
    }
    std::vector<BoundaryEdge> edges;
    Made m;
    if (!RecoverB1875Edges(polygon, edges, problem)) return false;
    if (!MakeOutline(edges, measure, m.outline, problem)) {
      // MakeOutline does not know the name, so it is added here; RecoverB1875Edges puts it in by
      // itself.
      problem = polygon.name + ": " + problem;
      return false;
    }
    m.record.name = name;
    bool moved = false;
    const SkyPoint reference = ReferencePoint(m.outline.record, label->second, moved);
    m.record.ra = RaThousandths(reference.ra);
    m.record.dec = DecThousandths(reference.dec);
    m.referenceMoved = moved;
    made[name] = m;
  }
  // Both outputs are filled in one pass over the map, so name records and outlines share the same
  // order whatever the order of the source.
  for (const auto& [name, m] : made) {
    const auto record = EncodeConstellationRecord(m.record);
    files.names.insert(files.names.end(), record.begin(), record.end());
    const auto outline = EncodeOutlineRecord(m.outline.record);
    files.outlines.push_back({name, std::vector<unsigned char>(outline.begin(), outline.end())});
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(3);
    line << name << ": " << m.outline.edgeCount << " edges, " << m.outline.record.segmentCount
         << " segments, largest distance " << m.outline.largestDistance / kDegree << " deg";
    if (m.referenceMoved) line << "; label position outside, reference point moved inside";
    files.report.push_back(line.str());
    // On a tie the constellation that comes first by name is kept.
    if (m.outline.largestDistance > files.largestDistance) {
      files.largestDistance = m.outline.largestDistance;
      files.worstConstellation = name;
    }
  }
  return true;
}
