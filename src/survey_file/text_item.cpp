// SPDX-License-Identifier: GPL-2.0-or-later
#include "survey_file/text_item.h"

#include <algorithm>

#include "platform/ascii.h"

namespace travero {

namespace {

// A text with one of these at either end is quoted. The reader drops only
// spaces, but files have always quoted a tab there too, and a text that
// needs no quoting is written as it always was.
constexpr BlankSet kQuotedAtTheEdges{" \t"};

char* put(std::string_view text, char* out) {
  return std::copy(text.begin(), text.end(), out);
}

bool isPlainItem(std::string_view text) {
  if (text.empty()) return true;
  if (kQuotedAtTheEdges.contains(text.front()) || kQuotedAtTheEdges.contains(text.back()) ||
      text.front() == '"') {
    return false;
  }
  // A name is a few bytes: looked at in place, not searched for by a call.
  for (char c : text) {
    if (c == ',') return false;
  }
  return true;
}

}  // namespace

char* putTextItem(std::string_view text, char* out) {
  if (isPlainItem(text)) return put(text, out);
  *out++ = '"';
  if (text.find('"') == std::string_view::npos) {
    out = put(text, out);
    *out++ = '"';
    return out;
  }
  for (char c : text) {
    if (c == '"') {
      out = put("%22", out);
    } else if (c == '%') {
      out = put("%25", out);
    } else {
      *out++ = c;
    }
  }
  return put("\"%", out);
}

void appendTextItem(std::string_view text, std::string& out) {
  const size_t start = out.size();
  out.resize(start + textItemBound(text));
  out.resize(static_cast<size_t>(putTextItem(text, out.data() + start) - out.data()));
}

std::string fileTextItem(std::string_view text) {
  std::string out;
  appendTextItem(text, out);
  return out;
}

}  // namespace travero
