// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers as the formats write them. The texts are those of std::to_chars
// (the shortest that reads back, or a fixed number of decimals, rounded
// on the exact value with ties to even); the figures of a survey, which
// have at most seven digits, are laid out without it, and the rest go
// through it.
#pragma once

#include <cstddef>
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

// The same texts written at `out`, which has room for kNumberRoom bytes,
// returning the end of the text: for a writer that fills a document, with
// no string for each number.
inline constexpr size_t kNumberRoom = 400;  // a double's largest takes 309 digits
char* putShortest(float value, char* out);
char* putPlainFloat(float value, char* out);
char* putPlain(double value, char* out);
char* putFixed(double value, int decimals, char* out);

// The same texts appended to `out`.
void appendShortest(std::string& out, float value);
void appendPlainFloat(std::string& out, float value);
void appendPlain(std::string& out, double value);
void appendFixed(std::string& out, double value, int decimals);

}  // namespace travero
