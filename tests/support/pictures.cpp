// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/pictures.h"

#include <png.h>
#include <sixel.h>

#include <cstdlib>
#include <cstring>

namespace travero::testing {

// Reads pictures back as grey levels, a PNG through libpng's simplified API and a sixel image
// through libsixel. Both functions fill their GreyPicture only after the decoder has succeeded, so
// a failure gives zero sizes and no pixels, with no message.
GreyPicture readPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  GreyPicture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  // Must be set between the two libpng calls: it asks for one grey byte a pixel, and
  // PNG_IMAGE_SIZE is worked out from it.
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr) == 0) return picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.grey = std::move(grey);
  return picture;
}

GreyPicture decodeSixel(std::string sixel) {
  unsigned char* indices = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  GreyPicture picture;
  if (sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                       static_cast<int>(sixel.size()), &indices, &width, &height, &palette,
                       &colours, nullptr) == SIXEL_OK &&
      width > 0 && height > 0) {
    picture.width = static_cast<unsigned>(width);
    picture.height = static_cast<unsigned>(height);
    picture.grey.resize(size_t{picture.width} * picture.height);
    // The red channel of each pixel's colour: the images are black and white.
    for (size_t i = 0; i < picture.grey.size(); ++i) {
      // The palette has three bytes a colour, so index 2 reads byte 6.
      picture.grey[i] = palette[size_t{3} * indices[i]];
    }
  }
  // Reached on failure too; freeing a null pointer does nothing.
  std::free(indices);
  std::free(palette);
  return picture;
}

}  // namespace travero::testing
