// The calendar of the entered dates: the names and lengths of the months.
#pragma once

#include <string>

// "January" … "December" for months 1 … 12; empty for any other number.
std::string MonthName(int month);

// Every year divisible by 4 (century years too, and 0, -4 …) has a
// 29 February.
bool IsLeapYear(int year);

// The days of `month` (1 … 12) in `year`: 30 in April, June, September and
// November, 31 in the other months, and February 29 days in a leap year,
// 28 in the rest.
int MonthLength(int month, int year);
