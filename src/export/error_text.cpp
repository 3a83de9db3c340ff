#include "export/error_text.h"

#include <cstring>

namespace travero {

std::string errorText(std::string text) {
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

std::string errorText(int error) {
  return errorText(std::string(std::strerror(error)));
}

}  // namespace travero
