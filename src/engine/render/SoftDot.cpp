/*
 * Computes the falloff of a round glow and bakes it once into a shared white texture whose alpha
 * carries the shape.
 */
#include "engine/render/SoftDot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

float SoftDotAlpha(float dx, float dy) {
  // The clamp keeps corners, which lie beyond 0.5, at zero. At dx 0.25, dy 0: t is 0.5, s is 0.5
  // and the result 0.25.
  const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f, 0.0f, 1.0f);
  // Smoothstep, squared: a bright core, a long soft tail and no visible rim.
  const float s = t * t * (3.0f - 2.0f * t);
  return s * s;
}

TexturePtr SoftDotTexture() {
  static const TexturePtr dot = [] {
    const int n = kSoftDotSize;
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Samples pixel centres, so the image is symmetric; the four middle pixels reach alpha
        // 252, not 255.
        const float a = SoftDotAlpha((x + 0.5f) / n - 0.5f, (y + 0.5f) / n - 0.5f);
        uint8_t* p = &pixels[(static_cast<size_t>(y) * n + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(std::lround(255.0f * a));
      }
    }
    return std::make_shared<Texture>(n, n, std::move(pixels), "SoftDot");
  }();
  return dot;
}

}  // namespace engine
