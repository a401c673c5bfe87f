#pragma once
// RGBA8 images for materials (sprite sheets, gradients, icons). The GL device uploads a texture on first use and
// again when its version changes; a RenderTexture is drawn into by a camera instead.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // `pixels` are rows from the top, 4 bytes each (RGBA); a size mismatch leaves the texture empty.
  Texture(int width, int height, std::vector<uint8_t> pixels, std::string name = "");
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A single-colour texture (white for "no texture").
  static std::shared_ptr<Texture> Solid(uint32_t rgba, std::string name = "");
  // A PNG from disk, or nullptr with one error line naming the file.
  static std::shared_ptr<Texture> LoadPng(const std::string& file);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  const std::string& Name() const { return name_; }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  virtual bool IsRenderTarget() const { return false; }

  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  static std::vector<uint64_t> TakeReleased();

 protected:
  Texture(int width, int height, std::string name);  // no pixels: render targets

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::string name_;
  bool smooth_ = true;
  uint64_t id_;
  uint32_t version_ = 1;
};

// A texture that a camera renders into (icons of balls, previews). Its pixels live only on the GPU.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name = "");
  bool IsRenderTarget() const override { return true; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
