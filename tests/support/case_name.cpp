/*
 * Turns descriptions, texts and numbers into names for parameterised tests, where punctuation and
 * blanks cannot stand. Signs and decimal points become words so that different values keep
 * different names.
 */
#include "support/case_name.h"

#include <cctype>
#include <cstdio>

namespace {

// The cast matters: isdigit is undefined for a negative char other than EOF.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsAlnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string AdapterName(char graphicsChoice) {
  return graphicsChoice == '1' ? "Ega" : graphicsChoice == '2' ? "Cga" : "Vga";
}

// Other characters are dropped and capitalise the next word: "1.5 x -2" gives "1Point5XMinus2". A
// minus straight after a digit is only a separator.
std::string CaseName(std::string_view description) {
  std::string name;
  bool wordStart = true;
  for (size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    const bool digitBefore = i > 0 && IsDigit(description[i - 1]);
    const bool digitAfter = i + 1 < description.size() && IsDigit(description[i + 1]);
    if (IsAlnum(c)) {
      name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
      wordStart = false;
    } else if (c == '.' && digitBefore && digitAfter) {
      name += "Point";
    } else if ((c == '-' || c == '+') && !digitBefore && digitAfter) {
      name += c == '-' ? "Minus" : "Plus";
    } else {
      wordStart = true;
    }
  }
  return name.empty() ? "Empty" : name;
}

// Works character by character and keeps the case, unlike CaseName; unlisted characters share "_".
std::string TextName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (IsAlnum(c)) {
      name += c;
    } else if (c == ' ') {
      name += "Blank";
    } else if (c == '.') {
      name += "Point";
    } else if (c == '-') {
      name += "Minus";
    } else if (c == '+') {
      name += "Plus";
    } else {
      name += "_";
    }
  }
  return name.empty() ? "Empty" : name;
}

// For example, -5.28 becomes "Minus5Point28".
std::string NumberName(double value) {
  // Ten significant digits tell apart the values that tables of cases use
  // (1.99 and 2, 0x1p-128 and 0) without the noise of a binary fraction.
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return TextName(text);
}
