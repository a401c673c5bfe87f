// Rect layout: where anchors, pivot, anchored position and size delta put a rectangle inside its parent; edges,
// stretching, parents that resize, transforms moved behind the layout's back; screen points to local points and
// back, for overlay and camera canvases.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace {

using namespace engine;

// Fixture for the layout cases. UiTest::SetUp runs first, then a parent of known size is built, so
// each expected number below can be worked out from a 400 x 200 rectangle centred on the origin.
class RectLayoutTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* root = GameObject::Create("Parent");
    parent = root->AddComponent<RectTransform>();
    parent->SetSizeDelta({400.0f, 200.0f});  // pivot in the middle: rectangle (-200, -100) .. (200, 100)
  }
  // Each call adds another child under the same parent, so a case in a loop starts from a fresh
  // RectTransform and not from the values the previous case left.
  RectTransform* Child() { return GameObject::Create("Child", parent->GetTransform())->AddComponent<RectTransform>(); }
  RectTransform* parent = nullptr;
};

// Inputs and results of one placement. expectPosition is the child's pivot point measured from the
// parent's pivot; expectSize is the resolved size, which differs from sizeDelta as soon as the
// anchors are apart.
struct LayoutCase {
  const char* what;
  glm::vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  glm::vec2 expectPosition, expectSize;
};

// Size is the anchor span times the parent size plus sizeDelta. Position is the point between the
// anchors picked by the pivot, plus the anchored position. For "top-left anchor" the anchor lies
// at (-200, 100), and adding (10, -10) gives (-190, 90). For "right half" the width is 0.5 x 400 =
// 200 and the pivot (0, 0) picks the lower anchor, at (0, -100).
TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizeDelta) {
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {100, 50}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {100, 50}, {30, -20}, {100, 50}},
      {"top-left anchor", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {-190, 90}, {100, 50}},
      {"bottom-right anchor", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 40}, {200, -100}, {80, 40}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 200}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {0, 0}, {380, 160}},
      {"stretch, pivot low", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100}, {400, 200}},
      {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 25}, {0, 60}, {0, 25}, {400, 60}},
      {"right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, -100}, {200, 200}},
  };
  for (const LayoutCase& c : cases) {
    RectTransform* child = Child();
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchored);
    const glm::vec3 local = child->GetTransform()->LocalPosition();
    EXPECT_NEAR(local.x, c.expectPosition.x, 1e-4f) << c.what;
    EXPECT_NEAR(local.y, c.expectPosition.y, 1e-4f) << c.what;
    EXPECT_EQ(child->Size(), c.expectSize) << c.what;
    // The child's own rectangle has its origin at its pivot, so its low corner is minus pivot
    // times size: pivot (0, 1) with size (100, 50) gives (0, -50).
    EXPECT_EQ(child->Rect().min, -c.pivot * c.expectSize) << c.what;
    // Reading the anchored position back must return the input, although the layout has turned it
    // into a local position in between.
    EXPECT_EQ(child->AnchoredPosition(), c.anchored) << c.what;
  }
}

TEST_F(RectLayoutTest, StretchedChildFollowsItsParentAndKeepsItsAnchoredPosition) {
  RectTransform* child = Child();
  child->SetAnchors({0, 0}, {1, 1});
  // Offsets measure the rectangle's corners from the anchor corners. With the anchors on the
  // parent's corners they act as margins: width 400 - 10 - 10 = 380, height 200 - 10 - 30 = 160.
  child->SetOffsetMin({10, 10});
  child->SetOffsetMax({-10, -30});
  EXPECT_EQ(child->Size(), glm::vec2(380, 160));
  RectTransform* corner = Child();
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetAnchoredPosition({-5, -5});

  // The children are read straight after this, with no layout call, so resizing the parent has to
  // be enough to bring them up to date.
  parent->SetSizeDelta({600.0f, 300.0f});
  EXPECT_EQ(child->Size(), glm::vec2(580, 260));
  EXPECT_EQ(child->OffsetMin(), glm::vec2(10, 10));
  EXPECT_EQ(child->OffsetMax(), glm::vec2(-10, -30));
  // Both anchors sit on the parent's top-right corner, which has moved from (200, 100) to (300,
  // 150); the unchanged offset (-5, -5) gives (295, 145).
  EXPECT_EQ(glm::vec2(corner->GetTransform()->LocalPosition()), glm::vec2(295, 145));
  EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-5, -5));
}

TEST_F(RectLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform* child = Child();
  child->SetAnchors({0, 0}, {0, 0});
  child->SetAnchoredPosition({50, 50});  // local (-150, -50)
  // This bypasses RectTransform, so the anchored position has to be derived from the new place:
  // the anchor is at (-200, -100), and (-100, -40) lies (100, 60) away from it.
  child->GetTransform()->SetLocalPosition({-100, -40, 0});
  EXPECT_EQ(child->AnchoredPosition(), glm::vec2(100, 60));
  parent->SetSizeDelta({200.0f, 100.0f});  // the anchor moves to (-100, -50)
  // Anchor (-100, -50) plus the derived (100, 60) is (0, 10). Had the old anchored position (50,
  // 50) survived the move, the child would land at (-50, 0).
  EXPECT_EQ(glm::vec2(child->GetTransform()->LocalPosition()), glm::vec2(0, 10));
}

// Size, position and scale are all disturbed first, so the checks prove that StretchToParent
// resets each of them and does not just set the anchors.
TEST_F(RectLayoutTest, StretchToParentFillsIt) {
  RectTransform* child = Child();
  child->SetSizeDelta({10, 10});
  child->SetAnchoredPosition({77, 3});
  child->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  child->StretchToParent();
  EXPECT_EQ(child->Size(), glm::vec2(400, 200));
  EXPECT_EQ(child->GetTransform()->LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(child->GetTransform()->LocalScale(), glm::vec3(1.0f));
}

// Tests that do not set a screen size rely on the fixture's 720 x 1560, where the scale factor is
// 1 and the screen centre is (360, 780).
class CanvasScalingTest : public uitest::UiTest {};

TEST_F(CanvasScalingTest, ReferenceScalesToTheScreen) {
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1560}, {720, 1560}, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({1440, 3120}, {720, 1560}, 0.5f), 2.0f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({360, 1560}, {720, 1560}, 0.0f), 0.5f);  // match width
  EXPECT_FLOAT_EQ(CanvasScaleFactor({360, 1560}, {720, 1560}, 1.0f), 1.0f);  // match height
  // The width ratio is 0.5 and the height ratio 1. Halfway between them is their geometric mean,
  // about 0.707, and not the average 0.75.
  EXPECT_NEAR(CanvasScaleFactor({360, 1560}, {720, 1560}, 0.5f), std::sqrt(0.5f), 1e-6f);

  Screen::SetSize({1080, 2340});
  Canvas* canvas = MakeCanvas("Canvas", 0);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
  const RectTransform* root = canvas->GetComponent<RectTransform>();
  // The root is measured in canvas units, screen pixels divided by the scale factor: 1080 / 1.5 =
  // 720 and 2340 / 1.5 = 1560.
  EXPECT_NEAR(root->Size().x, 720.0f, 1e-3f);
  EXPECT_NEAR(root->Size().y, 1560.0f, 1e-3f);
  // A widget anchored to the top-right corner sits in the screen's top-right corner.
  Image* corner = MakeBox(canvas, "Corner", {0, 0}, {100, 100});
  corner->GetRectTransform()->SetAnchors({1, 1}, {1, 1});
  corner->GetRectTransform()->SetPivot({1, 1});
  // Corners run from bottom left through top left to top right. On an overlay canvas they are in
  // screen pixels, so the 100 unit wide box covers 150 of them.
  const auto corners = corner->GetRectTransform()->WorldCorners();
  EXPECT_NEAR(corners[2].x, 1080.0f, 1e-2f);
  EXPECT_NEAR(corners[2].y, 2340.0f, 1e-2f);
  EXPECT_NEAR(corners[0].x, 1080.0f - 150.0f, 1e-2f);
}

TEST_F(CanvasScalingTest, ScreenPointToLocalPointRoundTripsOnAnOverlayCanvas) {
  Screen::SetSize({1080, 2340});
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* box = MakeBox(canvas, "Box", {120, -300}, {200, 100});
  // A turn and an uneven scale make the way back depend on the full inverse transform; subtracting
  // the position and dividing by one factor would fail here.
  box->GetTransform()->SetLocalEulerAngles({0, 0, 30});
  box->GetTransform()->SetLocalScale({1.5f, 0.5f, 1.0f});
  const RectTransform& rect = *box->GetRectTransform();
  for (glm::vec2 local : {glm::vec2(0, 0), glm::vec2(-100, 50), glm::vec2(37.5f, -12.25f)}) {
    const glm::vec2 screen =
        RectTransformUtility::WorldToScreenPoint(nullptr, rect.GetTransform()->TransformPoint({local, 0}));
    glm::vec2 back;
    // A null camera stands for an overlay canvas in both directions. The assert stops the test
    // before back is read if no point was found.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, nullptr, back));
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
  }
  // The unturned centre of the box lies at screen centre + 1.5 x its anchored position.
  glm::vec2 centre;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas->GetComponent<RectTransform>(),
                                                           {540 + 180, 1170 - 450}, nullptr, centre);
  // The screen point is (180, -450) pixels from the centre (540, 1170); divided by 1.5 that is
  // (120, -300). The canvas root is queried, so the box's turn and scale play no part.
  EXPECT_NEAR(centre.x, 120.0f, 1e-3f);
  EXPECT_NEAR(centre.y, -300.0f, 1e-3f);
}

TEST_F(CanvasScalingTest, ScreenPointToLocalPointThroughACamera) {
  for (bool orthographic : {false, true}) {
    // Each projection starts with an empty scene, so the second pass does not meet the first
    // pass's camera and canvas.
    Scene::ResetActive();
    GameObject* eye = GameObject::Create("UICamera");
    // Off the origin on purpose: a canvas laid out without regard to the camera's position would
    // miss the screen centre below.
    eye->GetTransform()->SetPosition({3, 2, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(orthographic);
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->SetRenderCamera(camera);
    // The layout places and scales the canvas for the camera just assigned, so it has to run
    // before any transform is read.
    canvas->UpdateLayout(Screen::Size());
    const RectTransform& root = *canvas->GetComponent<RectTransform>();
    // The canvas fills the view: its centre is the screen's centre, its right edge the screen's right edge.
    const glm::vec2 centre = RectTransformUtility::WorldToScreenPoint(camera, root.GetTransform()->Position());
    EXPECT_NEAR(centre.x, 360.0f, 0.05f) << orthographic;
    EXPECT_NEAR(centre.y, 780.0f, 0.05f) << orthographic;
    const glm::vec2 right =
        RectTransformUtility::WorldToScreenPoint(camera, root.GetTransform()->TransformPoint({360, 0, 0}));
    EXPECT_NEAR(right.x, 720.0f, 0.05f) << orthographic;

    Image* box = MakeBox(canvas, "Box", {-100, 250}, {80, 80});
    glm::vec2 local;
    // At scale factor 1 the box centre is at pixel (260, 1030). The point (270, 1010) is therefore
    // (10, -20) from it.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *box->GetRectTransform(), {360 - 100 + 10, 780 + 250 - 20}, camera, local));
    EXPECT_NEAR(local.x, 10.0f, 0.05f) << orthographic;
    EXPECT_NEAR(local.y, -20.0f, 0.05f) << orthographic;
    // The 80 x 80 box covers x 220 to 300 and y 990 to 1070: (265, 1035) is inside, the screen
    // centre (360, 780) is not.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box->GetRectTransform(), {265, 1035}, camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box->GetRectTransform(), {360, 780}, camera));
  }
}

TEST_F(CanvasScalingTest, APointBehindTheCameraMissesTheRectangle) {
  GameObject* eye = GameObject::Create("UICamera");
  auto* camera = eye->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas("Canvas", 0);
  canvas->SetRenderCamera(camera);
  // Laid out while the camera still faces the canvas. The turn below is not followed by another
  // layout, so the canvas stays where it was.
  canvas->UpdateLayout(Screen::Size());
  // Turn the camera away: the canvas plane now lies behind it.
  eye->GetTransform()->SetEulerAngles({0, 180, 0});
  glm::vec2 local;
  // The screen centre would hit the canvas before the turn. Now its ray leads away from the plane,
  // and a crossing behind the camera must not count as a hit.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas->GetComponent<RectTransform>(),
                                                                        {360, 780}, camera, local));
}

}  // namespace
