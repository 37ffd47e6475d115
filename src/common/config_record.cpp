/*
 * Packs a configuration record into its fixed 45 bytes and unpacks it again. Both directions use
 * the same offsets, so a field moved in one function must move in the other.
 */
#include "common/config_record.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"

std::array<uint8_t, kConfigRecordSize> EncodeConfigRecord(const ConfigRecord& record) {
  // Zeroed first, so the unused part of the name is written as 0: a 5-character name fills bytes
  // 13 to 17 and leaves 18 to 42 zero.
  std::array<uint8_t, kConfigRecordSize> out{};
  PutInt16(&out[0], record.cardSetting1);
  PutInt16(&out[2], record.cardSetting2);
  out[4] = static_cast<uint8_t>(record.cricketSounds);
  out[5] = static_cast<uint8_t>(record.graphicsChoice);
  const auto latitude = EncodeReal48(record.defaultLatitude);
  std::copy(latitude.begin(), latitude.end(), &out[6]);
  const size_t length = std::min<size_t>(record.defaultLocationName.size(), kLocationNameMax);
  out[12] = static_cast<uint8_t>(length);
  std::memcpy(&out[13], record.defaultLocationName.data(), length);
  PutInt16(&out[43], record.defaultTimeZone);
  return out;
}

ConfigRecord DecodeConfigRecord(const uint8_t bytes[kConfigRecordSize]) {
  ConfigRecord record;
  record.cardSetting1 = GetInt16(&bytes[0]);
  record.cardSetting2 = GetInt16(&bytes[2]);
  record.cricketSounds = static_cast<char>(bytes[4]);
  record.graphicsChoice = static_cast<char>(bytes[5]);
  record.defaultLatitude = DecodeReal48(&bytes[6]);
  // Capped before the copy: a length byte of 200 would otherwise take the name past byte 42, into
  // the time zone and beyond the record.
  const size_t length = std::min<size_t>(bytes[12], kLocationNameMax);
  record.defaultLocationName.assign(reinterpret_cast<const char*>(&bytes[13]), length);
  record.defaultTimeZone = GetInt16(&bytes[43]);
  return record;
}
