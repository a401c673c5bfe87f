#pragma once
// PNG files for screenshots and test pictures (stb_image_write from the system's libstb).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` rows from the top; false with one error line when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
