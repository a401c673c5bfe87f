/*
 * Keeps image pixels in CPU memory and gives every texture an id that outlasts it. Construction
 * takes the next id; destruction puts it on a shared list, and TakeReleased empties that list to
 * its caller, so resources kept per id can be dropped. The mutex lets textures die on one thread
 * while another collects.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::atomic<uint64_t> nextTextureId{1};

struct ReleasedIds {
  std::mutex mutex;
  std::vector<uint64_t> ids;
};
ReleasedIds& Released() {
  // Never destroyed: textures held by other statics (materials in the library) die at exit after this would.
  static ReleasedIds& released = *new ReleasedIds;
  return released;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name)
    : width_(width), height_(height), pixels_(std::move(pixels)), name_(std::move(name)), id_(nextTextureId++) {
  // Tests the member, as the pixels parameter has been moved from. The cast comes first so that
  // the product is computed in size_t: a 2x2 image needs 16 bytes.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != static_cast<size_t>(width_) * height_ * 4) {
    Log::Error("Texture: bad pixel data for " + (name_.empty() ? std::string("(unnamed)") : name_));
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), name_(std::move(name)), id_(nextTextureId++) {}

Texture::~Texture() {
  std::lock_guard lock(Released().mutex);
  Released().ids.push_back(id_);
}

std::shared_ptr<Texture> Texture::Solid(uint32_t rgba, std::string name) {
  // The top byte is red: 0xFF800040 becomes FF, 80, 00, 40.
  std::vector<uint8_t> pixel = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                                static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
  return std::make_shared<Texture>(1, 1, std::move(pixel), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds, so the copy below uses 4 rather than
  // channels.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("Texture: cannot read image " + file);
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels), file);
}

std::vector<uint64_t> Texture::TakeReleased() {
  std::lock_guard lock(Released().mutex);
  return std::exchange(Released().ids, {});
}

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {}

}  // namespace engine
