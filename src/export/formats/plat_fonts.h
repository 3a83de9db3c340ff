// SPDX-License-Identifier: GPL-2.0-or-later
// The plat's typeface: DejaVu Sans and DejaVu Sans Bold (Debian's
// fonts-dejavu-core), read from their files rather than asked of
// fontconfig, so that the same survey draws the same PDF on every machine
// that has them, and a machine without them says so instead of drawing in
// some other face.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/formats/plat_drawing.h"
#include "platform/status.h"

namespace travero {

class PlatFonts : public TextMeasure {
 public:
  // The faces from `directory` (TRAVERO_FONT_DIR when empty), or the
  // failure that names the file that cannot be read.
  static Status load(std::unique_ptr<PlatFonts>& fonts, const std::string& directory = "");
  ~PlatFonts() override;
  PlatFonts(const PlatFonts&) = delete;
  PlatFonts& operator=(const PlatFonts&) = delete;

  cairo_font_face_t* face(bool bold) const { return bold ? bold_ : regular_; }
  // The advance of the text in the face at `size` points, unhinted, as
  // the PDF sets it.
  double width(std::string_view utf8, double size, bool bold) const override;

 private:
  PlatFonts(cairo_font_face_t* regular, cairo_font_face_t* bold);
  cairo_scaled_font_t* scaled(double size, bool bold) const;

  cairo_font_face_t* regular_;
  cairo_font_face_t* bold_;
  struct Scaled {
    double size;
    bool bold;
    cairo_scaled_font_t* font;
  };
  mutable std::vector<Scaled> scaled_;  // the few sizes the plat uses
};

}  // namespace travero
