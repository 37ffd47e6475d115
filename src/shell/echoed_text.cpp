/*
 * Collects a typed answer key by key, drawing the text again after each one, and converts the
 * finished text to a number. Callers test `cancelled` as well as the conversion.
 */
#include "shell/echoed_text.h"

#include <cstdint>

#include "common/real48.h"
#include "device/console.h"
#include "device/graph.h"

namespace {

// Appends a key unless the text is full (a text variable keeps only its
// first maxLength characters).
void AddKey(std::string& text, int key, int maxLength) {
  if (static_cast<int>(text.size()) < maxLength) text.push_back(static_cast<char>(key));
}

void Echo(Device& device, int x, int y, const std::string& text) {
  MoveTo(device, x, y);
  OutText(device, text);
}

}  // namespace

EchoedEntry ReadEchoedText(Device& device, EchoVariant variant, int y, int x, int maxLength) {
  EchoedEntry entry;
  int key = ReadKey(device);
  // The ending key becomes the whole text, so converting it fails instead of meeting an empty
  // string.
  if (variant == EchoVariant::kCancelling && (key == kKeyEnter || key == kKeyBackspace)) {
    AddKey(entry.text, key, maxLength);
    entry.cancelled = key == kKeyBackspace;
    return entry;
  }
  AddKey(entry.text, key, maxLength);
  Echo(device, x, y, entry.text);
  for (;;) {
    key = ReadKey(device);
    // This Enter is not stored, unlike one pressed first.
    if (key == kKeyEnter) return entry;
    if (variant == EchoVariant::kCancelling && key == kKeyBackspace) {
      AddKey(entry.text, key, maxLength);  // kept, but not shown
      entry.cancelled = true;
      return entry;
    }
    AddKey(entry.text, key, maxLength);
    Echo(device, x, y, entry.text);
  }
}

bool ConvertEntryReal(const std::string& text, Real48& out) {
  // c_str() ends at the first NUL: without this test, "12" followed by an arrow key would pass as
  // 12.
  if (text.find('\0') != std::string::npos) return false;
  return ParseReal48(text.c_str(), out);
}

bool ConvertEntryInt16(const std::string& text, int16_t& out) {
  if (text.find('\0') != std::string::npos) return false;
  return ParseInt16(text.c_str(), out);
}
