/*
 * Turns input events into state that can be read during a frame. Presses, releases, wheel steps,
 * dropped files and focus changes last until the next BeginFrame, while held keys, contacts and
 * the stick persist. One contact at a time is primary and drives the pointer.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

bool Input::KeyPressedThisFrame(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

// Must run before the frame's events are fed in, or it would wipe them.
void Input::BeginFrame() {
  pressed_ = false;
  released_ = false;
  focusLost_ = false;
  focusGained_ = false;
  keys_.clear();
  wheel_ = glm::vec2(0.0f);
  dropped_.clear();
}

bool Input::KeyHeld(Key key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }

Input::Contact* Input::FindContact(int64_t id) {
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
  // Points into contacts_, so it is valid only until a contact is added or removed.
  return it == contacts_.end() ? nullptr : &*it;
}

void Input::ContactDown(int64_t id, glm::vec2 position) {
  if (Contact* known = FindContact(id)) {
    known->position = position;  // a repeated down of a held contact is a move
  } else {
    contacts_.push_back({id, position});
  }
  // A second finger does not take over the pointer. If the primary finger lifts first, the other
  // is not promoted; the next ContactDown chooses the new primary.
  if (!primaryDown_) {
    primaryDown_ = true;
    primaryId_ = id;
    pressed_ = true;
    position_ = position;
  } else if (primaryId_ == id) {
    position_ = position;
  }
}

void Input::ContactMove(int64_t id, glm::vec2 position) {
  if (Contact* known = FindContact(id)) known->position = position;
  // The mouse moves while no button is held too: the pointer still follows it then.
  if ((primaryDown_ && primaryId_ == id) || (!primaryDown_ && id == kMouseContact)) position_ = position;
}

void Input::ContactUp(int64_t id, glm::vec2 position) {
  auto it = std::find_if(contacts_.begin(), contacts_.end(), [id](const Contact& c) { return c.id == id; });
  if (it == contacts_.end()) return;  // an up without a down (pressed outside the window) is ignored
  contacts_.erase(it);
  if (primaryDown_ && primaryId_ == id) {
    primaryDown_ = false;
    released_ = true;
    position_ = position;
  }
}

void Input::KeyDown(Key key) {
  keys_.push_back(key);
  held_.push_back(key);
}

void Input::KeyUp(Key key) {
  auto it = std::find(held_.begin(), held_.end(), key);
  if (it != held_.end()) held_.erase(it);  // an up without a down (held before the window opened) is ignored
}

void Input::SetStickX(float x) { stickX_ = x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }

void Input::SetControllerCount(int count) {
  controllers_ = count < 0 ? 0 : count;
  // With no controller left, no further stick event would bring the value back to the centre.
  if (controllers_ == 0) stickX_ = 0.0f;
}

void Input::AddWheel(glm::vec2 notches) { wheel_ += notches; }

void Input::AddDroppedFile(std::string path) {
  if (!path.empty()) dropped_.push_back(std::move(path));
}

void Input::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) {
    focusGained_ = true;
    return;
  }
  focusLost_ = true;
  // The matching ups may go to another window, so everything held is dropped here. A primary
  // contact still reports its release, at the last known position.
  contacts_.clear();
  held_.clear();
  stickX_ = 0.0f;
  if (primaryDown_) {
    primaryDown_ = false;
    released_ = true;
  }
}

void Input::Reset() { *this = Input{}; }

}  // namespace engine
