/*
 * Expands the pixels to 8-bit grey, one byte each, and hands them to libpng's simplified write
 * call.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>

namespace travero {

bool writeMonochromePng(const std::string& path, int width, int height,
                        const std::vector<uint8_t>& pixels) {
  // A size mismatch is refused here, since libpng would read width * height bytes regardless.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  std::vector<uint8_t> grey(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) grey[i] = pixels[i] != 0 ? 255 : 0;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  // The row stride equals the width because a pixel is one byte.
  int ok = png_image_write_to_file(&image, path.c_str(), 0, grey.data(), width, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace travero
