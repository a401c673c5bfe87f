#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/AutoplayMode.h"

namespace pawbeat::app {
namespace {

TEST(Autoplay, TheOptionNamesABot) {
  using Kind = AutoplayMode::Kind;
  struct Case {
    const char* text;
    bool ok;
    Kind kind;
    int missAt;
  };
  const Case cases[] = {
      {"perfect", true, Kind::Perfect, -1}, {"good", true, Kind::Good, -1},    {"miss:0", true, Kind::Miss, 0},
      {"miss:20", true, Kind::Miss, 20},    {"miss:", false, Kind::Miss, 0},   {"miss:-1", false, Kind::Miss, 0},
      {"miss:3x", false, Kind::Miss, 0},    {"Perfect", false, Kind::Miss, 0}, {"", false, Kind::Miss, 0},
      {"still", true, Kind::Still, -1},     {"still:1", false, Kind::Miss, 0},
  };
  for (const Case& c : cases) {
    auto mode = ParseAutoplay(c.text);
    ASSERT_EQ(mode.has_value(), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(mode->kind, c.kind) << c.text;
    EXPECT_EQ(mode->missAt, c.missAt) << c.text;
  }
}

// The finger travel for a wanted ball x follows the steering rule: sensitivity x travel / 720 from the anchor.
TEST(Autoplay, FingerTravelFollowsTheSteeringRule) {
  struct Case {
    float sensitivity, anchorBall, wanted, travel;
  };
  const Case cases[] = {
      {3.0f, 0.0f, 1.0f, 240.0f}, {3.0f, 0.5f, -0.5f, -240.0f}, {1.5f, 0.0f, 0.5f, 240.0f}, {6.0f, -0.2f, 0.3f, 60.0f}};
  for (const Case& c : cases) {
    FingerModel finger;
    finger.Anchor(360.0f, c.anchorBall);
    EXPECT_NEAR(finger.PointerFor(c.wanted, c.sensitivity) - 360.0f, c.travel, 1e-3f) << c.wanted;
    EXPECT_NEAR(finger.BallFor(360.0f + c.travel, c.sensitivity), c.wanted, 1e-5f);
  }
}

// Reaching the bound re-anchors at once, as the run does: moving back starts from the edge, not from the overshoot.
TEST(Autoplay, TheBoundReAnchorsTheFinger) {
  FingerModel finger;
  finger.Anchor(360.0f, 0.0f);
  float edge = finger.PointerFor(5.0f, 3.0f);  // asks past the edge: held at 1.2
  EXPECT_NEAR(edge - 360.0f, 1.2f * 240.0f, 1e-3f);
  EXPECT_FLOAT_EQ(finger.AnchorBall(), FingerModel::kBound);
  EXPECT_FLOAT_EQ(finger.AnchorPointer(), edge);
  EXPECT_NEAR(finger.PointerFor(0.7f, 3.0f) - edge, -0.5f * 240.0f, 1e-3f);
}

}  // namespace
}  // namespace pawbeat::app
