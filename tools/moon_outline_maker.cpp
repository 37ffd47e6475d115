#include "moon_outline_maker.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <queue>
#include <sstream>

namespace {

constexpr double kDegree = M_PI / 180;

struct Vec3 {
  double x, y, z;
};
Vec3 Add(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Scale(Vec3 a, double k) {
  return {a.x * k, a.y * k, a.z * k};
}
double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The viewer's frame on the Moon: towards the viewer, east and north in
// the picture before the turn.
struct ViewFrame {
  Vec3 toward, east, north;
};
ViewFrame Frame(const MoonPose& pose) {
  const double l = pose.subObserverLongitude * kDegree, b = pose.subObserverLatitude * kDegree;
  return {{std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)},
          {-std::sin(l), std::cos(l), 0},
          {-std::sin(b) * std::cos(l), -std::sin(b) * std::sin(l), std::cos(b)}};
}

// --- Rasters of the frame around the disc -----------------------------------------

struct Frame2 {
  int left, top, width, height;
  size_t Index(int i, int j) const { return static_cast<size_t>(j) * width + i; }
  bool Inside(int i, int j) const { return i >= 0 && j >= 0 && i < width && j < height; }
};

std::vector<double> GaussianBlur(const std::vector<double>& in, const Frame2& f, double sigma) {
  if (sigma <= 0) return in;
  const int r = static_cast<int>(std::ceil(3 * sigma));
  std::vector<double> kernel(2 * r + 1);
  for (int k = -r; k <= r; ++k) kernel[k + r] = std::exp(-k * k / (2 * sigma * sigma));
  const double sum = std::accumulate(kernel.begin(), kernel.end(), 0.0);
  for (double& k : kernel) k /= sum;
  std::vector<double> tmp(in.size()), out(in.size());
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      double v = 0;
      for (int k = -r; k <= r; ++k)
        v += kernel[k + r] * in[f.Index(std::clamp(i + k, 0, f.width - 1), j)];
      tmp[f.Index(i, j)] = v;
    }
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      double v = 0;
      for (int k = -r; k <= r; ++k)
        v += kernel[k + r] * tmp[f.Index(i, std::clamp(j + k, 0, f.height - 1))];
      out[f.Index(i, j)] = v;
    }
  return out;
}

// Connected parts (4-neighbours) of the pixels equal to `value`; returns
// a label per pixel (0 for the others) and the size of each label.
std::vector<int> Components(const std::vector<uint8_t>& mask, const Frame2& f, uint8_t value,
                            std::vector<int>& sizes) {
  std::vector<int> label(mask.size(), 0);
  sizes.assign(1, 0);
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      if (mask[f.Index(i, j)] != value || label[f.Index(i, j)]) continue;
      const int id = static_cast<int>(sizes.size());
      sizes.push_back(0);
      std::vector<std::pair<int, int>> stack{{i, j}};
      label[f.Index(i, j)] = id;
      while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        ++sizes[id];
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nx = x + dx[k], ny = y + dy[k];
          if (!f.Inside(nx, ny) || mask[f.Index(nx, ny)] != value || label[f.Index(nx, ny)])
            continue;
          label[f.Index(nx, ny)] = id;
          stack.push_back({nx, ny});
        }
      }
    }
  return label;
}

// Euclidean distance of every mask pixel to the nearest pixel outside the
// mask (separable exact transform of squared distances).
std::vector<double> DistanceToOutside(const std::vector<uint8_t>& mask, const Frame2& f) {
  const double inf = 1e12;
  std::vector<double> d(mask.size());
  for (size_t k = 0; k < mask.size(); ++k) d[k] = mask[k] ? inf : 0;
  auto pass = [&](std::vector<double>& line) {
    const int n = static_cast<int>(line.size());
    std::vector<double> out(n);
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
      double s;
      for (;;) {
        s = ((line[q] + q * q) - (line[v[k]] + v[k] * v[k])) / (2.0 * q - 2.0 * v[k]);
        if (s <= z[k] && k > 0) {
          --k;
          continue;
        }
        break;
      }
      if (s <= z[k]) {  // k == 0
        v[0] = q;
        z[0] = -inf;
        z[1] = inf;
        continue;
      }
      ++k;
      v[k] = q;
      z[k] = s;
      z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
      while (z[k + 1] < q) ++k;
      out[q] = (q - v[k]) * (q - v[k]) + line[v[k]];
    }
    line = out;
  };
  std::vector<double> line;
  for (int j = 0; j < f.height; ++j) {
    line.assign(f.width, 0);
    for (int i = 0; i < f.width; ++i) line[i] = d[f.Index(i, j)];
    pass(line);
    for (int i = 0; i < f.width; ++i) d[f.Index(i, j)] = line[i];
  }
  for (int i = 0; i < f.width; ++i) {
    line.assign(f.height, 0);
    for (int j = 0; j < f.height; ++j) line[j] = d[f.Index(i, j)];
    pass(line);
    for (int j = 0; j < f.height; ++j) d[f.Index(i, j)] = std::sqrt(line[j]);
  }
  return d;
}

// --- Outlines -----------------------------------------------------------------------

using PointD = std::pair<double, double>;

// The closed boundaries of the mask (pixel edges between mask and
// non-mask), as loops of pixel corners; the frame has a margin of
// non-mask pixels all round.
std::vector<std::vector<PointD>> TraceBoundaries(const std::vector<uint8_t>& mask,
                                                 const Frame2& f) {
  // Directed edges with the mask on the left, keyed by their start corner.
  auto in = [&](int i, int j) { return f.Inside(i, j) && mask[f.Index(i, j)]; };
  const int W = f.width + 1;
  std::vector<std::vector<int>> next(static_cast<size_t>(W) * (f.height + 1));
  auto corner = [W](int x, int y) { return y * W + x; };
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      if (!in(i, j)) continue;
      // Pixel (i, j) spans corners (i, j) … (i + 1, j + 1); y grows down.
      if (!in(i, j - 1)) next[corner(i + 1, j)].push_back(corner(i, j));          // top, going west
      if (!in(i, j + 1)) next[corner(i, j + 1)].push_back(corner(i + 1, j + 1));  // bottom, east
      if (!in(i - 1, j)) next[corner(i, j)].push_back(corner(i, j + 1));          // left, south
      if (!in(i + 1, j)) next[corner(i + 1, j + 1)].push_back(corner(i + 1, j));  // right, north
    }
  std::vector<std::vector<PointD>> loops;
  for (size_t startCorner = 0; startCorner < next.size(); ++startCorner) {
    while (!next[startCorner].empty()) {
      std::vector<PointD> loop;
      int c = static_cast<int>(startCorner);
      // Every corner has as many edges in as out, so the walk comes back.
      do {
        loop.push_back({f.left + c % W - 0.5, f.top + c / W - 0.5});
        const int n = next[c].back();
        next[c].pop_back();
        c = n;
      } while (c != static_cast<int>(startCorner));
      loops.push_back(loop);
    }
  }
  return loops;
}

double PointSegmentDistance(PointD p, PointD a, PointD b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
}

void DouglasPeucker(const std::vector<PointD>& points, size_t first, size_t last, double tolerance,
                    std::vector<bool>& keep) {
  if (last <= first + 1) return;
  double worst = -1;
  size_t at = first;
  for (size_t i = first + 1; i < last; ++i) {
    const double d = PointSegmentDistance(points[i], points[first], points[last]);
    if (d > worst) worst = d, at = i;
  }
  if (worst > tolerance) {
    keep[at] = true;
    DouglasPeucker(points, first, at, tolerance, keep);
    DouglasPeucker(points, at, last, tolerance, keep);
  }
}

// A closed loop simplified, returned closed (last point = first).
std::vector<PointD> SimplifyLoop(const std::vector<PointD>& loop, double tolerance) {
  // Split at the point farthest from the first, so both halves are open.
  size_t far = 0;
  double best = -1;
  for (size_t i = 0; i < loop.size(); ++i) {
    const double d = std::hypot(loop[i].first - loop[0].first, loop[i].second - loop[0].second);
    if (d > best) best = d, far = i;
  }
  std::vector<PointD> points(loop);
  points.push_back(loop[0]);
  std::vector<bool> keep(points.size(), false);
  keep[0] = keep[far] = keep[points.size() - 1] = true;
  DouglasPeucker(points, 0, far, tolerance, keep);
  DouglasPeucker(points, far, points.size() - 1, tolerance, keep);
  std::vector<PointD> out;
  for (size_t i = 0; i < points.size(); ++i)
    if (keep[i]) out.push_back(points[i]);
  return out;
}

}  // namespace

bool ReadGreyPng(const std::string& path, GreyImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t k = 0; k < image.pixels.size(); ++k) {
    image.pixels[k] = static_cast<uint8_t>((rgb[3 * k] + rgb[3 * k + 1] + rgb[3 * k + 2] + 1) / 3);
  }
  return true;
}

bool WriteGreyPng(const std::string& path, const GreyImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

MoonPose MoonViewPose(int a, int b) {
  // The EGA layout: screenMaxX 639, the dialog 402 wide with its right
  // edge at 520, so s = 402/639 and the disc radius 520 div 4 = 130
  // pixels across and 130 × 7292/10000 down (the device's aspect ratio).
  // The other adapters give the same ellipse in file units within half a
  // file pixel, because verticalScale follows their screen height.
  MoonPose pose;
  const double s = 402.0 / 639.0;
  pose.radiusX = 130 / s;
  pose.radiusY = 130 * 0.7292 / s;
  pose.centreX = 1.075 * a;
  pose.centreY = 0.9 * b;
  return pose;
}

bool FileToMoon(const MoonPose& pose, double x, double y, double& longitude, double& latitude) {
  const double u0 = (x - pose.centreX) / pose.radiusX, v0 = -(y - pose.centreY) / pose.radiusY;
  const double t = -pose.turn * kDegree;  // undo the turn
  const double u = u0 * std::cos(t) - v0 * std::sin(t), v = u0 * std::sin(t) + v0 * std::cos(t);
  const double r2 = u * u + v * v;
  if (r2 >= 1) return false;
  const ViewFrame frame = Frame(pose);
  const Vec3 p =
      Add(Add(Scale(frame.east, u), Scale(frame.north, v)), Scale(frame.toward, std::sqrt(1 - r2)));
  longitude = std::atan2(p.y, p.x) / kDegree;
  latitude = std::asin(std::clamp(p.z, -1.0, 1.0)) / kDegree;
  return true;
}

bool MoonToFile(const MoonPose& pose, double longitude, double latitude, double& x, double& y) {
  const double l = longitude * kDegree, b = latitude * kDegree;
  const Vec3 p{std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
  const ViewFrame frame = Frame(pose);
  if (Dot(p, frame.toward) <= 0) return false;
  const double u = Dot(p, frame.east), v = Dot(p, frame.north);
  const double t = pose.turn * kDegree;
  const double u1 = u * std::cos(t) - v * std::sin(t), v1 = u * std::sin(t) + v * std::cos(t);
  x = pose.centreX + u1 * pose.radiusX;
  y = pose.centreY - v1 * pose.radiusY;
  return true;
}

double MapGrey(const GreyImage& map, double longitude, double latitude) {
  double col = (longitude + 180) / 360 * map.width - 0.5;
  const double row = std::clamp((90 - latitude) / 180 * map.height - 0.5, 0.0, map.height - 1.0);
  col = std::fmod(col + map.width, static_cast<double>(map.width));
  const int c0 = static_cast<int>(std::floor(col)), r0 = static_cast<int>(std::floor(row));
  const int c1 = (c0 + 1) % map.width, r1 = std::min(r0 + 1, map.height - 1);
  const double fc = col - c0, fr = row - r0;
  return (map.At(c0, r0) * (1 - fc) + map.At(c1, r0) * fc) * (1 - fr) +
         (map.At(c0, r1) * (1 - fc) + map.At(c1, r1) * fc) * fr;
}

namespace {

std::pair<int, int> Rounded(PointD p) {
  return {static_cast<int>(std::lround(p.first)), static_cast<int>(std::lround(p.second))};
}

// Where segment p-q crosses segment a-b: the parameter along p-q, or -1.
double Crossing(PointD p, PointD q, PointD a, PointD b) {
  const double rx = q.first - p.first, ry = q.second - p.second;
  const double sx = b.first - a.first, sy = b.second - a.second;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return -1;
  const double t = ((a.first - p.first) * sy - (a.second - p.second) * sx) / den;
  const double u = ((a.first - p.first) * ry - (a.second - p.second) * rx) / den;
  return (t >= 0 && t <= 1 && u >= 0 && u <= 1) ? t : -1;
}

// --- The steps of MakeMoonOutlines ----------------------------------------------------

// Input: the pose. Output: the frame of file pixels around the disc, with
// four pixels of margin all round (the boundaries are traced against
// non-mask pixels on every side).
Frame2 FrameAroundDisc(const MoonPose& pose) {
  Frame2 f;
  f.left = static_cast<int>(std::floor(pose.centreX - pose.radiusX)) - 4;
  f.top = static_cast<int>(std::floor(pose.centreY - pose.radiusY)) - 4;
  f.width = static_cast<int>(std::ceil(2 * pose.radiusX)) + 9;
  f.height = static_cast<int>(std::ceil(2 * pose.radiusY)) + 9;
  return f;
}

// The near side as the frame sees it.
struct NearSide {
  std::vector<double> grey;     // the map's grey level; 255 off the disc
  std::vector<uint8_t> onDisc;  // 1 a pixel and a half or more inside the limb
  int discPixels = 0;           // pixels on the disc
};

// Inputs: the map, the pose and its frame. Output: the near side's grey
// levels per frame pixel. Off the disc counts as bright highland so that
// the blur does not darken the limb; the outlines keep a pixel and a half
// inside the limb, where the disc's own outline is drawn.
NearSide ProjectNearSide(const GreyImage& map, const MoonPose& pose, const Frame2& f) {
  const size_t n = static_cast<size_t>(f.width) * f.height;
  NearSide side{std::vector<double>(n, 255), std::vector<uint8_t>(n, 0), 0};
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      const double x = f.left + i, y = f.top + j;
      double lon = 0, lat = 0;
      if (!FileToMoon(pose, x, y, lon, lat)) continue;
      side.grey[f.Index(i, j)] = MapGrey(map, lon, lat);
      const double u = (x - pose.centreX) / (pose.radiusX - 1.5),
                   v = (y - pose.centreY) / (pose.radiusY - 1.5);
      side.onDisc[f.Index(i, j)] = u * u + v * v < 1;
      ++side.discPixels;
    }
  return side;
}

// Inputs: the near side, its frame, blurSigma and threshold. Output: the
// mask of the maria (1), the pixels inside the limb darker than the
// threshold after the blur.
std::vector<uint8_t> DarkPixels(const NearSide& side, const Frame2& f,
                                const MoonOutlineOptions& options) {
  const std::vector<double> blurred = GaussianBlur(side.grey, f, options.blurSigma);
  std::vector<uint8_t> mask(blurred.size(), 0);
  for (size_t k = 0; k < mask.size(); ++k)
    mask[k] = side.onDisc[k] && blurred[k] < options.threshold;
  return mask;
}

// Input and output: the mask of the maria. Dark spots smaller than
// `smallestMare` (file pixels²) are craters and leave it; bright islands
// inside a sea up to three times that size (crater floors and rays) join it.
void DropCratersAndFillIslands(std::vector<uint8_t>& mask, const Frame2& f, int smallestMare) {
  std::vector<int> sizes;
  std::vector<int> label = Components(mask, f, 1, sizes);
  for (size_t k = 0; k < mask.size(); ++k)
    if (mask[k] && sizes[label[k]] < smallestMare) mask[k] = 0;
  label = Components(mask, f, 0, sizes);
  const int outside = label[f.Index(0, 0)];
  for (size_t k = 0; k < mask.size(); ++k)
    if (!mask[k] && label[k] != outside && sizes[label[k]] < smallestMare * 3) mask[k] = 1;
}

// Inputs: the mask of the maria and the disc's pixel count. Output: the
// part of the disc that the maria cover.
double MareFraction(const std::vector<uint8_t>& mask, int discPixels) {
  int marePixels = 0;
  for (uint8_t m : mask) marePixels += m;
  return static_cast<double>(marePixels) / discPixels;
}

using Segment = std::pair<PointD, PointD>;

// Input: the pose. Output: the lines of kSeaCuts in file pixels, in their
// order; a cut with an end on the far side is left out.
std::vector<Segment> CutsOnFile(const MoonPose& pose) {
  std::vector<Segment> cuts;
  for (const SeaCut& cut : kSeaCuts) {
    PointD a, b;
    if (!MoonToFile(pose, cut.longitude1, cut.latitude1, a.first, a.second) ||
        !MoonToFile(pose, cut.longitude2, cut.latitude2, b.first, b.second))
      continue;
    cuts.push_back({a, b});
  }
  return cuts;
}

// Inputs: the mask of the maria and the cuts. Output: the mask with the
// pixels within 0.8 file pixels of a cut taken out, so that the seas the
// map joins broadly are found apart.
std::vector<uint8_t> DividedMaria(const std::vector<uint8_t>& mask, const Frame2& f,
                                  const std::vector<Segment>& cuts) {
  std::vector<uint8_t> divided = mask;
  for (const auto& [a, b] : cuts) {
    for (int j = 0; j < f.height; ++j)
      for (int i = 0; i < f.width; ++i)
        if (PointSegmentDistance({f.left + i + 0.0, f.top + j + 0.0}, a, b) <= 0.8)
          divided[f.Index(i, j)] = 0;
  }
  return divided;
}

// The seas as they grew: a union-find over the frame's pixels.
struct SeaGrowth {
  std::vector<int> parent;  // the pixel towards a sea's root; a root is its own
  std::vector<int> births;  // the widest part of each sea, in the order they appeared
};

// Input and output: `parent`, halved on the way. Output: the root of a's sea.
int SeaRoot(std::vector<int>& parent, int a) {
  while (parent[a] != a) a = parent[a] = parent[parent[a]];
  return a;
}

// Inputs: pixel k, the pixels already grown and the seas so far (`parent`
// is halved on the way). Output: the roots of the seas of k's grown
// 4-neighbours, each once, in the order found.
std::vector<int> SeasAround(int k, const Frame2& f, const std::vector<uint8_t>& done,
                            std::vector<int>& parent) {
  const int i = k % f.width, j = k / f.width;
  std::vector<int> roots;
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  for (int d = 0; d < 4; ++d) {
    const int ni = i + dx[d], nj = j + dy[d];
    if (!f.Inside(ni, nj) || !done[f.Index(ni, nj)]) continue;
    const int r = SeaRoot(parent, static_cast<int>(f.Index(ni, nj)));
    if (std::find(roots.begin(), roots.end(), r) == roots.end()) roots.push_back(r);
  }
  return roots;
}

// Inputs: the divided maria, each pixel's depth (distance to the shore,
// file pixels) and neckRatio. Output: the seas. Each sea grows from its
// widest part outwards, all seas at once, level by level. Where two meet,
// they become one unless the pass between them is narrower than neckRatio
// of the narrower sea's widest part: a neck. Parts too narrow to be a sea
// of their own (bays, rilles) always join.
SeaGrowth GrowSeas(const std::vector<uint8_t>& divided, const std::vector<double>& depth,
                   const Frame2& f, double neckRatio) {
  const size_t n = divided.size();
  std::vector<int> order;
  for (size_t k = 0; k < n; ++k)
    if (divided[k]) order.push_back(static_cast<int>(k));
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return depth[a] > depth[b]; });
  SeaGrowth growth{std::vector<int>(n), {}};
  std::vector<int>& parent = growth.parent;
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<double> peak(n, 0);  // a root's widest part, file pixels
  std::vector<uint8_t> done(n, 0);
  const double narrowestSea = 6;  // file pixels from the middle to the shore
  for (int k : order) {
    std::vector<int> roots = SeasAround(k, f, done, parent);
    done[k] = 1;
    peak[k] = depth[k];
    if (roots.empty()) {  // a new sea is born at its widest part
      growth.births.push_back(k);
      continue;
    }
    std::sort(roots.begin(), roots.end(),
              [&](int a, int b) { return peak[a] != peak[b] ? peak[a] > peak[b] : a < b; });
    parent[k] = roots[0];
    for (size_t r = 1; r < roots.size(); ++r) {
      const int a = SeaRoot(parent, roots[0]), b = SeaRoot(parent, roots[r]);
      if (a == b) continue;
      const double narrower = std::min(peak[a], peak[b]);
      if (narrower >= narrowestSea && depth[k] < neckRatio * narrower) continue;  // a neck
      const int keep = peak[a] >= peak[b] ? a : b, gone = keep == a ? b : a;
      parent[gone] = keep;
    }
  }
  return growth;
}

// Inputs: the divided maria, their depth and the seas as they grew
// (`parent` is halved on the way). Output: per frame pixel the root of the
// sea it belongs to, -1 outside the maria: a watershed flooded from every
// widest part at once, widest first, so that seas meet at their necks; the
// parts that joined while growing carry the same sea.
std::vector<int> FloodSeas(const std::vector<uint8_t>& divided, const std::vector<double>& depth,
                           const Frame2& f, SeaGrowth& growth) {
  struct Front {
    double depth;
    int order, pixel;
    bool operator<(const Front& o) const {
      return depth != o.depth ? depth < o.depth : order > o.order;
    }
  };
  std::vector<int> owner(divided.size(), -1);
  std::priority_queue<Front> front;
  int pushed = 0;
  for (int birth : growth.births) {
    owner[birth] = SeaRoot(growth.parent, birth);
    front.push({depth[birth], pushed++, birth});
  }
  while (!front.empty()) {
    const Front here = front.top();
    front.pop();
    const int i = here.pixel % f.width, j = here.pixel / f.width;
    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int ni = i + dx[d], nj = j + dy[d];
      if (!f.Inside(ni, nj)) continue;
      const size_t m = f.Index(ni, nj);
      if (!divided[m] || owner[m] >= 0) continue;
      owner[m] = owner[here.pixel];
      front.push({depth[m], pushed++, static_cast<int>(m)});
    }
  }
  return owner;
}

// Inputs: each pixel's sea (FloodSeas) and the pose. Output: the region
// of MoonOutlines, per frame pixel 1 + the index in kNamedSeas of its sea.
// Each sea is named by the first of the named seas whose centre lies in
// it; a sea without a named centre keeps number 0 and no lines of its own.
std::vector<uint8_t> NamedRegions(const std::vector<int>& owner, const Frame2& f,
                                  const MoonPose& pose) {
  std::map<int, int> nameOfSea;
  for (size_t sea = 0; sea < kNamedSeas.size(); ++sea) {
    double x = 0, y = 0;
    if (!MoonToFile(pose, kNamedSeas[sea].longitude, kNamedSeas[sea].latitude, x, y)) continue;
    const int i = static_cast<int>(std::lround(x)) - f.left,
              j = static_cast<int>(std::lround(y)) - f.top;
    if (!f.Inside(i, j) || owner[f.Index(i, j)] < 0) continue;
    nameOfSea.emplace(owner[f.Index(i, j)], static_cast<int>(sea) + 1);
  }
  std::vector<uint8_t> region(owner.size(), 0);
  for (size_t k = 0; k < owner.size(); ++k) {
    if (owner[k] < 0) continue;
    const auto it = nameOfSea.find(owner[k]);
    if (it != nameOfSea.end()) region[k] = static_cast<uint8_t>(it->second);
  }
  return region;
}

// Inputs: the mask of the maria and the tolerance (file pixels). Output:
// the closed outlines of the maria, simplified, on whole file pixels,
// each of four points or more (the last the first again).
std::vector<std::vector<PointD>> SimplifiedOutlines(const std::vector<uint8_t>& mask,
                                                    const Frame2& f, double tolerance) {
  std::vector<std::vector<PointD>> loops;
  for (const auto& loop : TraceBoundaries(mask, f)) {
    std::vector<PointD> simple = SimplifyLoop(loop, tolerance);
    for (PointD& p : simple) {
      const auto r = Rounded(p);
      p = {static_cast<double>(r.first), static_cast<double>(r.second)};
    }
    simple.erase(std::unique(simple.begin(), simple.end()), simple.end());
    if (simple.size() >= 4) loops.push_back(simple);
  }
  return loops;
}

// Input: the named regions. Output: wherever two named seas touch, the
// chain of pixels of the one with the lower number next to the other
// (8-connected, one chain per pair and piece), as frame pixel indices: a
// chain runs across the neck from shore to shore.
std::vector<std::vector<int>> ContactChains(const std::vector<uint8_t>& region, const Frame2& f) {
  std::vector<int> contact(region.size(), 0);  // the pair of seas, encoded
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  for (int j = 0; j < f.height; ++j)
    for (int i = 0; i < f.width; ++i) {
      const int a = region[f.Index(i, j)];
      if (!a) continue;
      for (int d = 0; d < 4; ++d) {
        const int ni = i + dx[d], nj = j + dy[d];
        if (!f.Inside(ni, nj)) continue;
        const int b = region[f.Index(ni, nj)];
        if (b && b > a) contact[f.Index(i, j)] = a * 256 + b;
      }
    }
  std::vector<std::vector<int>> chains;
  std::vector<uint8_t> seen(region.size(), 0);
  for (size_t k = 0; k < region.size(); ++k) {
    if (!contact[k] || seen[k]) continue;
    std::vector<int> chain, stack{static_cast<int>(k)};
    seen[k] = 1;
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      chain.push_back(c);
      for (int ddy = -1; ddy <= 1; ++ddy)
        for (int ddx = -1; ddx <= 1; ++ddx) {
          const int ni = c % f.width + ddx, nj = c / f.width + ddy;
          if (!f.Inside(ni, nj)) continue;
          const size_t m = f.Index(ni, nj);
          if (seen[m] || contact[m] != contact[k]) continue;
          seen[m] = 1;
          stack.push_back(static_cast<int>(m));
        }
    }
    chains.push_back(chain);
  }
  return chains;
}

// The point `by` file pixels beyond `to` on the line from `from`.
PointD Extended(PointD from, PointD to, double by) {
  const double len = std::max(1e-9, std::hypot(to.first - from.first, to.second - from.second));
  return PointD{to.first + (to.first - from.first) / len * by,
                to.second + (to.second - from.second) / len * by};
}

// Inputs: the simplified outlines, a line from p1 to p2 (both near the
// shore) and how far (file pixels) it is pushed past the shore at both
// ends. Outputs: the line, cut where it meets the outlines, added to
// `lines`, and vertices put into the outlines where it meets them, so that
// the line and the outline share their end pixels. False, with no line,
// when an end meets no outline or both ends fall on one pixel (a vertex
// put in for the first end then stays).
bool AddDividingLine(std::vector<std::vector<PointD>>& loops, PointD p1, PointD p2, double reach,
                     std::vector<Polyline2>& lines) {
  const PointD mid{(p1.first + p2.first) / 2, (p1.second + p2.second) / 2};
  std::vector<std::pair<int, int>> line;
  for (PointD end : {Extended(p2, p1, reach), Extended(p1, p2, reach)}) {
    double bestT = 2;
    size_t loopAt = 0, segmentAt = 0;
    for (size_t l = 0; l < loops.size(); ++l)
      for (size_t k = 0; k + 1 < loops[l].size(); ++k) {
        const double t = Crossing(mid, end, loops[l][k], loops[l][k + 1]);
        if (t >= 0 && t < bestT) bestT = t, loopAt = l, segmentAt = k;
      }
    if (bestT > 1) return false;
    const PointD cross{mid.first + (end.first - mid.first) * bestT,
                       mid.second + (end.second - mid.second) * bestT};
    const auto q = Rounded(cross);
    const PointD qd{static_cast<double>(q.first), static_cast<double>(q.second)};
    auto& loop = loops[loopAt];
    if (loop[segmentAt] != qd && loop[segmentAt + 1] != qd)
      loop.insert(loop.begin() + segmentAt + 1, qd);
    line.push_back(q);
  }
  if (line[0] == line[1]) return false;
  lines.push_back({{line[0], line[1]}});
  return true;
}

// Input: a contact chain (frame pixel indices). Output: its two pixels
// farthest apart, as file points: the ends of the neck.
Segment ChainEnds(const std::vector<int>& chain, const Frame2& f) {
  int e1 = chain[0], e2 = chain[0];
  double far = -1;
  for (int a : chain)
    for (int b : chain) {
      const double d = std::hypot(a % f.width - b % f.width, a / f.width - b / f.width);
      if (d > far) far = d, e1 = a, e2 = b;
    }
  return {{f.left + e1 % f.width + 0.0, f.top + e1 / f.width + 0.0},
          {f.left + e2 % f.width + 0.0, f.top + e2 / f.width + 0.0}};
}

// Inputs: the simplified outlines, the cuts, the contact chains, their
// frame and how far (file pixels) a chain's line is pushed past the shore. Outputs: the
// dividing lines added to result.lines, first the cuts' (drawn out from
// near the shore to the outline), then one across each chain, with their
// count in result.dividingLines and the cuts that met no outline in
// result.unplacedCuts; the outlines get the lines' end vertices.
void AddDividingLines(std::vector<std::vector<PointD>>& loops, const std::vector<Segment>& cuts,
                      const std::vector<std::vector<int>>& chains, const Frame2& f,
                      double chainReach, MoonOutlines& result) {
  for (const auto& [a, b] : cuts) {
    if (AddDividingLine(loops, a, b, 15, result.lines))
      ++result.dividingLines;
    else
      ++result.unplacedCuts;
  }
  for (const std::vector<int>& chain : chains) {
    const auto [e1, e2] = ChainEnds(chain, f);
    if (AddDividingLine(loops, e1, e2, chainReach, result.lines)) ++result.dividingLines;
  }
}

// Input: the outlines. Output: the same as polylines of whole file pixels.
std::vector<Polyline2> WholePixelPolylines(const std::vector<std::vector<PointD>>& loops) {
  std::vector<Polyline2> polylines;
  for (const auto& loop : loops) {
    Polyline2 p;
    for (PointD q : loop) p.points.push_back(Rounded(q));
    polylines.push_back(p);
  }
  return polylines;
}

}  // namespace

MoonOutlines MakeMoonOutlines(const GreyImage& map, const MoonPose& pose,
                              const MoonOutlineOptions& options) {
  MoonOutlines result;
  const Frame2 f = FrameAroundDisc(pose);
  const NearSide side = ProjectNearSide(map, pose, f);
  std::vector<uint8_t> mask = DarkPixels(side, f, options);
  DropCratersAndFillIslands(mask, f, options.smallestMare);
  result.mareFraction = MareFraction(mask, side.discPixels);

  // The seas, found in the maria with the cut lines taken out.
  const std::vector<Segment> cuts = CutsOnFile(pose);
  const std::vector<uint8_t> divided = DividedMaria(mask, f, cuts);
  const std::vector<double> depth = DistanceToOutside(divided, f);
  SeaGrowth growth = GrowSeas(divided, depth, f, options.neckRatio);
  const std::vector<int> owner = FloodSeas(divided, depth, f, growth);
  result.frameLeft = f.left;
  result.frameTop = f.top;
  result.frameWidth = f.width;
  result.frameHeight = f.height;
  result.region = NamedRegions(owner, f, pose);

  // The closed outlines first, then the dividing lines.
  std::vector<std::vector<PointD>> loops = SimplifiedOutlines(mask, f, options.simplify);
  AddDividingLines(loops, cuts, ContactChains(result.region, f), f, options.simplify + 3, result);
  const std::vector<Polyline2> outlines = WholePixelPolylines(loops);
  result.lines.insert(result.lines.begin(), outlines.begin(), outlines.end());
  for (const Polyline2& p : result.lines) result.vertexCount += static_cast<int>(p.points.size());
  return result;
}

std::vector<Polyline2> MakeMoonFace(const MoonOutlines& moon, const MoonPose& pose,
                                    double radiusX) {
  constexpr double kCentreX = 319, kCentreY = 174;  // screenMaxX div 2, screenMaxY div 2 on EGA
  const double k = radiusX / pose.radiusX;
  const double radiusY = radiusX * 0.7292;
  std::vector<Polyline2> face;
  Polyline2 limb;
  for (int i = 0; i <= 48; ++i) {
    const double a = 2 * M_PI * (i % 48) / 48;
    limb.points.push_back(
        Rounded({kCentreX + radiusX * std::cos(a), kCentreY - radiusY * std::sin(a)}));
  }
  face.push_back(limb);
  // Only the closed outlines: the dividing lines serve the fills of the
  // Moon view, and the face is not filled.
  for (const Polyline2& line : moon.lines) {
    if (line.points.size() < 4 || line.points.front() != line.points.back()) continue;
    std::vector<PointD> loop;
    for (size_t i = 0; i + 1 < line.points.size(); ++i)
      loop.push_back({kCentreX + (line.points[i].first - pose.centreX) * k,
                      kCentreY + (line.points[i].second - pose.centreY) * k});
    double area = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
      const PointD a = loop[i], b = loop[(i + 1) % loop.size()];
      area += a.first * b.second - b.first * a.second;
    }
    if (std::fabs(area) / 2 < 30) continue;  // too small to show at 0.4
    Polyline2 simple;
    for (PointD p : SimplifyLoop(loop, 2.5)) simple.points.push_back(Rounded(p));
    simple.points.erase(std::unique(simple.points.begin(), simple.points.end()),
                        simple.points.end());
    if (simple.points.size() >= 4) face.push_back(simple);
  }
  return face;
}

SeedPlace PlaceOfSeed(const MoonOutlines& moon, double x, double y) {
  SeedPlace place;
  const int i = static_cast<int>(std::lround(x)) - moon.frameLeft;
  const int j = static_cast<int>(std::lround(y)) - moon.frameTop;
  if (i >= 0 && j >= 0 && i < moon.frameWidth && j < moon.frameHeight) {
    const int sea = moon.region[static_cast<size_t>(j) * moon.frameWidth + i];
    if (sea) place.sea = kNamedSeas[sea - 1].name;
  }
  place.margin = 1e9;
  for (const Polyline2& line : moon.lines)
    for (size_t k = 0; k + 1 < line.points.size(); ++k) {
      const PointD a{static_cast<double>(line.points[k].first),
                     static_cast<double>(line.points[k].second)};
      const PointD b{static_cast<double>(line.points[k + 1].first),
                     static_cast<double>(line.points[k + 1].second)};
      place.margin = std::min(place.margin, PointSegmentDistance({x, y}, a, b));
    }
  return place;
}

std::string OutlineFileText(int a, int b, const std::vector<Polyline2>& lines) {
  std::ostringstream out;
  out << a << "\n" << b << "\n";
  for (const Polyline2& line : lines) {
    out << " \n";
    for (const auto& [x, y] : line.points) out << x << "\n" << y << "\n";
  }
  return out.str();
}
