// Screen images: a rectangle of pixel values copied into a caller-owned
// buffer and put back with a plain copy.
//
// Buffer layout: width and height as two 32-bit little-endian numbers,
// then width × height pixel values row by row. Reading takes only pixels
// on the page (the rest of the buffer is 0); writing is clipped like all
// drawing, so no rectangle reads or writes outside the page.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "device/graph.h"
#include "device/raster.h"

namespace {

constexpr size_t kHeaderBytes = 8;

void PutU32(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const unsigned char* at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

// Copies `rows` rows of `length` pixels between two images of the given
// row strides; rows that follow each other without a gap in both (a
// rectangle as wide as the page) go as one block.
void CopyRows(unsigned char* to, long long toStride, const unsigned char* from,
              long long fromStride, long long length, long long rows) {
  if (length == toStride && length == fromStride) {
    std::memcpy(to, from, static_cast<size_t>(length * rows));
    return;
  }
  for (long long row = 0; row < rows; ++row)
    std::memcpy(to + row * toStride, from + row * fromStride, static_cast<size_t>(length));
}

long long Span(int a, int b) {
  return std::llabs(static_cast<long long>(b) - a) + 1;
}

}  // namespace

size_t ImageSize(Device& device, int x1, int y1, int x2, int y2) {
  RequireStarted(device);
  return kHeaderBytes + static_cast<size_t>(Span(x1, x2)) * static_cast<size_t>(Span(y1, y2));
}

void GetImage(Device& device, int x1, int y1, int x2, int y2, void* buffer) {
  RequireStarted(device);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const long long w = Span(x1, x2), h = Span(y1, y2);
  auto* out = static_cast<unsigned char*>(buffer);
  PutU32(out, static_cast<uint32_t>(w));
  PutU32(out + 4, static_cast<uint32_t>(h));
  unsigned char* data = out + kHeaderBytes;
  const long long ax = static_cast<long long>(x1) + device.viewport.x1;
  const long long ay = static_cast<long long>(y1) + device.viewport.y1;
  const long long left = std::max(ax, 0LL), right = std::min(ax + w - 1, device.width - 1LL);
  const long long top = std::max(ay, 0LL), bottom = std::min(ay + h - 1, device.height - 1LL);
  // Only a rectangle that reaches off the page has pixels left at 0; one
  // on the page is copied whole.
  if (left != ax || right != ax + w - 1 || top != ay || bottom != ay + h - 1)
    std::memset(data, 0, static_cast<size_t>(w) * static_cast<size_t>(h));
  if (left > right || top > bottom) {
    KeepImageTexts(device, buffer, data, 0, 0, 0, -1, -1);
    return;
  }
  const uint8_t* page = ActivePixels(device);
  CopyRows(data + (top - ay) * w + (left - ax), w, page + top * device.width + left, device.width,
           right - left + 1, bottom - top + 1);
  KeepImageTexts(device, buffer, data, static_cast<size_t>(w * h), static_cast<int>(ax),
                 static_cast<int>(ay), static_cast<int>(ax + w - 1), static_cast<int>(ay + h - 1));
}

void PutImage(Device& device, int x, int y, const void* buffer, int /*op*/) {
  RequireStarted(device);
  // Every put is a plain copy, whatever the operation asked.
  const auto* in = static_cast<const unsigned char*>(buffer);
  const long long w = GetU32(in), h = GetU32(in + 4);
  const unsigned char* data = in + kHeaderBytes;
  const long long ax = static_cast<long long>(x) + device.viewport.x1;
  const long long ay = static_cast<long long>(y) + device.viewport.y1;
  const long long left = std::max<long long>(ax, device.clipX1);
  const long long right = std::min<long long>(ax + w - 1, device.clipX2);
  const long long top = std::max<long long>(ay, device.clipY1);
  const long long bottom = std::min<long long>(ay + h - 1, device.clipY2);
  if (left > right || top > bottom) return;
  PutImageTexts(device, buffer, data, static_cast<size_t>(w * h), static_cast<int>(ax),
                static_cast<int>(ay), static_cast<int>(left), static_cast<int>(top),
                static_cast<int>(right), static_cast<int>(bottom));
  MarkDrawn(device);
  uint8_t* page = ActivePixels(device);
  CopyRows(page + top * device.width + left, device.width, data + (top - ay) * w + (left - ax), w,
           right - left + 1, bottom - top + 1);
}
