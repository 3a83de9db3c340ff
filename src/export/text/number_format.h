// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers as the formats write them.
#pragma once

#include <string>

namespace travero {

// The shortest decimal text that reads back as the same single-precision
// value ("165", "0.1", "1e+06"); negative zero is written as 0.
std::string shortestText(float value);

// The same in plain decimal notation, never an exponent ("0.00001",
// "1000000000"), for the formats whose readers take no other.
std::string plainFloatText(float value);

// The value a float's shortest text stands for, as a double: 1234.567f
// gives 1234.567 rather than 1234.5670166015625, so that formats that keep
// doubles show the number the survey file holds.
double decimalValue(float value);

// Plain decimal notation with exactly `decimals` digits after the point;
// negative zero is written without its sign.
std::string fixedText(double value, int decimals);

// The shortest plain decimal text that reads back as the same double.
std::string plainText(double value);

}  // namespace travero
