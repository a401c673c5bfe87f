#pragma once
// Images for materials (sprite sheets, gradients, icons, glyph pages). The GL device uploads a texture on first use
// and again when its version changes; a RenderTexture is drawn into by a camera instead.
//
// Memory: a texture read from a file lets go of its CPU pixels once the GPU has them (`MarkUploaded`) and reads
// the file again if they are asked for later, so big atlas pages are not held twice. A texture edited in place
// (`EditPixels` + `MarkRowsChanged`) tells the uploader which rows changed, so only those go to the GPU again.

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat {
  Rgba8,   // 4 bytes a pixel
  Alpha8,  // 1 byte a pixel: coverage, sampled as white with that alpha
};

class Texture {
 public:
  // `pixels` are rows from the top, 4 bytes each (RGBA) or 1 (Alpha8); a size mismatch leaves the texture empty.
  Texture(int width, int height, std::vector<uint8_t> pixels, std::string name = "",
          TextureFormat format = TextureFormat::Rgba8);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A single-colour texture (white for "no texture").
  static std::shared_ptr<Texture> Solid(uint32_t rgba, std::string name = "");
  // A PNG from disk, or nullptr with one error line naming the file.
  static std::shared_ptr<Texture> LoadPng(const std::string& file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  int BytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
  // Whether there is an image to draw (false for bad pixel data; render targets have theirs on the GPU).
  bool HasImage() const { return width_ > 0 && height_ > 0; }
  // The pixels; a file's texture that let them go reads the file again (empty, with one error line, if it can't).
  const std::vector<uint8_t>& Pixels() const;
  const std::string& Name() const { return name_; }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  virtual bool IsRenderTarget() const { return false; }

  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  static std::vector<uint64_t> TakeReleased();

  // In-place editing: write into EditPixels(), then say which rows (from the top, end exclusive) changed.
  std::vector<uint8_t>& EditPixels();
  void MarkRowsChanged(int begin, int end);

  struct Rows {
    int begin = 0, end = 0;  // from the top, end exclusive; empty when begin == end
  };
  // The rows that changed since `version` (all rows when that is older than what is tracked).
  Rows ChangedRowsSince(uint32_t version) const;
  // The uploader has the current version: change tracking starts afresh, and a file's texture drops its pixels.
  void MarkUploaded() const;
  // Whether the CPU pixels are in memory now (a file's texture drops them after upload).
  bool PixelsResident() const { return !pixels_.empty(); }

  size_t ByteSize() const { return static_cast<size_t>(width_) * height_ * BytesPerPixel(); }

 protected:
  Texture(int width, int height, std::string name);  // no pixels: render targets

 private:
  int width_;
  int height_;
  TextureFormat format_ = TextureFormat::Rgba8;
  mutable std::vector<uint8_t> pixels_;
  std::string name_;
  mutable std::string sourceFile_;  // set when the pixels can be read again from this PNG
  bool smooth_ = true;
  uint64_t id_;
  uint32_t version_ = 1;
  // Rows changed since version trackedFrom_ (empty range: none).
  mutable uint32_t trackedFrom_ = 0;
  mutable Rows changed_;
};

// A texture that a camera renders into (icons of balls, previews). Its pixels live only on the GPU.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = "");
  bool IsRenderTarget() const override { return true; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
