/*
 * Moves a focus between on-screen buttons by key and frames the focused one with four bars. While
 * menus are up and there is a key press or a focus, Update rebuilds the list of reachable buttons,
 * drops a focus that is no longer in it, applies an arrow, then a confirm, and last shows or hides
 * the ring. The rectangles from ScreenBox serve both the choice of the next button and the placing
 * of the bars. The ring's objects belong to the scene, so a shared flag is checked before they are
 * touched.
 */
#include "app/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/TapReach.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTraversal.h"

namespace pawbeat::app {

// Above every screen, below the advert overlay (10000).
constexpr int kRingSortingOrder = 9000;
// Gap and width are in screen pixels, because ShowRing gives the ring's canvas one unit per pixel.
constexpr float kRingGap = 6.0f;
constexpr float kRingWidth = 5.0f;
constexpr glm::vec4 kRingColor{1.0f, 0.93f, 0.35f, 1.0f};

// Plain pointers into the scene, valid only while *alive is true. RingLifetime holds the same flag
// and clears it.
struct MenuFocus::RingParts {
  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* bars[4] = {};
  std::shared_ptr<bool> alive;
};

namespace {

// Tells the focus when the scene destroys the ring (a game reset, the end of the program).
class RingLifetime final : public engine::Component {
 public:
  // Shared ownership, so the flag can be read or written whichever of the ring and the focus goes
  // first.
  std::shared_ptr<bool> alive;

 protected:
  void OnDestroy() override {
    if (alive) *alive = false;
  }
};

struct Box {
  glm::vec2 min, max;
  glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

// Spans the smallest upright rectangle around the corners, so a rotated or mirrored button still
// gets min below max.
Box ScreenBox(engine::Button* button) {
  auto* rect = button->GetGameObject()->GetComponent<engine::RectTransform>();
  if (rect == nullptr) return {};
  const auto corners = rect->WorldCorners();
  Box box{glm::vec2(corners[0]), glm::vec2(corners[0])};
  for (const auto& c : corners) {
    box.min = glm::min(box.min, glm::vec2(c));
    box.max = glm::max(box.max, glm::vec2(c));
  }
  return box;
}

// The nearest button in `direction` from `from`: ahead of it, straight lines before slanted ones.
engine::Button* Neighbour(const std::vector<engine::Button*>& buttons, engine::Button* from, glm::vec2 direction) {
  const glm::vec2 origin = ScreenBox(from).Centre();
  engine::Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (engine::Button* candidate : buttons) {
    if (candidate == from) continue;
    const glm::vec2 offset = ScreenBox(candidate).Centre() - origin;
    const float ahead = glm::dot(offset, direction);
    // The margin drops buttons behind the origin or level with it: with Right pressed, an offset
    // of (-50, 0) gives -50 and is skipped.
    if (ahead <= 1.0f) continue;
    // The size of the 2D cross product, which is how far the candidate lies off the line of the
    // arrow.
    const float aside = std::fabs(offset.x * direction.y - offset.y * direction.x);
    // Sideways distance counts double. With Right pressed, an offset of (100, 0) scores 100 and
    // (60, 40) scores 60 + 80 = 140, so the straight one wins although the other is nearer.
    const float score = ahead + 2.0f * aside;
    // The strict comparison keeps the earlier button in the list when two score the same.
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

// With nothing focused, the first arrow picks the button nearest the middle of the screen.
engine::Button* Central(const std::vector<engine::Button*>& buttons) {
  const glm::vec2 middle = glm::vec2(engine::Screen::Size()) * 0.5f;
  engine::Button* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Button* candidate : buttons) {
    const float distance = glm::length(ScreenBox(candidate).Centre() - middle);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  // Null for an empty list, so an arrow with no reachable button leaves nothing focused.
  return best;
}

}  // namespace

// Defined here and not in the header, because unique_ptr needs the complete RingParts to delete
// it.
MenuFocus::MenuFocus() = default;
MenuFocus::~MenuFocus() = default;

std::vector<engine::Button*> MenuFocus::ReachableButtons() {
  std::vector<engine::Button*> buttons;
  for (engine::Canvas* canvas : engine::Canvas::LiveSorted()) {
    engine::ForEachGraphicInDrawOrder(*canvas, [&](engine::Graphic& graphic, const auto&) {
      // The button is looked up on the graphic's own object, so one whose object has no graphic is
      // not listed.
      auto* button = graphic.GetGameObject()->GetComponent<engine::Button>();
      if (button == nullptr || !button->Enabled() || !button->IsInteractable()) return;
      // Keeps each button once, however many graphics lead to it.
      if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) return;
      if (TapWouldReach(button->GetGameObject())) buttons.push_back(button);
    });
  }
  return buttons;
}

bool MenuFocus::Update(const engine::Input& input, bool menus) {
  using engine::Key;
  if (!menus) {
    // The focus is forgotten, not just hidden, so the next arrow in the menus starts from the
    // central button again.
    focused_ = nullptr;
    HideRing();
    return false;
  }
  const bool arrow = input.KeyPressedThisFrame(Key::Left) || input.KeyPressedThisFrame(Key::Right) ||
                     input.KeyPressedThisFrame(Key::Up) || input.KeyPressedThisFrame(Key::Down);
  const bool confirm = input.KeyPressedThisFrame(Key::Enter) || input.KeyPressedThisFrame(Key::Space) ||
                       input.KeyPressedThisFrame(Key::PadA);
  // Idle frames without a focus end here and skip the walk over the graphics.
  if (!arrow && !confirm && focused_ == nullptr) {
    HideRing();
    return false;
  }
  const std::vector<engine::Button*> buttons = ReachableButtons();
  // A focused button that was covered, hidden or destroyed is only compared, never touched.
  if (std::find(buttons.begin(), buttons.end(), focused_) == buttons.end()) focused_ = nullptr;
  if (arrow) {
    if (focused_ == nullptr) {
      // The first arrow only places the focus; its direction is not used.
      focused_ = Central(buttons);
    } else {
      // Later tests overwrite earlier ones, so Left and Up in one frame move up. The y axis points
      // up.
      glm::vec2 direction{0.0f};
      if (input.KeyPressedThisFrame(Key::Left)) direction = {-1, 0};
      if (input.KeyPressedThisFrame(Key::Right)) direction = {1, 0};
      if (input.KeyPressedThisFrame(Key::Up)) direction = {0, 1};
      if (input.KeyPressedThisFrame(Key::Down)) direction = {0, -1};
      // With nothing ahead the focus stays where it is; it does not wrap round.
      if (engine::Button* next = Neighbour(buttons, focused_, direction)) focused_ = next;
    }
  }
  bool pressed = false;
  // The arrow was handled first, so an arrow and a confirm in one frame press the newly focused
  // button.
  if (confirm && focused_ != nullptr) pressed = focused_->Press();
  if (focused_ != nullptr) {
    ShowRing();
  } else {
    HideRing();
  }
  return pressed;
}

// A hidden ring is still returned, since hiding only deactivates its root.
engine::GameObject* MenuFocus::Ring() const { return ring_ && *ring_->alive ? ring_->root : nullptr; }

// Builds the ring on first use and again after the scene destroyed it, then refits it on each
// call, so it follows a button that moves or changes size. Needs a focused button.
void MenuFocus::ShowRing() {
  if (ring_ == nullptr || !*ring_->alive) {
    ring_ = std::make_unique<RingParts>();
    ring_->alive = std::make_shared<bool>(true);
    ring_->root = engine::GameObject::Create("KeyFocus");
    ring_->root->AddComponent<RingLifetime>()->alive = ring_->alive;
    ring_->canvas = ring_->root->AddComponent<engine::Canvas>();
    ring_->canvas->SetSortingOrder(kRingSortingOrder);
    for (auto& bar : ring_->bars) {
      bar = engine::GameObject::Create("Bar", ring_->root->GetTransform())->AddComponent<engine::RectTransform>();
      // With anchors and pivot in the lower-left corner, position and size are plain canvas
      // coordinates measured from there.
      bar->SetAnchors({0, 0}, {0, 0});
      bar->SetPivot({0, 0});
      auto* image = bar->GetGameObject()->AddComponent<engine::Image>();
      image->SetColor(kRingColor);
      // The bars must not catch taps meant for what lies under them.
      image->SetRaycastTarget(false);
    }
  }
  // One canvas unit per pixel, so the bars sit on the button's screen rectangle.
  const glm::vec2 screen = glm::vec2(engine::Screen::Size());
  ring_->canvas->SetReferenceResolution(screen);
  ring_->root->SetActive(true);
  const Box box = ScreenBox(focused_);
  // The bars lie wholly outside the button: one from (100, 100) to (300, 160) gives lo (89, 89),
  // hi (311, 171) and size (222, 82).
  const glm::vec2 lo = box.min - glm::vec2(kRingGap + kRingWidth);
  const glm::vec2 hi = box.max + glm::vec2(kRingGap + kRingWidth);
  const glm::vec2 size = hi - lo;
  // Bottom, top, left and right bar, in the order of RingParts::bars; they overlap at the corners,
  // which closes the frame.
  const struct {
    glm::vec2 at, size;
  } bars[4] = {{lo, {size.x, kRingWidth}},
               {{lo.x, hi.y - kRingWidth}, {size.x, kRingWidth}},
               {lo, {kRingWidth, size.y}},
               {{hi.x - kRingWidth, lo.y}, {kRingWidth, size.y}}};
  for (int i = 0; i < 4; ++i) {
    ring_->bars[i]->SetAnchoredPosition(bars[i].at);
    ring_->bars[i]->SetSizeDelta(bars[i].size);
  }
}

void MenuFocus::HideRing() {
  if (ring_ && *ring_->alive) ring_->root->SetActive(false);
}

}  // namespace pawbeat::app
