// make_icon OUTDIR NAME SIZE...: the program's icon, the Moon as the Moon
// view draws it, written as OUTDIR/SIZE/NAME.png for each SIZE (pixels)
// and as OUTDIR/scalable/NAME.svg.
//
// The picture comes from the program's own data and routines: the Moon's
// position and phase for a fixed evening through the engine, the turn of
// the disc and the tilt of its terminator as the Moon view computes them,
// the outlines of moon.dat (read from the current directory) through the
// Moon view's mapping, and the seas the view tints from its seeds. It is
// kept as shapes in display units (the screen's pixels are not square:
// 640 × 350 shown at 4:3) scaled to the disc's radius, so that the SVG and
// every PNG are drawn from the same paths: the disc, the lit part bounded
// by the limb and the terminator, the tinted seas, the sea outlines over
// the lit part, and a dark rim inside a transparent margin, so that the
// icon stands out on light panels as well as on dark ones. The PNGs are
// rendered here with 8 × 8 samples a pixel.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "astro/body_tables.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"
#include "programs/scene.h"
#include "screens/moon_seas.h"
#include "screens/outline_file.h"
#include "screens/outline_mapping.h"
#include "shell/compute_positions.h"
#include "shell/graphics_start.h"
#include "shell/menu_layout.h"
#include "sky/moon_phase_picture.h"
#include "state/observing_state.h"

namespace {

constexpr int kSamples = 8;  // per icon pixel, along each axis
// The transparent margin on each side, as a part of the icon's width.
constexpr double kMargin = 1.0 / 16;
// The dark rim inside the limb, as a part of the disc's radius, and at
// least this many pixels wide on the small icons.
constexpr double kRimWidth = 0.035;
constexpr double kRimMinPixels = 1.5;
// Below this size (pixels) the sea outlines are left out: at 48 pixels and
// under the shores lie a pixel or two apart, and their lines only make a
// grey lattice over the lit part. The tints still mark the seas.
constexpr int kOutlineMinSize = 64;
// Outlines are at least this wide (pixels) where they are drawn: one
// screen pixel of the view is thinner than that below 256 pixels.
constexpr double kOutlineMinPixels = 0.7;
// The terminator's half circle is sampled this finely.
constexpr int kTerminatorSteps = 360;
// The limb's arc of the lit part, points per full turn.
constexpr int kLimbSteps = 720;
constexpr int kJoinSides = 12;  // of the polygon that rounds a line's corner
constexpr double kPi = 3.14159265358979323846;
constexpr int kSvgSize = 256;  // the scalable icon's nominal width

// The colours of the parts not on the screen's palette: the dark side
// (the faint light of the Earth) and the rim.
constexpr unsigned kDarkSideColour = 0x2e3440;
constexpr unsigned kRimColour = 0x15171c;

// The Moon view for the evening of 9 December 1989 at 34° N, 20:00 Pacific
// time: the Moon waxing gibbous, three days before full.
SkyScene IconEvening() {
  SkyScene scene;
  scene.graphicsChoice = '3';
  scene.latitude = 34_r;
  scene.year = 1989;
  scene.month = 12_r;
  scene.day = 9_r;
  scene.clock = 20_r;
  scene.timeZone = 8_r;
  scene.horizonChoice = '3';
  return scene;
}

struct Point {
  double x = 0, y = 0;
};
using Ring = std::vector<Point>;

double Cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double SignedArea(const Ring& ring) {
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Point a = ring[i], b = ring[(i + 1) % ring.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

bool InsideRing(const Ring& ring, Point p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// The Moon in display units: the disc's centre at the origin, its radius
// 1, y down.
struct MoonShapes {
  Ring lit;                             // empty when nothing is lit
  std::vector<std::vector<Ring>> seas;  // each: outer ring, then its islands
  std::vector<Ring> outlines;           // polylines; a closed one repeats its start
  unsigned litColour = 0, seaColour = 0, lineColour = 0;
  double lineWidth = 0;  // one screen pixel, in disc radii
};

// The lit part: the terminator, the near half of its tilted great circle,
// and the arc of the limb on the side of the view's fill seed.
Ring LitPart(const MoonPhaseParameters& phase, int screenRadius) {
  if (!phase.fillWanted) return {};
  const double a = phase.rotationA.ToDouble() * kPi / 180;
  const double tilt = phase.terminatorAngle.ToDouble();
  const double ca = std::cos(a), sa = std::sin(a), ci = std::cos(tilt), si = std::sin(tilt);
  // The seed one pixel inside the limb on the fill side (the centre for 0).
  const Point seed{phase.fillSide * (1 - 1.0 / screenRadius), 0};
  Ring disc;
  for (int k = 0; k < kLimbSteps; ++k) {
    const double t = 2 * kPi * k / kLimbSteps;
    disc.push_back({std::cos(t), std::sin(t)});
  }
  // A terminator on the limb (new or full to the degree) hides its whole
  // circle: the fill takes the disc.
  if (std::abs(si) < 1e-9) return disc;

  // The viewer is 100000 pixels away: the perspective moves no point by a
  // thousandth of the radius and is left out.
  Ring terminator;
  const double start = si > 0 ? 0 : kPi;
  for (int k = 0; k <= kTerminatorSteps; ++k) {
    const double theta = start + kPi * k / kTerminatorSteps;
    const double x = ci * std::sin(theta), y = std::cos(theta);
    terminator.push_back({x * ca - y * sa, x * sa + y * ca});
  }
  const double from = std::atan2(terminator.back().y, terminator.back().x);
  const double to = std::atan2(terminator.front().y, terminator.front().x);
  for (int direction : {+1, -1}) {
    Ring part = terminator;
    double sweep = direction * (to - from);
    while (sweep <= 0) sweep += 2 * kPi;
    const int steps = std::max(1, int(std::ceil(sweep / (2 * kPi) * kLimbSteps)));
    for (int k = 1; k < steps; ++k) {
      const double t = from + direction * sweep * k / steps;
      part.push_back({std::cos(t), std::sin(t)});
    }
    if (InsideRing(part, seed)) return part;
  }
  return {};
}

// The outlines of moon.dat in file coordinates, as the outline reader
// takes them: a line of one blank lifts the pen, an x line with no y line
// at the end draws nothing. The first vertex is the mapping's reference.
std::vector<std::vector<std::pair<int, int>>> ReadOutlines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + fileName);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<std::vector<std::pair<int, int>>> polylines;
  if (lines.size() < 2) throw std::runtime_error(fileName + " holds no vertex");
  polylines.push_back({{OutlineLineValue(lines[0]), OutlineLineValue(lines[1])}});
  bool penDown = true;
  for (size_t i = 2; i + 1 < lines.size();) {
    if (lines[i] == " ") {
      penDown = false;
      ++i;
      continue;
    }
    const std::pair<int, int> vertex{OutlineLineValue(lines[i]), OutlineLineValue(lines[i + 1])};
    i += 2;
    if (!penDown) polylines.emplace_back();
    polylines.back().push_back(vertex);
    penDown = true;
  }
  return polylines;
}

// The outlines as a plane graph: the seas are its faces. moon.dat's lines
// meet only at shared vertices (the dividing lines end on shore vertices),
// so a vertex is a file point.
class OutlineGraph {
 public:
  OutlineGraph(const std::vector<std::vector<std::pair<int, int>>>& polylines,
               const std::vector<Ring>& shapes) {
    for (size_t p = 0; p < polylines.size(); ++p) {
      for (size_t k = 1; k < polylines[p].size(); ++k) {
        const int u = Vertex(polylines[p][k - 1], shapes[p][k - 1]);
        const int v = Vertex(polylines[p][k], shapes[p][k]);
        if (u == v || std::count(next_[u].begin(), next_[u].end(), v)) continue;
        next_[u].push_back(v);
        next_[v].push_back(u);
      }
    }
    for (size_t u = 0; u < next_.size(); ++u) {
      std::sort(next_[u].begin(), next_[u].end(),
                [&](int a, int b) { return Angle(u, a) < Angle(u, b); });
    }
    component_.assign(next_.size(), -1);
    int count = 0;
    for (size_t start = 0; start < next_.size(); ++start) {
      if (component_[start] >= 0) continue;
      std::vector<int> stack = {int(start)};
      component_[start] = count;
      while (!stack.empty()) {
        const int u = stack.back();
        stack.pop_back();
        for (int v : next_[u]) {
          if (component_[v] < 0) {
            component_[v] = count;
            stack.push_back(v);
          }
        }
      }
      ++count;
    }
  }

  // The face that holds p: its outer ring, then the rings of the outline
  // islands directly inside it. Empty if p lies outside every outline.
  std::vector<Ring> FaceAround(Point p) const {
    std::set<int> passed;  // components whose outside p lies in
    for (;;) {
      int from = -1, to = -1;
      double nearest = HUGE_VAL;
      for (size_t u = 0; u < next_.size(); ++u) {
        if (passed.count(component_[u])) continue;
        for (int v : next_[u]) {
          const Point a = at_[u], b = at_[v];
          if ((a.y > p.y) == (b.y > p.y)) continue;
          const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
          if (x > p.x && x < nearest) {
            nearest = x;
            from = int(u);
            to = v;
          }
        }
      }
      if (from < 0) return {};
      if (Cross(at_[from], at_[to], p) < 0) std::swap(from, to);
      Ring boundary = TraceLeftFace(from, to);
      if (SignedArea(boundary) > 0) {
        std::vector<Ring> face = {boundary};
        AddIslands(component_[from], face);
        return face;
      }
      passed.insert(component_[from]);
    }
  }

 private:
  int Vertex(std::pair<int, int> file, Point at) {
    const auto [it, added] = index_.emplace(file, int(at_.size()));
    if (added) {
      at_.push_back(at);
      next_.emplace_back();
    }
    return it->second;
  }

  double Angle(size_t u, int v) const {
    return std::atan2(at_[v].y - at_[u].y, at_[v].x - at_[u].x);
  }

  // The boundary of the face on the left of the edge from → to: at each
  // vertex the walk goes on along the edge next clockwise from the one it
  // came by.
  Ring TraceLeftFace(int from, int to) const {
    Ring ring;
    int u = from, v = to;
    do {
      ring.push_back(at_[u]);
      const std::vector<int>& around = next_[v];
      const size_t back = std::find(around.begin(), around.end(), u) - around.begin();
      const int w = around[(back + around.size() - 1) % around.size()];
      u = v;
      v = w;
    } while (u != from || v != to);
    return ring;
  }

  // The outline islands (closed rings on their own) inside the face's
  // outer ring and not inside another of them.
  void AddIslands(int outerComponent, std::vector<Ring>& face) const {
    std::vector<Ring> inside;
    std::set<int> seen = {outerComponent};
    for (size_t u = 0; u < next_.size(); ++u) {
      const int c = component_[u];
      if (seen.count(c)) continue;
      seen.insert(c);
      if (!InsideRing(face[0], at_[u])) continue;
      Ring ring;
      int previous = -1, v = int(u);
      do {
        if (next_[v].size() != 2) throw std::runtime_error("moon.dat: a sea holds an open outline");
        ring.push_back(at_[v]);
        const int w = next_[v][0] == previous ? next_[v][1] : next_[v][0];
        previous = v;
        v = w;
      } while (v != int(u));
      inside.push_back(ring);
    }
    for (size_t i = 0; i < inside.size(); ++i) {
      bool nested = false;
      for (size_t j = 0; j < inside.size(); ++j) {
        if (j != i && InsideRing(inside[j], inside[i][0])) nested = true;
      }
      if (!nested) face.push_back(inside[i]);
    }
  }

  std::map<std::pair<int, int>, int> index_;
  std::vector<Point> at_;
  std::vector<std::vector<int>> next_;  // neighbours, by angle
  std::vector<int> component_;
};

MoonShapes MoonOfTheView(ObservingState& state, Device& device) {
  int xasp = 0, yasp = 0;
  GetAspectRatio(device, xasp, yasp);
  const double aspect = double(xasp) / yasp;  // rows per display unit
  const int centreX = (state.dialogRight - state.dialogLeft) / 2;
  const int centreY = (state.dialogBottom - state.dialogTop) / 2;
  const int radius = state.dialogRight / 4;
  const auto toDisc = [&](double x, double y) {
    return Point{(x - centreX) / radius, (y - centreY) / aspect / radius};
  };

  MoonShapes moon;
  moon.lit = LitPart(MoonViewPhaseParameters(state), radius);
  moon.lineWidth = 1.0 / radius;
  moon.litColour = DisplayedColour(device, kWhite);
  moon.seaColour = DisplayedColour(device, kLightBlue);
  moon.lineColour = DisplayedColour(device, kBlack);

  // The view's mapping, without its truncation to whole pixels.
  const auto polylines = ReadOutlines("moon.dat");
  OutlineMapping mapping = MoonViewMapping(state);
  AnchorOutlineMapping(mapping, polylines[0][0].first, polylines[0][0].second);
  const double s = mapping.scale.ToDouble(), v = mapping.verticalScale.ToDouble();
  for (const auto& polyline : polylines) {
    Ring ring;
    for (const auto& [fileX, fileY] : polyline) {
      ring.push_back(toDisc(mapping.halfW + fileX * s - mapping.offsetX,
                            mapping.halfH + fileY * v * s - mapping.offsetY));
    }
    moon.outlines.push_back(ring);
  }

  // The seas the view tints: the faces of the outlines around its seeds,
  // each once; a seed on the dark part tints nothing.
  const OutlineGraph graph(polylines, moon.outlines);
  std::set<std::pair<double, double>> tinted;
  for (const OutlinePoint& seed : SeaSeeds(MapSeaPoints(mapping), state.phaseWord)) {
    const Point at = toDisc(seed.x, seed.y);
    if (moon.lit.empty() || !InsideRing(moon.lit, at)) continue;
    std::vector<Ring> face = graph.FaceAround(at);
    if (face.empty()) throw std::runtime_error("moon.dat: a sea seed lies outside every outline");
    if (tinted.insert({face[0][0].x, face[0][0].y}).second) moon.seas.push_back(face);
  }
  // The reference vertex stands alone: no line.
  moon.outlines.erase(moon.outlines.begin());
  return moon;
}

// Where the disc lies on an icon of `size` pixels.
struct Placement {
  double centre = 0, radius = 0, rim = 0;  // pixels
};

Placement PlaceDisc(double size, bool pixelRim) {
  Placement p;
  p.centre = size / 2;
  p.radius = size * (0.5 - kMargin);
  p.rim = p.radius * kRimWidth;
  if (pixelRim) p.rim = std::max(p.rim, kRimMinPixels);
  return p;
}

// The icon's parts as bits of each sample.
enum SampleBit : unsigned char { kLit = 1, kSea = 2, kLine = 4 };

class SampleGrid {
 public:
  explicit SampleGrid(int size) : n_(size * kSamples), bits_(size_t(n_) * n_) {}

  // Sets `bit` on the samples inside the rings (even-odd), in sample units.
  void Fill(const std::vector<Ring>& rings, unsigned char bit) {
    double top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const Ring& ring : rings) {
      for (const Point& p : ring) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
      }
    }
    const int first = std::max(0, int(std::floor(top))),
              last = std::min(n_ - 1, int(std::ceil(bottom)));
    std::vector<double> crossings;
    for (int row = first; row <= last; ++row) {
      const double y = row + 0.5;
      crossings.clear();
      for (const Ring& ring : rings) {
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
          const Point a = ring[i], b = ring[j];
          if ((a.y > y) != (b.y > y))
            crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const int from = std::max(0, int(std::ceil(crossings[k] - 0.5)));
        const int to = std::min(n_ - 1, int(std::floor(crossings[k + 1] - 0.5)));
        for (int x = from; x <= to; ++x) bits_[size_t(row) * n_ + x] |= bit;
      }
    }
  }

  // Sets `bit` under a line of `width` along the polyline, with round
  // corners and ends.
  void Stroke(const Ring& line, double width, unsigned char bit) {
    const double half = width / 2;
    for (size_t k = 0; k < line.size(); ++k) {
      Ring join;
      for (int i = 0; i < kJoinSides; ++i) {
        const double t = 2 * kPi * i / kJoinSides;
        join.push_back({line[k].x + half * std::cos(t), line[k].y + half * std::sin(t)});
      }
      Fill({join}, bit);
      if (k == 0) continue;
      const Point a = line[k - 1], b = line[k];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      if (length == 0) continue;
      const double nx = -(b.y - a.y) / length * half, ny = (b.x - a.x) / length * half;
      Fill({{{a.x + nx, a.y + ny},
             {b.x + nx, b.y + ny},
             {b.x - nx, b.y - ny},
             {a.x - nx, a.y - ny}}},
           bit);
    }
  }

  unsigned char At(int x, int y) const { return bits_[size_t(y) * n_ + x]; }

 private:
  int n_;
  std::vector<unsigned char> bits_;
};

Ring Scaled(const Ring& ring, double centre, double scale) {
  Ring out;
  for (const Point& p : ring) out.push_back({centre + p.x * scale, centre + p.y * scale});
  return out;
}

// RGBA pixels of a size × size icon, rows top down.
std::vector<unsigned char> RenderIcon(const MoonShapes& moon, int size) {
  const Placement place = PlaceDisc(size, true);
  const double centre = place.centre * kSamples, scale = place.radius * kSamples;
  SampleGrid grid(size);
  if (!moon.lit.empty()) grid.Fill({Scaled(moon.lit, centre, scale)}, kLit);
  for (const std::vector<Ring>& sea : moon.seas) {
    std::vector<Ring> rings;
    for (const Ring& ring : sea) rings.push_back(Scaled(ring, centre, scale));
    grid.Fill(rings, kSea);
  }
  if (size >= kOutlineMinSize) {
    const double width = std::max(kOutlineMinPixels, moon.lineWidth * place.radius) * kSamples;
    for (const Ring& line : moon.outlines) grid.Stroke(Scaled(line, centre, scale), width, kLine);
  }

  const double outer = place.radius * kSamples, inner = (place.radius - place.rim) * kSamples;
  std::vector<unsigned char> rgba(size_t(size) * size * 4);
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sj = 0; sj < kSamples; ++sj) {
        for (int si = 0; si < kSamples; ++si) {
          const int x = i * kSamples + si, y = j * kSamples + sj;
          const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
          if (distance > outer) continue;
          const unsigned bits = grid.At(x, y);
          unsigned colour = kDarkSideColour;
          if (distance > inner) {
            colour = kRimColour;
          } else if (bits & kLit) {
            colour = (bits & kLine)  ? moon.lineColour
                     : (bits & kSea) ? moon.seaColour
                                     : moon.litColour;
          }
          r += (colour >> 16) & 0xff;
          g += (colour >> 8) & 0xff;
          b += colour & 0xff;
          ++covered;
        }
      }
      unsigned char* out = &rgba[(size_t(j) * size + i) * 4];
      if (covered > 0) {
        out[0] = static_cast<unsigned char>(std::lround(r / covered));
        out[1] = static_cast<unsigned char>(std::lround(g / covered));
        out[2] = static_cast<unsigned char>(std::lround(b / covered));
        out[3] = static_cast<unsigned char>(std::lround(255.0 * covered / (kSamples * kSamples)));
      }
    }
  }
  return rgba;
}

std::string Hex(unsigned colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", colour & 0xffffff);
  return text;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// SVG path data of rings, each closed, or of open polylines (a polyline
// that ends where it starts is closed).
std::string PathData(const std::vector<Ring>& rings, double centre, double scale, bool closeAll) {
  std::ostringstream d;
  for (const Ring& ring : rings) {
    const Ring at = Scaled(ring, centre, scale);
    const bool closed =
        closeAll || (at.size() > 2 && at.front().x == at.back().x && at.front().y == at.back().y);
    const size_t count = closed && !closeAll ? at.size() - 1 : at.size();
    for (size_t k = 0; k < count; ++k) {
      d << (k == 0 ? "M" : "L") << Number(at[k].x) << " " << Number(at[k].y);
    }
    if (closed) d << "Z";
  }
  return d.str();
}

std::string RenderSvg(const MoonShapes& moon) {
  const Placement place = PlaceDisc(kSvgSize, false);
  const double c = place.centre, r = place.radius;
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kSvgSize << "\" height=\""
      << kSvgSize << "\" viewBox=\"0 0 " << kSvgSize << " " << kSvgSize << "\">\n"
      << "<title>Vesper Dome</title>\n";
  const std::string lit = moon.lit.empty() ? "" : PathData({moon.lit}, c, r, true);
  svg << "<defs><clipPath id=\"lit\"><path d=\"" << lit << "\"/></clipPath></defs>\n"
      << "<circle cx=\"" << Number(c) << "\" cy=\"" << Number(c) << "\" r=\"" << Number(r)
      << "\" fill=\"" << Hex(kDarkSideColour) << "\"/>\n";
  if (!lit.empty()) {
    svg << "<path d=\"" << lit << "\" fill=\"" << Hex(moon.litColour) << "\"/>\n"
        << "<g clip-path=\"url(#lit)\">\n";
    for (const std::vector<Ring>& sea : moon.seas) {
      svg << "<path d=\"" << PathData(sea, c, r, true) << "\" fill=\"" << Hex(moon.seaColour)
          << "\" fill-rule=\"evenodd\"/>\n";
    }
    svg << "<path d=\"" << PathData(moon.outlines, c, r, false) << "\" fill=\"none\" stroke=\""
        << Hex(moon.lineColour) << "\" stroke-width=\"" << Number(moon.lineWidth * r)
        << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n"
        << "</g>\n";
  }
  svg << "<circle cx=\"" << Number(c) << "\" cy=\"" << Number(c) << "\" r=\""
      << Number(r - place.rim / 2) << "\" fill=\"none\" stroke=\"" << Hex(kRimColour)
      << "\" stroke-width=\"" << Number(place.rim) << "\"/>\n"
      << "</svg>\n";
  return svg.str();
}

bool WriteRgbaPng(const std::string& path, const std::vector<unsigned char>& rgba, int size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
      png_write_row(png, const_cast<unsigned char*>(&rgba[size_t(y) * size * 4]));
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_icon OUTDIR NAME SIZE...\n";
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path outDir = argv[1];
  const std::string name = argv[2];
  try {
    DevicePtr device = CreateHeadlessDevice("", ".");
    ObservingState state;
    state.graphicsChoice = '3';
    StartGraphics(state, *device);
    FillBodyTables(state);
    LayoutMenuAndDialog(state, *device);
    SetSceneState(state, IconEvening());
    ComputePositions(state);
    const MoonShapes moon = MoonOfTheView(state, *device);

    for (int k = 3; k < argc; ++k) {
      const int size = std::atoi(argv[k]);
      if (size < 16 || size > 1024) {
        std::cerr << "make_icon: SIZE must be from 16 to 1024 pixels, not " << argv[k] << "\n";
        return 2;
      }
      const fs::path folder = outDir / std::to_string(size);
      fs::create_directories(folder);
      const fs::path path = folder / (name + ".png");
      if (!WriteRgbaPng(path.string(), RenderIcon(moon, size), size)) {
        std::cerr << "make_icon: cannot write " << path << "\n";
        return 1;
      }
    }
    const fs::path folder = outDir / "scalable";
    fs::create_directories(folder);
    const fs::path path = folder / (name + ".svg");
    std::ofstream svg(path, std::ios::binary | std::ios::trunc);
    svg << RenderSvg(moon);
    if (!svg.flush()) {
      std::cerr << "make_icon: cannot write " << path << "\n";
      return 1;
    }
  } catch (const ProgramStop& stop) {
    std::cerr << stop.message << "\n";
    return stop.exitCode;
  } catch (const std::exception& e) {
    std::cerr << "make_icon: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
