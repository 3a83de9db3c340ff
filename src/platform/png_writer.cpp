// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace travero {

// Checks the size, widens the pixels to grey bytes, claims the name with an exclusive create, then
// encodes through stdio. From the create on, a failure removes the file, which is known to be this
// call's own.
PictureWrite writeMonochromePng(const std::string& path, int width, int height,
                                const std::vector<uint8_t>& pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return PictureWrite::kFailed;
  }
  std::vector<uint8_t> grey(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) grey[i] = pixels[i] != 0 ? 255 : 0;
  // O_EXCL makes the file new and follows no link, not even a dangling one.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? PictureWrite::kNameTaken : PictureWrite::kFailed;
  std::FILE* file = fdopen(fd, "w");
  // Without a stream the descriptor still belongs to this function; once fdopen succeeds, fclose
  // closes it.
  if (file == nullptr) {
    close(fd);
    unlink(path.c_str());
    return PictureWrite::kFailed;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  const bool written = png_image_write_to_stdio(&image, file, 0, grey.data(), width, nullptr) != 0;
  png_image_free(&image);
  // Buffered bytes may reach the file only here, so a full disk can first show in fclose, even
  // after the encoder reported success.
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return PictureWrite::kWritten;
  unlink(path.c_str());
  return PictureWrite::kFailed;
}

}  // namespace travero
