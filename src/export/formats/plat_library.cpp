// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_library.h"

#include <dlfcn.h>

#include <string>

#include "export/export_status.h"

namespace travero {

namespace {

PlatLibrary functions;

// The function `name` of the library at `handle` into `function`; false
// when it has none.
template <typename Function>
bool find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

// The library `soname`, loaded for good, into `handle`.
Status open(const char* soname, void*& handle) {
  handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (handle != nullptr) return {};
  const char* why = dlerror();
  return exportFailure(std::string("the plat's library could not be loaded: ") +
                       (why != nullptr ? why : soname));
}

Status load(PlatLibrary& f) {
  void* cairo = nullptr;
  void* freetype = nullptr;
  if (Status opened = open(TRAVERO_CAIRO_LIBRARY, cairo); !opened.ok()) return opened;
  if (Status opened = open(TRAVERO_FREETYPE_LIBRARY, freetype); !opened.ok()) return opened;
  const bool found =
      find(cairo, "cairo_arc", f.arc) && find(cairo, "cairo_close_path", f.close_path) &&
      find(cairo, "cairo_create", f.create) && find(cairo, "cairo_destroy", f.destroy) &&
      find(cairo, "cairo_fill_preserve", f.fill_preserve) &&
      find(cairo, "cairo_font_face_destroy", f.font_face_destroy) &&
      find(cairo, "cairo_font_face_set_user_data", f.font_face_set_user_data) &&
      find(cairo, "cairo_font_options_create", f.font_options_create) &&
      find(cairo, "cairo_font_options_destroy", f.font_options_destroy) &&
      find(cairo, "cairo_font_options_set_hint_metrics", f.font_options_set_hint_metrics) &&
      find(cairo, "cairo_font_options_set_hint_style", f.font_options_set_hint_style) &&
      find(cairo, "cairo_ft_font_face_create_for_ft_face", f.ft_font_face_create_for_ft_face) &&
      find(cairo, "cairo_line_to", f.line_to) &&
      find(cairo, "cairo_matrix_init_identity", f.matrix_init_identity) &&
      find(cairo, "cairo_matrix_init_scale", f.matrix_init_scale) &&
      find(cairo, "cairo_move_to", f.move_to) &&
      find(cairo, "cairo_new_sub_path", f.new_sub_path) &&
      find(cairo, "cairo_pdf_surface_create_for_stream", f.pdf_surface_create_for_stream) &&
      find(cairo, "cairo_pdf_surface_set_metadata", f.pdf_surface_set_metadata) &&
      find(cairo, "cairo_rectangle", f.rectangle) && find(cairo, "cairo_restore", f.restore) &&
      find(cairo, "cairo_rotate", f.rotate) && find(cairo, "cairo_save", f.save) &&
      find(cairo, "cairo_scaled_font_create", f.scaled_font_create) &&
      find(cairo, "cairo_scaled_font_destroy", f.scaled_font_destroy) &&
      find(cairo, "cairo_scaled_font_text_extents", f.scaled_font_text_extents) &&
      find(cairo, "cairo_set_font_face", f.set_font_face) &&
      find(cairo, "cairo_set_font_size", f.set_font_size) &&
      find(cairo, "cairo_set_line_cap", f.set_line_cap) &&
      find(cairo, "cairo_set_line_join", f.set_line_join) &&
      find(cairo, "cairo_set_line_width", f.set_line_width) &&
      find(cairo, "cairo_set_source_rgb", f.set_source_rgb) &&
      find(cairo, "cairo_show_text", f.show_text) &&
      find(cairo, "cairo_status_to_string", f.status_to_string) &&
      find(cairo, "cairo_stroke", f.stroke) &&
      find(cairo, "cairo_surface_destroy", f.surface_destroy) &&
      find(cairo, "cairo_surface_finish", f.surface_finish) &&
      find(cairo, "cairo_surface_status", f.surface_status) &&
      find(cairo, "cairo_translate", f.translate) &&
      find(freetype, "FT_Done_Face", f.ft_done_face) &&
      find(freetype, "FT_Done_FreeType", f.ft_done_freetype) &&
      find(freetype, "FT_Init_FreeType", f.ft_init_freetype) &&
      find(freetype, "FT_New_Face", f.ft_new_face);
  if (!found) {
    return exportFailure(std::string("the plat's library could not be loaded: ") +
                         TRAVERO_CAIRO_LIBRARY + " or " + TRAVERO_FREETYPE_LIBRARY +
                         " lacks a function the exporter uses");
  }
  return {};
}

}  // namespace

Status loadPlatLibrary() {
  static const Status loaded = load(functions);
  return loaded;
}

const PlatLibrary& cairo() {
  return functions;
}

}  // namespace travero
