// A system error as the exporter's report lines word it: strerror's text
// with its first letter made small ("no such file or directory").
#pragma once

#include <string>

namespace travero {

std::string errorText(std::string text);
std::string errorText(int error);

}  // namespace travero
