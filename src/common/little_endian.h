// Two-byte integers as the data and configuration files store them:
// two's complement, the low byte first.
#pragma once

#include <cstdint>

inline int16_t GetInt16(const unsigned char* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

inline void PutInt16(unsigned char* bytes, int16_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  bytes[0] = static_cast<unsigned char>(bits & 0xff);
  bytes[1] = static_cast<unsigned char>(bits >> 8);
}
