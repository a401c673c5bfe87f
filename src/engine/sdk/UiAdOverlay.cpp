/*
 * Draws adverts as widgets on a canvas of their own and keeps them in step with what has been
 * asked for. Open and Close only record the request under the mutex; Sync compares that record
 * with the panels, builds the canvas when an advert is first wanted, switches panels on or off and
 * moves the rewarded countdown on. Every path to the widgets first checks a flag shared with a
 * component on the canvas, because the scene may destroy that canvas on its own.
 */
#include "engine/sdk/UiAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Canvas units are phone points (a phone is about 360 points wide), so the banner is the 320 x 50 of the load
// request on any window.
constexpr glm::vec2 kReference{360.0f, 780.0f};
constexpr glm::vec2 kBannerSize{320.0f, 50.0f};

// Tells the overlay when the scene destroys its canvas (a scene reset), so it never touches freed widgets.
class AdOverlayLifetime final : public Component {
 public:
  // Shared with the overlay, so the flag stays valid whichever of the two is destroyed first.
  std::shared_ptr<bool> alive;

 protected:
  void OnDestroy() override {
    if (alive) *alive = false;
  }
};

RectTransform* AddChild(GameObject* parent, const std::string& name) {
  return GameObject::Create(name, parent->GetTransform())->AddComponent<RectTransform>();
}

// The anchor doubles as the pivot, so a position is the gap between matching corners or edges. The
// close button, with anchor {1, 1} and position {-12, -12}, has its top right corner 12 units
// inside the panel's.
RectTransform* Place(RectTransform* rect, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// Fills the parent less the insets. Both insets are given as positive distances inwards, hence the
// minus on the upper one: {44, 0} and {8, 0} on the 320-wide banner leave the text from 44 to 312.
RectTransform* Stretch(RectTransform* rect, glm::vec2 insetMin = {0, 0}, glm::vec2 insetMax = {0, 0}) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin(insetMin);
  rect->SetOffsetMax(-insetMax);
  return rect;
}

Image* AddImage(RectTransform* rect, glm::vec4 color) {
  Image* image = rect->GetGameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* AddText(RectTransform* rect, const std::string& text, int size, glm::vec4 color, TextAnchor alignment) {
  Text* label = rect->GetGameObject()->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  label->SetWrap(true);
  // Labels lie over buttons and backdrops; a tap should reach the image below, not stop at the
  // text.
  label->SetRaycastTarget(false);
  return label;
}

constexpr glm::vec4 kWhite{1.0f};

}  // namespace

UiAdOverlay::UiAdOverlay() : owner_(std::this_thread::get_id()) {}

UiAdOverlay::~UiAdOverlay() {
  // Only the main thread may destroy widgets; elsewhere the canvas stays, empty, until the scene goes.
  if (std::this_thread::get_id() == owner_ && Alive()) GameObject::DestroyImmediate(root_);
}

void UiAdOverlay::Open(AdFormat format, double seconds) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the whole entry, so opening a format that is already open starts its countdown
    // afresh from now.
    wanted_[format] = Wanted{true, seconds, SdkRuntime::Clock().Now()};
  }
  // The lock is released by now: Sync takes the same mutex, which is not recursive.
  if (std::this_thread::get_id() == owner_) Sync();
}

void UiAdOverlay::Close(AdFormat format) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_[format].open = false;
  }
  if (std::this_thread::get_id() == owner_) Sync();
}

void UiAdOverlay::Update() { Sync(); }

void UiAdOverlay::Sync() {
  std::map<AdFormat, Wanted> wanted;
  {
    // Works on a copy, so the mutex is not held while widgets change and other threads can still
    // post their requests.
    std::lock_guard<std::mutex> lock(mutex_);
    wanted = wanted_;
  }
  const bool anyOpen = std::any_of(wanted.begin(), wanted.end(), [](const auto& w) { return w.second.open; });
  // Also the way back after a scene reset: an advert still wanted gets a new canvas, and its
  // countdown goes on from the original openedAt.
  if (!Alive()) {
    if (!anyOpen) return;
    Build();
  }
  for (auto& [format, panel] : panels_) {
    auto it = wanted.find(format);
    const bool open = it != wanted.end() && it->second.open;
    // A format nobody has asked for counts as closed. SetActive is called only on a change, not on
    // each frame.
    if (panel.object->ActiveSelf() != open) panel.object->SetActive(open);
  }
  auto rewarded = wanted.find(AdFormat::Rewarded);
  if (rewarded != wanted.end() && rewarded->second.open) {
    const Wanted& w = rewarded->second;
    // With 30 seconds opened at 100 and the clock at 112.4, left is 17.6: the line reads "Reward
    // in 18 s" and the bar stands at about 0.41.
    const double left = w.seconds - (SdkRuntime::Clock().Now() - w.openedAt);
    // A hair of slack: a clock moved on in frame steps lands a little short of whole seconds.
    const int whole = static_cast<int>(std::ceil(left - 1e-6));
    countdown_->SetText(whole > 0 ? "Reward in " + std::to_string(whole) + " s" : "Reward earned");
    // The clamp holds the bar full once left goes below zero; a length of zero would divide by
    // zero, so it counts as finished.
    progress_->SetFillAmount(w.seconds > 0.0 ? static_cast<float>(std::clamp(1.0 - left / w.seconds, 0.0, 1.0)) : 1.0f);
  }
}

void UiAdOverlay::Build() {
  panels_.clear();
  // A new flag for each canvas, so the end of an earlier one cannot mark this one as gone.
  alive_ = std::make_shared<bool>(true);
  root_ = GameObject::Create("AdOverlay");
  root_->AddComponent<AdOverlayLifetime>()->alive = alive_;
  Canvas* canvas = root_->AddComponent<Canvas>();
  canvas->SetSortingOrder(kSortingOrder);
  canvas->SetReferenceResolution(kReference);

  // Built in drawing order: a full-screen advert covers the banner.
  banner_ = Place(AddChild(root_, "Banner"), {0.5f, 0.0f}, {0, 0}, kBannerSize);
  AddImage(banner_, {0.99f, 0.82f, 0.30f, 1.0f});
  AddText(Stretch(AddChild(banner_->GetGameObject(), "Text"), {44, 0}, {8, 0}), "Pawbeat: hop to the beat", 15,
          {0.18f, 0.11f, 0.04f, 1.0f}, TextAnchor::MiddleLeft);
  RectTransform* badge = Place(AddChild(banner_->GetGameObject(), "Badge"), {0.0f, 0.5f}, {8, 0}, {28, 18});
  AddImage(badge, {0.18f, 0.11f, 0.04f, 1.0f});
  AddText(Stretch(AddChild(badge->GetGameObject(), "Text")), "Ad", 11, kWhite, TextAnchor::MiddleCenter);
  // The banner has no close button, which is why CloseButton gives nullptr for it.
  panels_[AdFormat::Banner] = Panel{banner_->GetGameObject(), nullptr};

  panels_[AdFormat::Interstitial] = BuildFullScreen(AdFormat::Interstitial, "Interstitial", "Advertisement");
  panels_[AdFormat::Rewarded] = BuildFullScreen(AdFormat::Rewarded, "Rewarded", "");
  // All panels start hidden; Sync, which called Build, then shows the wanted ones.
  for (auto& entry : panels_) entry.second.object->SetActive(false);
  canvas->UpdateLayout(Screen::Size());
}

// Builds one panel under root_, so root_ must be set first. Only the rewarded format also fills in
// countdown_ and progress_, which Sync writes to.
UiAdOverlay::Panel UiAdOverlay::BuildFullScreen(AdFormat format, const std::string& name, const std::string& title) {
  RectTransform* panel = Stretch(AddChild(root_, name));
  // The backdrop takes every tap, so nothing of the game below reacts while an advert is up.
  AddImage(panel, {0.04f, 0.05f, 0.08f, 0.97f});

  const bool rewarded = format == AdFormat::Rewarded;
  RectTransform* video = Place(AddChild(panel->GetGameObject(), "Video"), {0.5f, 0.5f}, {0, 0}, {320, 420});
  AddImage(video, rewarded ? glm::vec4(0.18f, 0.55f, 0.85f, 1.0f) : glm::vec4(0.85f, 0.38f, 0.55f, 1.0f));
  AddText(Stretch(AddChild(video->GetGameObject(), "Title"), {16, 16}, {16, 16}), "Pawbeat\nhouse ad", 30, kWhite,
          TextAnchor::MiddleCenter);

  Text* label = AddText(Place(AddChild(panel->GetGameObject(), "Label"), {0.0f, 1.0f}, {16, -16}, {240, 30}), title, 16,
                        kWhite, TextAnchor::MiddleLeft);
  if (rewarded) {
    countdown_ = label;
    RectTransform* bar = AddChild(video->GetGameObject(), "Progress");
    // Anchored along the whole bottom edge of the video: a width delta of 0 means the parent's
    // full width, so the bar is 320 x 8.
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0.0f});
    bar->SetSizeDelta({0, 8});
    bar->SetAnchoredPosition({0, 0});
    progress_ = AddImage(bar, {1.0f, 0.86f, 0.32f, 1.0f});
    progress_->SetType(ImageType::Filled);
    progress_->SetFillMethod(FillMethod::Horizontal);
    progress_->SetFillOrigin(0);
    progress_->SetFillAmount(0.0f);
  }

  RectTransform* close = Place(AddChild(panel->GetGameObject(), "Close"), {1.0f, 1.0f}, {-12, -12}, {40, 40});
  AddImage(close, {1.0f, 1.0f, 1.0f, 0.22f});
  AddText(Stretch(AddChild(close->GetGameObject(), "Text")), "×", 26, kWhite, TextAnchor::MiddleCenter);
  Button* button = close->GetGameObject()->AddComponent<Button>();
  // Captures the format alone, and the request goes through the mediation instead of hiding the
  // panel here.
  button->AddListener([format] { AdMediation::Instance().CloseOverlay(format); });
  return Panel{panel->GetGameObject(), button};
}

bool UiAdOverlay::IsVisible(AdFormat format) const {
  // Must come first: once the scene has destroyed the canvas, the pointers in panels_ dangle.
  if (!Alive()) return false;
  auto it = panels_.find(format);
  return it != panels_.end() && it->second.object->ActiveInHierarchy();
}

Button* UiAdOverlay::CloseButton(AdFormat format) const {
  if (!IsVisible(format)) return nullptr;
  // The lookup cannot throw, as IsVisible has just found the entry.
  return panels_.at(format).close;
}

// Keeps the last line shown after the advert closes, since Sync rewrites it only while the
// rewarded video is open.
std::string UiAdOverlay::CountdownText() const { return Alive() && countdown_ ? countdown_->GetText() : ""; }

RectTransform* UiAdOverlay::BannerRect() const { return Alive() ? banner_ : nullptr; }

}  // namespace engine
