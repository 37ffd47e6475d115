// The calendar of the entered dates: the names and lengths of the months.
#pragma once

#include <string>

// "January" … "December" for months 1 … 12; empty for any other number.
std::string MonthName(int month);

// The days of `month` (1 … 12) in `year`: 30 in April, June, September and
// November, 31 in the other months, and February 29 days in every year
// divisible by 4 (century years too), 28 in the rest.
int MonthLength(int month, int year);
