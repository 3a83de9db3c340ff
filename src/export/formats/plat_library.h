// SPDX-License-Identifier: GPL-2.0-or-later
// cairo and FreeType, loaded when a plat is first drawn rather than when
// the exporter starts: the two and all they bring (pixman, fontconfig, the
// X libraries and theirs) are most of what starting the exporter costs,
// and only the plat uses them. The libraries are found by the names the
// dynamic loader knows them by (TRAVERO_CAIRO_LIBRARY and
// TRAVERO_FREETYPE_LIBRARY, from the build), and the functions the plat
// calls are found in them by their names.
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/status.h"

namespace travero {

// cairo's functions by their names less "cairo_", FreeType's as "ft_" and
// theirs less "FT_".
struct PlatLibrary {
  decltype(&cairo_arc) arc = nullptr;
  decltype(&cairo_close_path) close_path = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&cairo_fill_preserve) fill_preserve = nullptr;
  decltype(&cairo_font_face_destroy) font_face_destroy = nullptr;
  decltype(&cairo_font_face_set_user_data) font_face_set_user_data = nullptr;
  decltype(&cairo_font_options_create) font_options_create = nullptr;
  decltype(&cairo_font_options_destroy) font_options_destroy = nullptr;
  decltype(&cairo_font_options_set_hint_metrics) font_options_set_hint_metrics = nullptr;
  decltype(&cairo_font_options_set_hint_style) font_options_set_hint_style = nullptr;
  decltype(&cairo_ft_font_face_create_for_ft_face) ft_font_face_create_for_ft_face = nullptr;
  decltype(&cairo_line_to) line_to = nullptr;
  decltype(&cairo_matrix_init_identity) matrix_init_identity = nullptr;
  decltype(&cairo_matrix_init_scale) matrix_init_scale = nullptr;
  decltype(&cairo_move_to) move_to = nullptr;
  decltype(&cairo_new_sub_path) new_sub_path = nullptr;
  decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream = nullptr;
  decltype(&cairo_pdf_surface_set_metadata) pdf_surface_set_metadata = nullptr;
  decltype(&cairo_rectangle) rectangle = nullptr;
  decltype(&cairo_restore) restore = nullptr;
  decltype(&cairo_rotate) rotate = nullptr;
  decltype(&cairo_save) save = nullptr;
  decltype(&cairo_scaled_font_create) scaled_font_create = nullptr;
  decltype(&cairo_scaled_font_destroy) scaled_font_destroy = nullptr;
  decltype(&cairo_scaled_font_text_extents) scaled_font_text_extents = nullptr;
  decltype(&cairo_set_font_face) set_font_face = nullptr;
  decltype(&cairo_set_font_size) set_font_size = nullptr;
  decltype(&cairo_set_line_cap) set_line_cap = nullptr;
  decltype(&cairo_set_line_join) set_line_join = nullptr;
  decltype(&cairo_set_line_width) set_line_width = nullptr;
  decltype(&cairo_set_source_rgb) set_source_rgb = nullptr;
  decltype(&cairo_show_text) show_text = nullptr;
  decltype(&cairo_status_to_string) status_to_string = nullptr;
  decltype(&cairo_stroke) stroke = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_surface_finish) surface_finish = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_translate) translate = nullptr;
  decltype(&FT_Done_Face) ft_done_face = nullptr;
  decltype(&FT_Done_FreeType) ft_done_freetype = nullptr;
  decltype(&FT_Init_FreeType) ft_init_freetype = nullptr;
  decltype(&FT_New_Face) ft_new_face = nullptr;
};

// Loads the libraries and finds their functions, the first time it is
// called (from any thread); ok, or the failure in words when a library or
// one of its functions cannot be found, every time. The libraries are never
// unloaded.
Status loadPlatLibrary();
// The functions; only after loadPlatLibrary() was ok.
const PlatLibrary& cairo();

}  // namespace travero
