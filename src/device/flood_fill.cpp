// FloodFill: the 4-connected region around the seed, bounded by pixels of
// the border colour and by the clip rectangle, filled with the fill style's
// colour.
//
// A span fill with its own stack (no recursion, so a whole-page fill
// cannot overflow the program's stack). While it runs, the pixels reached
// hold a marker value that no drawing uses (colours are 0-15), so one
// read tells border, reached and open apart, a region that already holds
// pixels of the fill colour is still filled completely, and no pixel is
// visited twice. The spans reached are then set to the fill colour.
//
// The quick fill reads eight pixels as one word where eight lie in the
// span or the clip, and does not read again the span a seed came from:
// the same seeds in the same order as the plain fill, which reads one
// pixel at a time, so the same pixels are filled.
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/graph.h"
#include "device/raster.h"

namespace {

constexpr uint8_t kReached = 0x80;

// Where a fill starts: the seed as an index of the page's pixels, the
// page, and the border's and the fill's pixel values. False when the seed
// lies outside the clip or on the border, where nothing is filled.
struct FillStart {
  int seed;
  int width;
  uint8_t* pixels;
  uint8_t borderValue;
  uint8_t fillValue;
};
bool StartFill(Device& device, int x, int y, int border, FillStart& start) {
  RequireStarted(device);
  x += device.viewport.x1;
  y += device.viewport.y1;
  if (!InClip(device, x, y)) return false;
  start.width = device.width;
  start.seed = y * start.width + x;
  start.pixels = ActivePixels(device);
  start.borderValue = static_cast<uint8_t>(MapColour(device, border));
  if (start.pixels[start.seed] == start.borderValue) return false;
  // Pattern 0 is the empty fill: the background.
  start.fillValue = static_cast<uint8_t>(device.fillPattern == 0 ? 0 : device.fillColour);
  return true;
}

// The spans reached (row start, left, right), set to the fill's value.
void PaintSpans(uint8_t* pixels, const std::vector<int>& spans, uint8_t fillValue) {
  for (size_t i = 0; i < spans.size(); i += 3)
    std::memset(pixels + spans[i] + spans[i + 1], fillValue,
                static_cast<size_t>(spans[i + 2] - spans[i + 1] + 1));
}

}  // namespace

void FloodFillPlainly(Device& device, int x, int y, int border) {
  FillStart start;
  if (!StartFill(device, x, y, border, start)) return;
  const int seedAt = start.seed, width = start.width;
  uint8_t* const pixels = start.pixels;
  const uint8_t borderValue = start.borderValue, fillValue = start.fillValue;
  auto open = [&](size_t at) { return pixels[at] != borderValue && pixels[at] != kReached; };

  const int cx1 = device.clipX1, cx2 = device.clipX2, cy1 = device.clipY1, cy2 = device.clipY2;
  std::vector<int>& stack = device.fillStack;
  std::vector<int>& spans = device.fillSpans;  // row start, left, right
  stack.clear();
  spans.clear();
  stack.push_back(seedAt);
  MarkDrawn(device);
  while (!stack.empty()) {
    const int seed = stack.back();
    stack.pop_back();
    if (!open(static_cast<size_t>(seed))) continue;
    const int sy = seed / width, sx = seed % width;
    const size_t row = static_cast<size_t>(sy) * width;
    int left = sx, right = sx;
    while (left > cx1 && open(row + left - 1)) --left;
    while (right < cx2 && open(row + right + 1)) ++right;
    std::memset(pixels + row + left, kReached, static_cast<size_t>(right - left + 1));
    spans.push_back(static_cast<int>(row));
    spans.push_back(left);
    spans.push_back(right);
    // One seed for every run of open pixels above and below the span.
    for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < cy1 || ny > cy2) continue;
      const size_t next = static_cast<size_t>(ny) * width;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool isOpen = open(next + i);
        if (isOpen && !inRun) stack.push_back(ny * width + i);
        inRun = isOpen;
      }
    }
  }
  PaintSpans(pixels, spans, fillValue);
}

namespace {

// Eight pixels as one word, in the order of memory; a byte of a word whose
// high bit alone is set marks the pixel at that byte.
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr int kWordPixels = 8;

uint64_t LoadWord(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The high bit of each byte of `word` that is 0, exactly: adding 0x7F to
// the low seven bits sets the high bit of every byte that has one of them
// set, with no carry into the next byte.
uint64_t ZeroBytes(uint64_t word) {
  return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

// The pixels of eight that stop the fill, the border and those reached,
// as the high bits of their bytes: from the words' arithmetic, or with
// SSE2 (every x86-64 processor) from two byte comparisons, the same bits.
uint64_t ClosedBytesByWords(uint64_t word, uint64_t borderWord) {
  return ZeroBytes(word ^ borderWord) | ZeroBytes(word ^ (kEveryByte * kReached));
}
#if defined(__SSE2__)
constexpr bool kHaveSse2 = true;
uint64_t ClosedBytesCompared(uint64_t word, uint64_t borderWord) {
  const __m128i pixels = _mm_cvtsi64_si128(static_cast<long long>(word));
  const __m128i border = _mm_cvtsi64_si128(static_cast<long long>(borderWord));
  const __m128i reached = _mm_set1_epi8(static_cast<char>(kReached));
  const __m128i closed =
      _mm_or_si128(_mm_cmpeq_epi8(pixels, border), _mm_cmpeq_epi8(pixels, reached));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(closed)) & kHighBits;
}
#else
constexpr bool kHaveSse2 = false;
uint64_t ClosedBytesCompared(uint64_t word, uint64_t borderWord) {
  return ClosedBytesByWords(word, borderWord);
}
#endif

// The quick fill, its eight pixels tested one way or the other.
template <bool kCompared>
void FillByWords(Device& device, int x, int y, int border) {
  const auto closedBytes = [](uint64_t word, uint64_t borderWord) {
    return kCompared ? ClosedBytesCompared(word, borderWord) : ClosedBytesByWords(word, borderWord);
  };
  // The words of eight pixels need bytes in memory order, the low byte
  // first; elsewhere the plain fill does the same one pixel at a time.
  if constexpr (std::endian::native != std::endian::little) {
    FloodFillPlainly(device, x, y, border);
    return;
  }
  FillStart start;
  if (!StartFill(device, x, y, border, start)) return;
  const int seedAt = start.seed, width = start.width;
  uint8_t* const pixels = start.pixels;
  const uint8_t borderValue = start.borderValue, fillValue = start.fillValue;
  const uint64_t borderWord = kEveryByte * borderValue;
  auto open = [&](size_t at) { return pixels[at] != borderValue && pixels[at] != kReached; };

  const int cx1 = device.clipX1, cx2 = device.clipX2, cy1 = device.clipY1, cy2 = device.clipY2;
  std::vector<int>& stack = device.fillStack;
  std::vector<int>& spans = device.fillSpans;  // row start, left, right
  // Each seed goes with the row and the ends of the span that pushed it,
  // four numbers: that span is all reached, so where it lies its row holds
  // no open pixel, and no seed, and is not read again.
  constexpr int kNoRow = -1;
  stack.clear();
  spans.clear();
  stack.insert(stack.end(), {seedAt, kNoRow, 0, -1});
  MarkDrawn(device);
  while (!stack.empty()) {
    const int seed = stack[stack.size() - 4];
    const int parentRow = stack[stack.size() - 3];
    const int parentLeft = stack[stack.size() - 2], parentRight = stack.back();
    stack.resize(stack.size() - 4);
    if (!open(static_cast<size_t>(seed))) continue;
    const int sy = seed / width, sx = seed % width;
    const size_t row = static_cast<size_t>(sy) * width;
    // The span: eight pixels at a time while eight lie inside the clip,
    // up to the first that stops it; then one at a time.
    int left = sx, right = sx;
    while (left - kWordPixels >= cx1) {
      const uint64_t closed = closedBytes(LoadWord(pixels + row + left - kWordPixels), borderWord);
      if (closed != 0) {
        left -= kWordPixels - 1 - (63 - std::countl_zero(closed)) / 8;
        break;
      }
      left -= kWordPixels;
    }
    while (left > cx1 && open(row + left - 1)) --left;
    while (right + kWordPixels <= cx2) {
      const uint64_t closed = closedBytes(LoadWord(pixels + row + right + 1), borderWord);
      if (closed != 0) {
        right += std::countr_zero(closed) / 8;
        break;
      }
      right += kWordPixels;
    }
    while (right < cx2 && open(row + right + 1)) ++right;
    std::memset(pixels + row + left, kReached, static_cast<size_t>(right - left + 1));
    spans.push_back(static_cast<int>(row));
    spans.push_back(left);
    spans.push_back(right);
    // One seed for every run of open pixels above and below the span;
    // eight pixels all open or all closed are passed at once.
    auto scan = [&](int ny, int from, int to) {
      const size_t next = static_cast<size_t>(ny) * width;
      bool inRun = false;
      auto push = [&](int i) { stack.insert(stack.end(), {ny * width + i, sy, left, right}); };
      for (int i = from; i <= to;) {
        if (i + kWordPixels - 1 <= to) {
          const uint64_t closed = closedBytes(LoadWord(pixels + next + i), borderWord);
          if (closed == 0 || closed == kHighBits) {
            if (closed == 0 && !inRun) push(i);
            inRun = closed == 0;
            i += kWordPixels;
            continue;
          }
        }
        const bool isOpen = open(next + i);
        if (isOpen && !inRun) push(i);
        inRun = isOpen;
        ++i;
      }
    };
    for (int ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < cy1 || ny > cy2) continue;
      if (ny != parentRow || parentLeft > right || parentRight < left) {
        scan(ny, left, right);
        continue;
      }
      // Either side of the parent's span; a run cannot go on across it.
      scan(ny, left, parentLeft - 1);
      scan(ny, parentRight + 1, right);
    }
  }
  PaintSpans(pixels, spans, fillValue);
}

}  // namespace

void FloodFill(Device& device, int x, int y, int border) {
  FillByWords<kHaveSse2>(device, x, y, border);
}

void FloodFillByWords(Device& device, int x, int y, int border) {
  FillByWords<false>(device, x, y, border);
}
