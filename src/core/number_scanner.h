// The one scanner of numbers in text, typed or stored: an optional sign,
// digits with at most one point (one digit at least, before or after it),
// then optionally an exponent: E or D (either case), an optional sign and
// digits. The value is the double nearest the text, whatever the locale.
//
// Three input rules read numbers, each with its own option set:
//   the line prompt      no blank inside; "1E" (an exponent without digits)
//                        is no number at all
//   the survey file      no blank inside; "1E" reads as 1
//   field readings       the measurement blanks are skipped anywhere, even
//                        before the sign and between digits; "1E" reads as 1
// What a rule does when there is no number (ask again, take 0) and how it
// narrows the value to single precision is the caller's part.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/ascii.h"

namespace travero {

struct NumberRules {
  BlankSet blanksInside;     // skipped before the number and anywhere in it
  bool exponentNeedsDigits;  // false: an E without digits ends the number before it
};

inline constexpr NumberRules kLinePromptNumbers{kNoBlanks, true};
inline constexpr NumberRules kFileNumbers{kNoBlanks, false};
inline constexpr NumberRules kMeasurementNumbers{kMeasurementBlanks, false};

struct ScannedNumber {
  bool found = false;  // false: the text does not begin with a number
  double value = 0;    // 0 when none; beyond a double's range: infinity or 0
  size_t used = 0;     // characters up to the end of the number, 0 when none
};

// The number at the start of `text` under `rules`.
ScannedNumber scanNumber(std::string_view text, const NumberRules& rules);

struct FileNumber {
  float value = 0;
  size_t used = 0;
};

// The survey file's number at the start of `text`: the double nearest the
// text narrowed to single precision (which may round twice, as files have
// always been read), the largest single of its sign beyond that range, 0
// when the text begins with no number. It looks no further than the first
// character that cannot continue the number (for "1E+x", the "x"), so a
// reader that holds a whole value of the file can call it in place.
FileNumber scanFileNumber(std::string_view text);

// How many bytes from its start scanFileNumberAt may read, however short
// the number.
inline constexpr size_t kFileNumberReadAhead = 16;

// scanFileNumber of the bytes from `text` on, read in one pass with no bound
// to check: the bytes must run on to one that cannot continue a number (a
// line end, a blank, a comma), as in a reader's buffer that keeps a line end
// just past its last byte, and the kFileNumberReadAhead bytes from `text` on
// must be readable whatever they hold (a short number is read a word at a
// time, and what lies past its end does not count). Gives what
// scanFileNumber gives for the text up to that byte.
FileNumber scanFileNumberAt(const char* text);

}  // namespace travero
