// The configuration record of vdome86.clr, shared by vdome (reads it) and
// vdomecfg (writes it). 45 bytes, integers little-endian, reals Real48:
//   0  int16   cardSetting1        2 for EGA/VGA, 0 for CGA
//   2  int16   cardSetting2        0 for EGA/VGA, 15 for CGA
//   4  char    cricketSounds       'Y'/'y' wanted
//   5  char    graphicsChoice      '1' EGA, '2' CGA, '3' VGA
//   6  Real48  defaultLatitude     degrees
//  12  byte    name length (0-30), 13-42 the name's characters
//  43  int16   defaultTimeZone     hours west of Greenwich
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/real48.h"

constexpr int kConfigRecordSize = 45;
constexpr int kLocationNameMax = 30;
constexpr const char* kConfigFileName = "vdome86.clr";

struct ConfigRecord {
  int16_t cardSetting1 = 0;
  int16_t cardSetting2 = 0;
  char cricketSounds = 'n';
  char graphicsChoice = '1';
  Real48 defaultLatitude;
  std::string defaultLocationName;  // at most 30 characters are stored
  int16_t defaultTimeZone = 0;
};

std::array<uint8_t, kConfigRecordSize> EncodeConfigRecord(const ConfigRecord& record);
// A name length byte above 30 is read as 30 (the record has no room for more).
ConfigRecord DecodeConfigRecord(const uint8_t bytes[kConfigRecordSize]);
