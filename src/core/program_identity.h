// What the program calls itself: the title line at start-up, the line shown
// while a survey file is written, and the identification a file carries.
#pragma once

#include <string_view>

namespace travero {

// The version, set once in CMakeLists.txt.
inline constexpr std::string_view kProgramVersion = TRAVERO_VERSION;

// The one-line description of the program.
inline constexpr std::string_view kProgramTitle = "TRAVERO1 - preliminary land survey reduction";

}  // namespace travero
