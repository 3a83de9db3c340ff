// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "export/export_status.h"

namespace travero {

namespace {

// What a cairo face of a FreeType face owns: the face and its library,
// freed when cairo lets the face go (it may keep it past our last use).
struct FaceOwner {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

const cairo_user_data_key_t kOwnerKey{};

void freeOwner(void* data) {
  auto* owner = static_cast<FaceOwner*>(data);
  FT_Done_Face(owner->face);
  FT_Done_FreeType(owner->library);
  delete owner;
}

Status loadFace(const std::string& path, cairo_font_face_t*& face) {
  auto owner = std::make_unique<FaceOwner>();
  const auto unreadable = [&path] {
    return exportFailure("the plat's font " + path +
                         " cannot be read (Debian's fonts-dejavu-core has it)");
  };
  if (FT_Init_FreeType(&owner->library) != 0) return unreadable();
  if (FT_New_Face(owner->library, path.c_str(), 0, &owner->face) != 0) {
    FT_Done_FreeType(owner->library);
    return unreadable();
  }
  face = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
  FaceOwner* held = owner.release();  // the face's from here on
  if (cairo_font_face_set_user_data(face, &kOwnerKey, held, freeOwner) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    freeOwner(held);
    return systemFailure(memoryFailure());
  }
  return {};
}

}  // namespace

Status PlatFonts::load(std::unique_ptr<PlatFonts>& fonts, const std::string& directory) {
  const std::string folder = directory.empty() ? TRAVERO_FONT_DIR : directory;
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
  Status loaded = loadFace(folder + "/DejaVuSans.ttf", regular);
  if (!loaded.ok()) return loaded;
  loaded = loadFace(folder + "/DejaVuSans-Bold.ttf", bold);
  if (!loaded.ok()) {
    cairo_font_face_destroy(regular);
    return loaded;
  }
  fonts.reset(new PlatFonts(regular, bold));
  return {};
}

PlatFonts::PlatFonts(cairo_font_face_t* regular, cairo_font_face_t* bold)
    : regular_(regular), bold_(bold) {}

PlatFonts::~PlatFonts() {
  for (const Scaled& s : scaled_) cairo_scaled_font_destroy(s.font);
  cairo_font_face_destroy(regular_);
  cairo_font_face_destroy(bold_);
}

cairo_scaled_font_t* PlatFonts::scaled(double size, bool bold) const {
  for (const Scaled& s : scaled_) {
    if (s.size == size && s.bold == bold) return s.font;
  }
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, size, size);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face(bold), &matrix, &identity, options);
  cairo_font_options_destroy(options);
  scaled_.push_back({size, bold, font});
  return font;
}

double PlatFonts::width(std::string_view utf8, double size, bool bold) const {
  const std::string text(utf8);
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(scaled(size, bold), text.c_str(), &extents);
  return extents.x_advance;
}

}  // namespace travero
