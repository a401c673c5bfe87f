#pragma once
// A screen's widgets, buttons and bus messages, each declared once in a table that drives all of its wiring:
//
//   static constexpr WidgetSlot<Home> kWidgets[] = {
//       {"SongName", Into<&Home::songName>},  // any widget type: GameObject, Transform or a component (Text ...)
//       {"Anchor", Into<&Home::anchorGroup>}};
//   static constexpr ButtonSlot<Home> kButtons[] = {
//       {Into<&Home::songBtn>, Call<&Home::OnHandleSongBtn>},           // plays the "btn" click first
//       {Into<&Home::goldBG>, Call<&Home::OnHandleGoldBtn>},            // a GameObject member: its Button
//       {Into<&Home::useBtn>, Call<&Home::OnHandleUseBtn>, Click::Silent},
//       {Into<&Died::noBtn>, PanelBtnType::DiePanel_NoBtn}};              // sent to the screen's logic
//   static constexpr MessageSlot<Home> kMessages[] = {
//       {MessageNames::OnHandleGoldMessage, Call<&Home::OnHandleGoldMessage>}};
//
//   BindWidgets(*this, container, "GamePanel", kWidgets);   // in OnAwaken
//   WireButtons(*this, kButtons);
//   ListenAll(*this, subscriptions, kMessages);             // subscriptions.RemoveAll() takes them all back
//
// A widget the template lacks stays null after ONE error line naming it and the screen, so a damaged template
// leaves a screen that works with fewer widgets instead of one that crashes; the screens' null-safe helpers
// (NullSafe.h) carry on from there. A message handler whose arguments are not what the message carries does not
// compile. Members and handlers may be the screen's own or those of a base class; tables declared inside one of
// the screen's methods (its OnAwaken) may name private ones too.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageSubscriptions.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/PanelBtnType.h"

namespace pawbeat {

class PanelContainer;

// Names a member (a widget pointer, or a handler) at compile time: Into<&Screen::scoreText>, Call<&Screen::OnX>.
template <auto Pointer>
struct MemberTag {};
template <auto Pointer>
inline constexpr MemberTag<Pointer> Into{};
template <auto Pointer>
inline constexpr MemberTag<Pointer> Call{};

enum class Click { Sound, Silent };

namespace screen_tables {

template <typename Pointer>
struct MemberOf;
template <typename Owner, typename Widget>
struct MemberOf<Widget * Owner::*> {
  using OwnerType = Owner;
  using WidgetType = Widget;
};

template <typename Method>
struct HandlerOf;
template <typename Owner, typename... Args>
struct HandlerOf<void (Owner::*)(Args...)> {
  using OwnerType = Owner;
  using Heard = Message<Args...>;
  using CallBack = MessageManager::CallBack<Args...>;
};

// The named object of `container`, or nullptr without a log line (the caller says who was looking).
engine::GameObject* FindObject(const PanelContainer* container, const std::string& name);
// "the obj is not in dic ->NAME (SCREEN)", or "the objName :NAME is not the type-> :TYPE (SCREEN)" when found.
void LogMissing(std::string_view screen, const std::string& name, engine::GameObject* found, const std::string& type);
// "SCREEN: no PanelContainer on its template, so it has no widgets".
void LogNoContainer(std::string_view screen);
void PlayClick();
void SendClick(PanelBtnType value);

}  // namespace screen_tables

// One widget: its template name and the member it fills.
template <typename Screen>
struct WidgetSlot {
  // Fills the member; a widget not found is reported under `screen` unless `report` is false.
  using Bind = void (*)(Screen&, const PanelContainer*, const char* name, std::string_view screen, bool report);

  template <auto Member>
  constexpr WidgetSlot(const char* widgetName, MemberTag<Member>) : name(widgetName), bind(&BindMember<Member>) {
    using Traits = screen_tables::MemberOf<decltype(Member)>;
    static_assert(std::is_base_of_v<typename Traits::OwnerType, Screen>, "the widget is not a member of the screen");
    static_assert(std::is_same_v<typename Traits::WidgetType, engine::GameObject> ||
                      std::is_same_v<typename Traits::WidgetType, engine::Transform> ||
                      std::is_base_of_v<engine::Component, typename Traits::WidgetType>,
                  "a widget is an object, its transform or a component");
  }

  const char* name;
  Bind bind;

 private:
  template <auto Member>
  static void BindMember(Screen& screen, const PanelContainer* container, const char* name, std::string_view owner,
                         bool report) {
    using Widget = typename screen_tables::MemberOf<decltype(Member)>::WidgetType;
    const std::string key = name;
    engine::GameObject* object = screen_tables::FindObject(container, key);
    Widget* widget = nullptr;
    if constexpr (std::is_same_v<Widget, engine::GameObject>) {
      widget = object;
    } else if constexpr (std::is_same_v<Widget, engine::Transform>) {
      widget = object ? object->GetTransform() : nullptr;
    } else {
      widget = object ? object->template GetComponent<Widget>() : nullptr;
    }
    if (!widget && report) screen_tables::LogMissing(owner, key, object, SceneSingletonTypeName<Widget>());
    screen.*Member = widget;
  }
};

// One button: the member holding it (a Button, or a GameObject whose Button it is) and what a click does: a
// handler of the screen, or a button value sent to the screen's logic through EventCallBack (the logic plays
// the click, if any).
template <typename Screen>
struct ButtonSlot {
  using Find = engine::Button* (*)(Screen&);
  using Handle = void (*)(Screen&);

  template <auto Member, auto Handler>
  constexpr ButtonSlot(MemberTag<Member>, MemberTag<Handler>, Click click = Click::Sound)
      : find(&FindButton<Member>), handle(&Run<Handler>), sound(click == Click::Sound) {
    using Owner = typename screen_tables::HandlerOf<decltype(Handler)>::OwnerType;
    static_assert(std::is_base_of_v<Owner, Screen>, "the handler is not a method of the screen");
  }
  template <auto Member>
  constexpr ButtonSlot(MemberTag<Member>, PanelBtnType value)
      : find(&FindButton<Member>), handle(nullptr), sound(false), sends(value) {}

  Find find;
  Handle handle;
  bool sound;
  PanelBtnType sends = PanelBtnType::None;

 private:
  template <auto Member>
  static engine::Button* FindButton(Screen& screen) {
    using Widget = typename screen_tables::MemberOf<decltype(Member)>::WidgetType;
    static_assert(std::is_same_v<Widget, engine::Button> || std::is_same_v<Widget, engine::GameObject>,
                  "a button is a Button or the GameObject carrying one");
    Widget* widget = screen.*Member;
    if constexpr (std::is_same_v<Widget, engine::Button>) {
      return widget;
    } else {
      return widget ? widget->template GetComponent<engine::Button>() : nullptr;
    }
  }
  template <auto Handler>
  static void Run(Screen& screen) {
    typename screen_tables::HandlerOf<decltype(Handler)>::OwnerType& owner = screen;
    (owner.*Handler)();
  }
};

// One bus message and the handler it calls.
template <typename Screen>
struct MessageSlot {
  using Listen = void (*)(Screen&, MessageSubscriptions&, std::string_view message);

  template <typename... Payload, auto Handler>
  constexpr MessageSlot(const Message<Payload...>& heard, MemberTag<Handler>)
      : message(heard.name), listen(&ListenWith<Handler>) {
    using Traits = screen_tables::HandlerOf<decltype(Handler)>;
    static_assert(std::is_base_of_v<typename Traits::OwnerType, Screen>, "the handler is not a method of the screen");
    static_assert(std::is_same_v<Message<Payload...>, typename Traits::Heard>,
                  "the handler takes other arguments than the message carries");
  }

  std::string_view message;
  Listen listen;

 private:
  template <auto Handler>
  static void ListenWith(Screen& screen, MessageSubscriptions& subscriptions, std::string_view name) {
    using Traits = screen_tables::HandlerOf<decltype(Handler)>;
    subscriptions.Listen(typename Traits::Heard{name}, Traits::CallBack::template Bind<Handler>(&screen));
  }
};

// Fills every widget member from the container. Without a container every member is left null after one line
// for the whole screen.
template <typename Screen>
void BindWidgets(Screen& screen, const PanelContainer* container, std::string_view screenName,
                 std::span<const WidgetSlot<std::type_identity_t<Screen>>> widgets) {
  if (!container) screen_tables::LogNoContainer(screenName);
  for (const WidgetSlot<Screen>& slot : widgets) {
    slot.bind(screen, container, slot.name, screenName, container != nullptr);
  }
}

// Wires each button present to its handler, after the "btn" click unless the slot is Click::Silent.
template <typename Screen>
void WireButtons(Screen& screen, std::span<const ButtonSlot<std::type_identity_t<Screen>>> buttons) {
  for (const ButtonSlot<Screen>& slot : buttons) {
    engine::Button* button = slot.find(screen);
    if (!button) continue;
    button->AddListener([&screen, handle = slot.handle, sound = slot.sound, sends = slot.sends] {
      if (sound) screen_tables::PlayClick();
      if (handle) {
        handle(screen);
      } else {
        screen_tables::SendClick(sends);
      }
    });
  }
}

// Registers every message into `subscriptions`; its RemoveAll takes back exactly these.
template <typename Screen>
void ListenAll(Screen& screen, MessageSubscriptions& subscriptions,
               std::span<const MessageSlot<std::type_identity_t<Screen>>> messages) {
  for (const MessageSlot<Screen>& slot : messages) slot.listen(screen, subscriptions, slot.message);
}

}  // namespace pawbeat
