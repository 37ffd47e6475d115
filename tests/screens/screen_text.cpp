#include "screen_text.h"

#include <array>
#include <cstdint>
#include <map>

#include "device/device.h"
#include "device/graph.h"
#include "hosts/hosts.h"

namespace {

using Cell = std::array<uint8_t, 8>;  // one byte per row, bit 7 the left column

// The glyphs of the printable characters as the device draws them.
const std::map<Cell, char>& Glyphs() {
  static const std::map<Cell, char> glyphs = [] {
    std::map<Cell, char> table;
    DevicePtr reference = CreateHeadlessDevice("", "/tmp");
    InitGraph(*reference, kDriverVga, 1, "");
    SetTextStyle(*reference, kDefaultFont, kHorizontalDirection, 1);
    SetTextJustify(*reference, kLeftText, kTopText);
    for (int c = 33; c < 127; ++c) {
      ClearViewPort(*reference);
      OutTextXY(*reference, 0, 0, std::string(1, static_cast<char>(c)));
      Cell cell{};
      for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
          if (GetPixel(*reference, column, row) != 0) cell[row] |= 0x80 >> column;
        }
      }
      table.emplace(cell, static_cast<char>(c));
    }
    return table;
  }();
  return glyphs;
}

}  // namespace

std::string ReadScreenText(Device& device, int x, int y, int cells, int ink,
                           const std::vector<unsigned char>* under) {
  SetViewPort(device, 0, 0, GetMaxX(device), GetMaxY(device), kClipOn);
  const int width = GetMaxX(device) + 1;
  std::string text;
  for (int k = 0; k < cells; ++k) {
    Cell cell{}, hidden{};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + 8 * k + column, py = y + row;
        const uint8_t bit = 0x80 >> column;
        if (under && (*under)[py * width + px] == ink) hidden[row] |= bit;
        if (GetPixel(device, px, py) == ink) cell[row] |= bit;
      }
    }
    char found = ' ';
    for (int row = 0; row < 8; ++row) {
      if (cell[row] & ~hidden[row]) found = '?';
    }
    if (found == '?') {
      for (const auto& [glyph, character] : Glyphs()) {
        bool same = true;
        for (int row = 0; row < 8 && same; ++row) {
          same = ((glyph[row] ^ cell[row]) & ~hidden[row]) == 0;
        }
        if (same) {
          found = character;
          break;
        }
      }
    }
    text += found;
  }
  return text;
}
