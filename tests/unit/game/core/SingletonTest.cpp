/*
 * Checks that a plain singleton can reach itself from its own Init without starting a second one,
 * and that a game reset discards it.
 */
#include <gtest/gtest.h>

#include "game/core/GameReset.h"
#include "game/core/Singleton.h"

namespace {

struct Reentrant : pawbeat::Singleton<Reentrant> {
  Reentrant* seenInInit = nullptr;
  int inits = 0;
  void Init() override {
    ++inits;
    seenInInit = Instance();
  }
};

TEST(Singleton, InstanceIsStoredBeforeInitAndResetGivesAFreshOne) {
  pawbeat::GameReset::ResetAll();
  Reentrant* first = Reentrant::Instance();
  EXPECT_EQ(first->seenInInit, first);
  EXPECT_EQ(first->inits, 1);
  EXPECT_EQ(Reentrant::Instance(), first);
  pawbeat::GameReset::ResetAll();
  EXPECT_FALSE(Reentrant::HasInstance());
  // The counter belongs to the object, so 1 here means a new object initialised once; the old one
  // would show 2 if it were initialised again.
  EXPECT_EQ(Reentrant::Instance()->inits, 1);
}

}  // namespace
