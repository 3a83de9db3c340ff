// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_fonts.h"

#include "export/export_status.h"
#include "export/formats/plat_library.h"

namespace travero {

namespace {

// What a cairo face of a FreeType face owns: the face and its library,
// freed when cairo lets the face go (it may keep it past our last use).
struct FaceOwner {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// cairo tells user data apart by the key's address, not its content, so this one object must last
// as long as the faces do.
const cairo_user_data_key_t kOwnerKey{};

// The face goes before its library, because FreeType frees a library's remaining faces along with
// it and the face pointer would then be stale.
void freeOwner(void* data) {
  auto* owner = static_cast<FaceOwner*>(data);
  cairo().ft_done_face(owner->face);
  cairo().ft_done_freetype(owner->library);
  delete owner;
}

// On success the caller holds one reference to `face` and must destroy it. After a failure
// everything made here has been released, and `face` is not to be used.
Status loadFace(const std::string& path, cairo_font_face_t*& face) {
  auto owner = std::make_unique<FaceOwner>();
  const auto unreadable = [&path] {
    return exportFailure("the plat's font " + path +
                         " cannot be read (Debian's fonts-dejavu-core has it)");
  };
  if (cairo().ft_init_freetype(&owner->library) != 0) return unreadable();
  if (cairo().ft_new_face(owner->library, path.c_str(), 0, &owner->face) != 0) {
    cairo().ft_done_freetype(owner->library);
    return unreadable();
  }
  face = cairo().ft_font_face_create_for_ft_face(owner->face, 0);
  FaceOwner* held = owner.release();  // the face's from here on
  // Once this succeeds, cairo calls freeOwner when the last reference to the face goes. If it
  // fails, the callback was not attached, so the owner is freed by hand, after the cairo face that
  // refers to it.
  if (cairo().font_face_set_user_data(face, &kOwnerKey, held, freeOwner) != CAIRO_STATUS_SUCCESS) {
    cairo().font_face_destroy(face);
    freeOwner(held);
    return systemFailure(memoryFailure());
  }
  return {};
}

}  // namespace

Status PlatFonts::load(std::unique_ptr<PlatFonts>& fonts, const std::string& directory) {
  if (Status loaded = loadPlatLibrary(); !loaded.ok()) return loaded;
  const std::string folder = directory.empty() ? TRAVERO_FONT_DIR : directory;
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
  Status loaded = loadFace(folder + "/DejaVuSans.ttf", regular);
  if (!loaded.ok()) return loaded;
  loaded = loadFace(folder + "/DejaVuSans-Bold.ttf", bold);
  if (!loaded.ok()) {
    // No PlatFonts owns the regular face yet, so it has to be released here.
    cairo().font_face_destroy(regular);
    return loaded;
  }
  // The constructor is private, which rules out make_unique. The new object takes over both
  // references; `fonts` is left as it was on every failure above.
  fonts.reset(new PlatFonts(regular, bold));
  return {};
}

PlatFonts::PlatFonts(cairo_font_face_t* regular, cairo_font_face_t* bold)
    : regular_(regular), bold_(bold) {}

PlatFonts::~PlatFonts() {
  for (const Scaled& s : scaled_) cairo().scaled_font_destroy(s.font);
  cairo().font_face_destroy(regular_);
  cairo().font_face_destroy(bold_);
}

// Makes a font the first time a size and weight are asked for and finds it again by exact
// comparison. The list keeps the reference until the destructor, so callers must not destroy what
// they get.
cairo_scaled_font_t* PlatFonts::scaled(double size, bool bold) const {
  for (const Scaled& s : scaled_) {
    if (s.size == size && s.bold == bold) return s.font;
  }
  cairo_matrix_t matrix;
  cairo().matrix_init_scale(&matrix, size, size);
  cairo_matrix_t identity;
  cairo().matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo().font_options_create();
  // Hinted metrics would round advances to whole units, a large error at sizes of 6 or 7 points.
  cairo().font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo().font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_scaled_font_t* font = cairo().scaled_font_create(face(bold), &matrix, &identity, options);
  cairo().font_options_destroy(options);
  scaled_.push_back({size, bold, font});
  return font;
}

double PlatFonts::width(std::string_view utf8, double size, bool bold) const {
  // cairo reads up to a terminating zero, which a string_view need not have.
  const std::string text(utf8);
  cairo_text_extents_t extents;
  cairo().scaled_font_text_extents(scaled(size, bold), text.c_str(), &extents);
  return extents.x_advance;
}

}  // namespace travero
