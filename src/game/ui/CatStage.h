#pragma once
// A menu screen's 3D cat drawn into a picture of its own and shown by one of the screen's images, so the screen's
// backdrop (dimmed or opaque) lies behind the cat instead of over it. The stage camera hangs under the display
// camera, which the screen's camera preset places; it draws only the display layer, on a transparent background.

#include <glm/vec3.hpp>
#include <memory>

namespace engine {
class Camera;
class Image;
class RenderTexture;
struct Sprite;
}  // namespace engine

namespace pawbeat {

class CatStage {
 public:
  struct View {
    int width = 0, height = 0;  // the picture's pixels (the image's aspect)
    float fieldOfView = 10.0f;
    glm::vec3 euler{0.0f};  // under the display camera's own angles
  };

  // Makes the picture and its camera the first time (nothing without a display camera) and shows it on `image`.
  void Show(engine::Image* image, const View& view);
  // The camera stops drawing; the picture keeps its last frame.
  void Hide();
  // Destroys the camera (the screen goes; the scene may stay).
  void Dispose();
  bool Made() const { return camera_ != nullptr; }
  const std::shared_ptr<engine::Sprite>& Picture() const { return sprite_; }

 private:
  engine::Camera* camera_ = nullptr;
  std::shared_ptr<engine::RenderTexture> texture_;
  std::shared_ptr<engine::Sprite> sprite_;
};

}  // namespace pawbeat
