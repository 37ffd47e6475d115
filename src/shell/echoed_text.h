// Typed answers on the graphics screen: the keys are read blind and the
// program writes the text so far after every key, over its previous echo.
#pragma once

#include <cstdint>
#include <string>

#include "common/real48.h"

struct Device;

enum class EchoVariant {
  // The first key is taken whatever it is; Enter ends the entry.
  kPlain,
  // Enter or Backspace ends the entry; a Backspace first or last cancels it.
  kCancelling,
};

struct EchoedEntry {
  std::string text;  // the keys as characters, at most the maximum length
  bool cancelled = false;
};

// Reads one entry with its echo at (x, y) of the current viewport. An
// extended key adds its two codes (0 and the scan code) as two characters;
// characters beyond maxLength are dropped. The ending Enter is not part of
// the text; an Enter or Backspace that comes first is the whole text.
EchoedEntry ReadEchoedText(Device& device, EchoVariant variant, int y, int x, int maxLength);

// The whole text as a number; an embedded NUL (from an extended key) or any
// other stray character makes it invalid. On failure `out` is unchanged.
bool ConvertEntryReal(const std::string& text, Real48& out);
bool ConvertEntryInt16(const std::string& text, int16_t& out);
