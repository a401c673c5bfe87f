#pragma once
// Adverts drawn in the window, on a canvas above every layer of the game: a full-screen rewarded video with a
// countdown to its reward and a close button (closed before the end it pays nothing), a full-screen interstitial
// with a close button, and a 320 x 50 banner at the bottom centre. The close buttons tell the mediation, as a
// player's tap would.
//
// Widgets are only touched on the thread that made the overlay (the main thread). Open and Close may come from
// any thread: they note what should be on screen, which takes effect at once on the main thread and otherwise at
// the next Update. Update also moves the countdown on; call it once per frame before the UI handles input.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/sdk/AdOverlay.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

class UiAdOverlay final : public AdOverlay {
 public:
  // Above the game's layers, whatever orders they use.
  static constexpr int kSortingOrder = 10000;

  UiAdOverlay();
  ~UiAdOverlay() override;

  void Open(AdFormat format, double seconds) override;
  void Close(AdFormat format) override;
  void Update();

  // What is on screen, as of the last update.
  bool IsVisible(AdFormat format) const;
  // The close button of a full-screen advert on screen (nullptr otherwise, and for the banner).
  Button* CloseButton(AdFormat format) const;
  // The rewarded video's countdown line.
  std::string CountdownText() const;
  RectTransform* BannerRect() const;

 private:
  struct Wanted {
    bool open = false;
    double seconds = 0.0;
    double openedAt = 0.0;  // on the SDK clock, which also times the reward
  };
  struct Panel {
    GameObject* object = nullptr;
    Button* close = nullptr;
  };

  void Sync();
  void Build();
  Panel BuildFullScreen(AdFormat format, const std::string& name, const std::string& title);
  bool Alive() const { return alive_ && *alive_; }

  std::thread::id owner_;
  mutable std::mutex mutex_;
  std::map<AdFormat, Wanted> wanted_;

  std::shared_ptr<bool> alive_;  // cleared when the scene destroys the canvas
  GameObject* root_ = nullptr;
  std::map<AdFormat, Panel> panels_;
  Text* countdown_ = nullptr;
  Image* progress_ = nullptr;
  RectTransform* banner_ = nullptr;
};

}  // namespace engine
