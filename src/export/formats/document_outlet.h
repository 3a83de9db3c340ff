// SPDX-License-Identifier: GPL-2.0-or-later
// Where a format may hand over the part of its document made so far, to be
// written out while it makes the rest: a document of megabytes is then
// never held whole, and its file is on its way to the disk before the
// document is done. The part is taken from the document, which keeps its
// room for the next. Without an outlet (a document for standard output, a
// device or a pipe, which gets it whole) the format makes it whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace travero {

class DocumentOutlet {
 public:
  virtual ~DocumentOutlet() = default;
  virtual void takePart(std::string& document) = 0;
};

// The size of a part.
inline constexpr size_t kDocumentPart = size_t{1} << 20;

// Hands `document` on to `outlet`, if there is one, once it holds a part;
// a format calls it between the records it writes.
inline void handOn(std::string& document, DocumentOutlet* outlet) {
  if (outlet != nullptr && document.size() >= kDocumentPart) outlet->takePart(document);
}

// Room for a document of about `bytes`, or for a part of it where it goes
// out in parts.
inline void reserveDocument(std::string& document, size_t bytes, const DocumentOutlet* outlet) {
  document.reserve(outlet != nullptr ? std::min(bytes, 2 * kDocumentPart) : bytes);
}

}  // namespace travero
