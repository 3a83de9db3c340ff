/*
 * Turns error numbers into report text; the int overload calls the string one, which leaves empty
 * text alone.
 */
#include "export/error_text.h"

#include <cstring>

#include "platform/ascii.h"

namespace travero {

std::string errorText(std::string text) {
  if (!text.empty()) text[0] = lowerAscii(text[0]);
  return text;
}

std::string errorText(int error) {
  return errorText(std::string(std::strerror(error)));
}

}  // namespace travero
