/*
 * Holds image pixels on the CPU and tracks what the uploader still has to send. An edit goes
 * through EditPixels and MarkRowsChanged, which raises the version; the uploader asks
 * ChangedRowsSince and then calls MarkUploaded, which restarts the tracking. Pixels that came from
 * a file may be dropped at that point and are read again on demand. Ids of destroyed textures
 * queue under a lock until TakeReleased collects them.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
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

// The file's pixels as RGBA rows from the top, or false.
bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& pixels) {
  int channels = 0;
  // The 4 makes stb convert to RGBA whatever the file holds, which is why the copy below counts
  // four bytes a pixel.
  unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (data == nullptr) return false;
  pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels, std::string name, TextureFormat format)
    : width_(width),
      height_(height),
      format_(format),
      pixels_(std::move(pixels)),
      name_(std::move(name)),
      id_(nextTextureId++),
      trackedFrom_(version_) {
  // On a mismatch the size becomes 0 by 0, so HasImage is false and ByteSize agrees with the empty
  // pixels.
  if (width_ <= 0 || height_ <= 0 || pixels_.size() != ByteSize()) {
    Log::Error("Texture: bad pixel data for " + (name_.empty() ? std::string("(unnamed)") : name_));
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Texture::Texture(int width, int height, std::string name)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      name_(std::move(name)),
      id_(nextTextureId++),
      trackedFrom_(version_) {}

Texture::~Texture() {
  std::lock_guard lock(Released().mutex);
  Released().ids.push_back(id_);
}

std::shared_ptr<Texture> Texture::Solid(uint32_t rgba, std::string name) {
  // The highest byte is red: 0xFF8000FF gives 255, 128, 0, 255.
  std::vector<uint8_t> pixel = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                                static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
  return std::make_shared<Texture>(1, 1, std::move(pixel), std::move(name));
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  if (!ReadPng(file, w, h, pixels)) {
    Log::Error("Texture: cannot read image " + file);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(w, h, std::move(pixels), file);
  if (texture->HasImage()) texture->sourceFile_ = file;
  return texture;
}

const std::vector<uint8_t>& Texture::Pixels() const {
  if (pixels_.empty() && !sourceFile_.empty()) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The size has to match the first read, because Width, Height and ByteSize still describe that
    // image.
    if (ReadPng(sourceFile_, w, h, pixels) && w == width_ && h == height_) {
      pixels_ = std::move(pixels);
    } else {
      // Asked once: from now on the texture has no pixels to give.
      Log::Error("Texture: cannot read image " + sourceFile_ + " again");
      sourceFile_.clear();
    }
  }
  return pixels_;
}

std::vector<uint8_t>& Texture::EditPixels() {
  // Loads dropped pixels first; once the file name is cleared they could not be read back. Without
  // a file name, MarkUploaded keeps the edited pixels in memory.
  Pixels();
  sourceFile_.clear();  // edited pixels are no longer the file's
  return pixels_;
}

void Texture::MarkRowsChanged(int begin, int end) {
  begin = std::clamp(begin, 0, height_);
  // Using begin as the lower bound turns a reversed range into an empty one, which leaves the
  // version alone.
  end = std::clamp(end, begin, height_);
  if (begin == end) return;
  ++version_;
  if (changed_.begin == changed_.end) {
    changed_ = {begin, end};
  } else {
    // One range covers all edits: rows 2 to 5 and then 10 to 12 become 2 to 12, including the
    // untouched rows between.
    changed_ = {std::min(changed_.begin, begin), std::max(changed_.end, end)};
  }
}

Texture::Rows Texture::ChangedRowsSince(uint32_t version) const {
  if (version == version_) return {};
  // Edits from before trackedFrom_ are no longer recorded, so only the whole image is sure to
  // cover them. A version in between gets the full merged range, perhaps more than it needs.
  if (version < trackedFrom_) return {0, height_};
  return changed_;
}

void Texture::MarkUploaded() const {
  trackedFrom_ = version_;
  // Swapping with a temporary frees the memory, where clear() would keep the capacity.
  changed_ = {};
  // The file keeps the image; the GPU has its copy.
  if (!sourceFile_.empty()) std::vector<uint8_t>().swap(pixels_);
}

std::vector<uint64_t> Texture::TakeReleased() {
  std::lock_guard lock(Released().mutex);
  // Empties the queue as it reads, so each id is handed out once.
  return std::exchange(Released().ids, {});
}

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {}

}  // namespace engine
