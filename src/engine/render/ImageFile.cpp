/*
 * Checks the size of the pixel buffer before handing it to stb, which gets a bare pointer and
 * cannot notice a short one.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image_write.h>

#include "engine/base/Log.h"

namespace engine {

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // The cast makes the product size_t, so it cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error("Screenshot: no pixels for " + file);
    return false;
  }
  if (stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("Screenshot: cannot write " + file);
    return false;
  }
  return true;
}

}  // namespace engine
