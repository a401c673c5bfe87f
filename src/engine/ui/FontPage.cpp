// The glyph page every Font draws into: one square Alpha8 texture filled shelf by shelf. The same on the
// desktop and the page; only how a glyph is rasterised differs (Font.cpp).
#include <algorithm>

#include "engine/ui/Font.h"

namespace engine {
namespace {

// Empty texels around each glyph, so linear filtering never reads a neighbour.
constexpr int kPadding = 1;

}  // namespace

void Font::ResetPage() {
  if (texture_ == nullptr) {
    texture_ = std::make_shared<Texture>(pageSize_, pageSize_,
                                         std::vector<uint8_t>(static_cast<size_t>(pageSize_) * pageSize_, 0),
                                         "font " + name_, TextureFormat::Alpha8);
  } else {
    std::vector<uint8_t>& page = texture_->EditPixels();
    std::fill(page.begin(), page.end(), uint8_t{0});
    texture_->MarkRowsChanged(0, pageSize_);
  }
  glyphs_.clear();
  shelf_ = {kPadding, kPadding};
  shelfHeight_ = 0;
  ++generation_;
}

bool Font::Place(int width, int height, glm::ivec2& at) {
  if (width + 2 * kPadding > pageSize_ || height + 2 * kPadding > pageSize_) return false;
  if (shelf_.x + width + kPadding > pageSize_) {
    shelf_ = {kPadding, shelf_.y + shelfHeight_ + kPadding};
    shelfHeight_ = 0;
  }
  if (shelf_.y + height + kPadding > pageSize_) return false;
  at = shelf_;
  shelf_.x += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

TexturePtr Font::PageTexture() { return texture_; }

}  // namespace engine
