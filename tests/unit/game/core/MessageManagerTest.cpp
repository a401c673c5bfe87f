/*
 * Drives a name-keyed message bus with listeners that append tagged strings to one shared vector,
 * so a single comparison shows who ran, with which arguments and in what order. The bus is reached
 * through static calls, so its state would carry over between tests; the fixture resets it before
 * and after each one. Complaints of the bus are read back from the fixture's log capture.
 * Signature mismatches go through EXPECT_DEBUG_DEATH, since they stop a debug build but are merely
 * logged in a release build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"

namespace pawbeat {
namespace {

namespace names = MessageNames;
using MM = MessageManager;

// Records calls in a vector it does not own. The On methods bind a new callback to this object at
// each use, and removal relies on two callbacks of the same object and method comparing equal. As
// the object's address is bound, it must stay in place while registered.
struct Listener {
  std::vector<std::string>* calls;
  std::string tag;
  void None() { calls->push_back(tag); }
  void Int(int v) { calls->push_back(tag + ":" + std::to_string(v)); }
  // Scaled by ten and cut to an integer to keep the text short: 0.5f gives "f5", where to_string
  // on the float would give "0.500000".
  void Float(float v) { calls->push_back(tag + ":f" + std::to_string(static_cast<int>(v * 10))); }
  void Text(std::string v) { calls->push_back(tag + ":" + v); }
  void Two(int a, std::string b) { calls->push_back(tag + ":" + std::to_string(a) + b); }
  // The three arguments are summed, with true counting as 1: (1, true, 2.0f) gives "4".
  void Three(int a, bool b, float c) { calls->push_back(tag + ":" + std::to_string(a + b + static_cast<int>(c))); }

  MM::CallBack<> OnNone() { return MM::CallBack<>::Bind<&Listener::None>(this); }
  MM::CallBack<int> OnInt() { return MM::CallBack<int>::Bind<&Listener::Int>(this); }
  MM::CallBack<float> OnFloat() { return MM::CallBack<float>::Bind<&Listener::Float>(this); }
  MM::CallBack<std::string> OnText() { return MM::CallBack<std::string>::Bind<&Listener::Text>(this); }
  MM::CallBack<int, std::string> OnTwo() { return MM::CallBack<int, std::string>::Bind<&Listener::Two>(this); }
  MM::CallBack<int, bool, float> OnThree() { return MM::CallBack<int, bool, float>::Bind<&Listener::Three>(this); }
};

class MessageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The echo setting is static, so TearDown has to switch it on again or later tests would run
    // with it off.
    engine::Log::SetEcho(false);
    GameReset::ResetAll();
  }
  void TearDown() override {
    GameReset::ResetAll();
    engine::Log::SetEcho(true);
  }
  // As a member it exists before SetUp and outlives TearDown, so errors logged by the first reset
  // would show up in a test's expected list too.
  engine::LogCapture log;
  std::vector<std::string> calls;
  // Both listeners write to the same vector, which makes the interleaving of their calls visible.
  Listener a{&calls, "a"};
  Listener b{&calls, "b"};
};

// Listener a is registered twice under one name and both entries are kept, so the first broadcast
// gives a, b, a instead of merging them.
TEST_F(MessageManagerTest, EveryArityReachesItsListenersInOrderAndDuplicatesRunTwice) {
  MM::AddListener(names::OnHandleScore, a.OnNone());
  MM::AddListener(names::OnHandleScore, b.OnNone());
  MM::AddListener(names::OnHandleScore, a.OnNone());
  MM::AddListener(names::OnHandleHit, a.OnInt());
  MM::AddListener(names::OnHandleTip, a.OnText());
  // Plain strings work as names too; here the callback's own type settles the signature.
  MM::AddListener("Two", a.OnTwo());
  MM::AddListener("Three", a.OnThree());

  MM::BroadMessage(names::OnHandleScore);
  MM::BroadMessage(names::OnHandleHit, 7);
  MM::BroadMessage(names::OnHandleTip, "AD not ready!");  // a literal travels as std::string
  MM::BroadMessage("Two", 1, std::string("x"));
  MM::BroadMessage("Three", 1, true, 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "a:7", "a:AD not ready!", "a:1x", "a:4"}));
  EXPECT_TRUE(log.Errors().empty());
}

// The log line is the message text joined to the name without a space. The failed broadcast must
// not create an entry as a side effect, hence the IsExist check after it.
TEST_F(MessageManagerTest, BroadcastingANameWithoutListenersLogsAndCallsNothing) {
  MM::BroadMessage(names::OnHandleOpenLoadingPanle);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the message name is not exist"
                                                    "OnHandleOpenLoadingPanle"}));
  EXPECT_FALSE(MM::IsExist(names::OnHandleOpenLoadingPanle));
}

// A signature mismatch is a bug: a debug build stops at it; a release build logs it and goes on.
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
// In a debug build EXPECT_DEBUG_DEATH runs its statement in a child process, whose log lines do
// not reach this process's capture. The exact lines can therefore be compared in a release build
// only, where the statement runs in place.
constexpr bool kDebugBuild = true;
#endif

TEST_F(MessageManagerTest, AListenerOfAnotherSignatureIsRefusedAndTheExistingOnesKeepWorking) {
  MM::AddListener(names::OnHandleProgress, a.OnFloat());
  // Passing the bare .name with an int callback brings the mismatch to the check made at run time,
  // against the float listener already stored.
  EXPECT_DEBUG_DEATH(MM::AddListener(names::OnHandleProgress.name, b.OnInt()), "another signature");
  if (!kDebugBuild) {
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the messageName is existOnHandleProgress"}));
  }
  // Holds in both builds: in debug the refused call happened in the child process, in release the
  // bus turned it down and left the list as it was.
  EXPECT_EQ(MM::ListenerCount(names::OnHandleProgress), 1u);
  MM::BroadMessage(names::OnHandleProgress, 0.5f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:f5"}));
}

// Arguments must match the listener's signature exactly; no conversion is tried, not even the
// usual one from double to int. The three calls differ from the int listener in type or in number
// of arguments.
TEST_F(MessageManagerTest, ABroadcastWhoseArgumentsDoNotMatchTheListenersLogsAndCallsNothing) {
  MM::AddListener(names::OnHandleHit, a.OnInt());
  EXPECT_DEBUG_DEATH(MM::BroadMessage(names::OnHandleHit.name, 1.5f), "another signature");  // float to int
  EXPECT_DEBUG_DEATH(MM::BroadMessage(names::OnHandleHit.name), "another signature");        // no argument
  EXPECT_DEBUG_DEATH(MM::BroadMessage(names::OnHandleHit.name, 1.5), "another signature");   // double to int
  const std::string line = "the call Back is null, the callBack type is not sameOnHandleHit";
  if (!kDebugBuild) {
    // Each refused broadcast logs its own line, so the same text is expected three times.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line, line}));
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(MessageManagerTest, RemovingTheOnlyListenerDeletesTheName) {
  MM::AddListener(names::OnHandleHit, a.OnInt());
  // This callback is a second object, equal to the first because it binds the same listener and
  // method.
  MM::RemoveListener(names::OnHandleHit, a.OnInt());
  EXPECT_FALSE(MM::IsExist(names::OnHandleHit));
  // An emptied list does not linger as a silent name: the broadcast reports the same error as for
  // a name that was never registered.
  MM::BroadMessage(names::OnHandleHit, 1);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"the message name is not existOnHandleHit"}));
}

// The entries are a, b, a. Removing the last equal one leaves a, b; removing the first would leave
// b, a, so the order in the result tells which went. Failed removals from a known name are not
// logged.
TEST_F(MessageManagerTest, RemovalTakesTheLastEqualEntryAndIgnoresStrangers) {
  MM::AddListener(names::OnHandleScore, a.OnNone());
  MM::AddListener(names::OnHandleScore, b.OnNone());
  MM::AddListener(names::OnHandleScore, a.OnNone());
  MM::RemoveListener(names::OnHandleScore, a.OnNone());
  // Has the same method and the same vector as a, so the bound object alone makes its callback
  // unequal.
  Listener stranger{&calls, "s"};
  MM::RemoveListener(names::OnHandleScore, stranger.OnNone());
  MM::RemoveListener(names::OnHandleScore.name, a.OnInt());  // another signature never equals
  MM::BroadMessage(names::OnHandleScore);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(log.Errors().empty());
}

// The log text depends on the number of arguments: none or one joins the name directly, two puts a
// space before it, three logs nothing. Four calls thus leave three lines.
TEST_F(MessageManagerTest, RemovingFromAnUnknownNameLogsPerArity) {
  MM::RemoveListener("Gone", a.OnNone());
  MM::RemoveListener("Gone", a.OnInt());
  MM::RemoveListener("Gone", a.OnTwo());
  MM::RemoveListener("Gone", a.OnThree());  // silent
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"the message name is not existGone", "the message name is not existGone",
                                      "the message name is not exist Gone"}));
}

// Registers another listener under the very name being broadcast, from inside its own handler.
struct Adder {
  Listener* late;
  std::vector<std::string>* calls;
  void Run() {
    calls->push_back("adder");
    MM::AddListener(names::RefreshDailyBtn, late->OnNone());
  }
};

// The counterpart of Adder: takes a listener off the name while that name's broadcast is under
// way.
struct Remover {
  Listener* victim;
  std::vector<std::string>* calls;
  void Run() {
    calls->push_back("remover");
    MM::RemoveListener(names::RefreshDailyBtn, victim->OnNone());
  }
};

// During the first broadcast the stored list changes from adder, remover, a to adder, remover, b,
// yet the calls follow the old list. The second broadcast shows the change.
TEST_F(MessageManagerTest, ABroadcastRunsTheListAsItStoodWhenItBegan) {
  Adder adder{&b, &calls};
  Remover remover{&a, &calls};
  MM::AddListener(names::RefreshDailyBtn, MM::CallBack<>::Bind<&Adder::Run>(&adder));
  MM::AddListener(names::RefreshDailyBtn, MM::CallBack<>::Bind<&Remover::Run>(&remover));
  MM::AddListener(names::RefreshDailyBtn, a.OnNone());
  MM::BroadMessage(names::RefreshDailyBtn);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "remover", "a"}));  // b not yet, a still
  calls.clear();
  // Without this the next broadcast would run the adder again and register b a second time.
  MM::RemoveListener(names::RefreshDailyBtn, MM::CallBack<>::Bind<&Adder::Run>(&adder));
  // The remover runs again although a has already gone; a removal that finds no equal entry
  // changes nothing.
  MM::BroadMessage(names::RefreshDailyBtn);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "b"}));
}

// Empties the whole bus from inside a handler, including the entry whose broadcast is calling it.
struct Clearer {
  std::vector<std::string>* calls;
  void Run() {
    calls->push_back("clear");
    MM::ClearAllMessage();
  }
};

// Listener a is second in the list and still runs after the first handler has cleared everything,
// so the broadcast cannot depend on the stored entry while it calls. The name is gone once it
// returns.
TEST_F(MessageManagerTest, ClearingTheBusFromInsideABroadcastFinishesThatBroadcast) {
  Clearer clearer{&calls};
  MM::AddListener(names::OnHandleCancle, MM::CallBack<>::Bind<&Clearer::Run>(&clearer));
  MM::AddListener(names::OnHandleCancle, a.OnNone());
  MM::BroadMessage(names::OnHandleCancle);
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "a"}));
  EXPECT_FALSE(MM::IsExist(names::OnHandleCancle));
}

// OnAddListener tests whether a callback may join and, for an unknown name, leaves an entry with
// no callback in it. Such a name exists but cannot be broadcast.
TEST_F(MessageManagerTest, AnEmptyEntryMadeByTheAdmissionTestRefusesBroadcasts) {
  EXPECT_TRUE(MM::OnAddListener(names::OnHandleGameType.name, a.OnText()));
  EXPECT_TRUE(MM::IsExist(names::OnHandleGameType));
  // The argument type is right here; the refusal comes from the missing callback. It gives the
  // same log line as a mismatch, but does not stop a debug build.
  MM::BroadMessage(names::OnHandleGameType, "normal");
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"the call Back is null, the callBack type is not sameOnHandleGameType"}));
  // Drops the entry, since it holds no callback; afterwards the name is unknown again.
  MM::OnRemoveCallBack(names::OnHandleGameType.name);
  EXPECT_FALSE(MM::IsExist(names::OnHandleGameType));
}

}  // namespace
}  // namespace pawbeat
