#pragma once
// The round soft sprite every glowing particle draws with: white, its alpha falling from the centre to nothing at
// the rim, so sparks, trails and bursts read as light instead of squares. Generated, so no file can go missing.

#include "engine/render/Texture.h"

namespace engine {

// Side of the generated image in pixels.
inline constexpr int kSoftDotSize = 32;

// Alpha at a point of the sprite, `dx`, `dy` from its centre in sprite widths (0.5 is the edge): a smooth falloff
// that is 1 at the centre and 0 from 0.5 outwards.
float SoftDotAlpha(float dx, float dy);

// One shared texture, made on first use.
TexturePtr SoftDotTexture();

}  // namespace engine
