// SPDX-License-Identifier: GPL-2.0-or-later
#include "export/formats/plat_library.h"

#include <string>

#include "export/export_status.h"
#include "export/loaded_library.h"

namespace travero {

namespace {

// Opens cairo and FreeType at run time and fills one table of function pointers, shared by the
// whole process. loadPlatLibrary() does the work once and keeps its status; cairo() hands out the
// table without looking at that status. So a caller must have had an ok from loadPlatLibrary()
// before it calls through the table.
PlatLibrary functions;

constexpr const char* kFailure = "the plat's library could not be loaded: ";

// Fills `f` in place and stops at the first failure, so after one the table may be empty or partly
// filled.
Status load(PlatLibrary& f) {
  void* cairo = nullptr;
  void* freetype = nullptr;
  if (Status opened = loadLibrary(TRAVERO_CAIRO_LIBRARY, kFailure, cairo); !opened.ok())
    return opened;
  if (Status opened = loadLibrary(TRAVERO_FREETYPE_LIBRARY, kFailure, freetype); !opened.ok())
    return opened;
  // The && chain ends at the first name not found, and the fields after it stay null. The string
  // and the field in each pair must mean the same function: the address comes from the string, the
  // type from the header's declaration. A function added to PlatLibrary needs its pair here too,
  // or its pointer stays null and a call through it fails at run time.
  const bool found =
      findFunction(cairo, "cairo_arc", f.arc) &&
      findFunction(cairo, "cairo_close_path", f.close_path) &&
      findFunction(cairo, "cairo_create", f.create) &&
      findFunction(cairo, "cairo_destroy", f.destroy) &&
      findFunction(cairo, "cairo_fill_preserve", f.fill_preserve) &&
      findFunction(cairo, "cairo_font_face_destroy", f.font_face_destroy) &&
      findFunction(cairo, "cairo_font_face_set_user_data", f.font_face_set_user_data) &&
      findFunction(cairo, "cairo_font_options_create", f.font_options_create) &&
      findFunction(cairo, "cairo_font_options_destroy", f.font_options_destroy) &&
      findFunction(cairo, "cairo_font_options_set_hint_metrics", f.font_options_set_hint_metrics) &&
      findFunction(cairo, "cairo_font_options_set_hint_style", f.font_options_set_hint_style) &&
      findFunction(cairo, "cairo_ft_font_face_create_for_ft_face",
                   f.ft_font_face_create_for_ft_face) &&
      findFunction(cairo, "cairo_line_to", f.line_to) &&
      findFunction(cairo, "cairo_matrix_init_identity", f.matrix_init_identity) &&
      findFunction(cairo, "cairo_matrix_init_scale", f.matrix_init_scale) &&
      findFunction(cairo, "cairo_move_to", f.move_to) &&
      findFunction(cairo, "cairo_new_sub_path", f.new_sub_path) &&
      findFunction(cairo, "cairo_pdf_surface_create_for_stream", f.pdf_surface_create_for_stream) &&
      findFunction(cairo, "cairo_pdf_surface_set_metadata", f.pdf_surface_set_metadata) &&
      findFunction(cairo, "cairo_rectangle", f.rectangle) &&
      findFunction(cairo, "cairo_restore", f.restore) &&
      findFunction(cairo, "cairo_rotate", f.rotate) && findFunction(cairo, "cairo_save", f.save) &&
      findFunction(cairo, "cairo_scaled_font_create", f.scaled_font_create) &&
      findFunction(cairo, "cairo_scaled_font_destroy", f.scaled_font_destroy) &&
      findFunction(cairo, "cairo_scaled_font_text_extents", f.scaled_font_text_extents) &&
      findFunction(cairo, "cairo_set_font_face", f.set_font_face) &&
      findFunction(cairo, "cairo_set_font_size", f.set_font_size) &&
      findFunction(cairo, "cairo_set_line_cap", f.set_line_cap) &&
      findFunction(cairo, "cairo_set_line_join", f.set_line_join) &&
      findFunction(cairo, "cairo_set_line_width", f.set_line_width) &&
      findFunction(cairo, "cairo_set_source_rgb", f.set_source_rgb) &&
      findFunction(cairo, "cairo_show_text", f.show_text) &&
      findFunction(cairo, "cairo_status_to_string", f.status_to_string) &&
      findFunction(cairo, "cairo_stroke", f.stroke) &&
      findFunction(cairo, "cairo_surface_destroy", f.surface_destroy) &&
      findFunction(cairo, "cairo_surface_finish", f.surface_finish) &&
      findFunction(cairo, "cairo_surface_status", f.surface_status) &&
      findFunction(cairo, "cairo_translate", f.translate) &&
      findFunction(freetype, "FT_Done_Face", f.ft_done_face) &&
      findFunction(freetype, "FT_Done_FreeType", f.ft_done_freetype) &&
      findFunction(freetype, "FT_Init_FreeType", f.ft_init_freetype) &&
      findFunction(freetype, "FT_New_Face", f.ft_new_face);
  if (!found) {
    // Names both libraries because `found` does not tell which one fell short. The message starts
    // from a std::string so that + joins text.
    return exportFailure(std::string(kFailure) + TRAVERO_CAIRO_LIBRARY + " or " +
                         TRAVERO_FREETYPE_LIBRARY + " lacks a function the exporter uses");
  }
  return {};
}

}  // namespace

Status loadPlatLibrary() {
  // A function's static is initialised once, and other threads arriving meanwhile wait for it, so
  // nobody gets the status before the table is filled. A failure is kept as well: later calls do
  // not try again.
  static const Status loaded = load(functions);
  return loaded;
}

const PlatLibrary& cairo() {
  // Before a load the pointers in here are all null.
  return functions;
}

}  // namespace travero
