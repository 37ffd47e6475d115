// Names of the cases of a parameterised suite. They end up in the names of
// the ctest tests and of --gtest_filter, which take letters, digits and
// "_" only, and they must stay the same from one build to the next: a name
// is made from what the case is about, never from its bytes.
#pragma once

#include <string>
#include <string_view>

// The screen's adapter of a configuration's card ('1', '2', '3'): "Ega",
// "Cga" or "Vga".
std::string AdapterName(char graphicsChoice);

// A description in words as one name: "winter evening 34 N facing east"
// gives "WinterEvening34NFacingEast", "20.45" gives "20Point45". Anything
// but letters and digits breaks a word; a point between digits is "Point",
// a sign before a digit "Minus" or "Plus".
std::string CaseName(std::string_view description);

// A typed text, every character kept apart: " 5" gives "Blank5", "5 "
// gives "5Blank", "--1" gives "MinusMinus1" and "" gives "Empty".
std::string TextName(std::string_view text);

// A number as TextName of its shortest exact-enough decimal text:
// -2.5 gives "Minus2Point5", 1e30 gives "1ePlus30".
std::string NumberName(double value);
