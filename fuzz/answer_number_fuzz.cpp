// The number conversions of typed answers (the dialogs' entries, the setup
// program's answers, the outline files' lines): any text is a number in
// range or refused, and a number read back from its text is itself.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/real48.h"
#include "fuzz_folder.h"
#include "screens/outline_file.h"
#include "shell/echoed_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int16_t whole = 0;
  if (ParseInt16(text.c_str(), whole)) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    FUZZ_CHECK(value == whole);
  }
  Real48 real;
  if (ParseReal48(text.c_str(), real)) {
    FUZZ_CHECK(std::isfinite(real.ToDouble()));
    const std::string shown = FormatReal48(real, 0, 2);
    FUZZ_CHECK(!shown.empty());
  }
  Real48 entry;
  if (ConvertEntryReal(text, entry)) FUZZ_CHECK(text.find('\0') == std::string::npos);
  int16_t entryWhole = 0;
  if (ConvertEntryInt16(text, entryWhole)) FUZZ_CHECK(text.find('\0') == std::string::npos);
  const int16_t line = OutlineLineValue(text);
  if (line != 0) FUZZ_CHECK(text.find('\0') == std::string::npos);
  return 0;
}
