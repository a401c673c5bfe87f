/*
 * Checks the camera matrices by projecting known world points to pixels and, in one test, back
 * again. A camera's world matrix goes through ViewMatrix, a Projection and aspect ratio through
 * ProjectionMatrix, and both results feed the screen conversions. The expectations fix the
 * conventions: the camera looks along its +z, screen y grows upwards, and screen z is the distance
 * in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"

namespace {

using namespace engine;

glm::mat4 CameraAt(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }

TEST(CameraMathTest, PointStraightAheadLandsInTheViewportCentre) {
  const glm::vec4 viewport(0, 0, 720, 1560);
  // The camera stands at z -6 and the point at z 4, hence the depth of 10 in both projections.
  const glm::mat4 view = ViewMatrix(CameraAt({0, 3.3f, -6}));
  for (bool ortho : {false, true}) {
    Projection p;
    p.orthographic = ortho;
    const glm::mat4 proj = ProjectionMatrix(p, 720.0f / 1560.0f);
    glm::vec3 s = WorldToScreenPoint({0, 3.3f, 4}, view, proj, viewport);
    EXPECT_NEAR(s.x, 360, 1e-3);
    EXPECT_NEAR(s.y, 780, 1e-3);
    EXPECT_NEAR(s.z, 10, 1e-4);  // distance in front of the camera
  }
}

TEST(CameraMathTest, AxesKeepTheirSidesOnScreen) {
  const glm::vec4 viewport(0, 0, 100, 200);
  const glm::mat4 view = ViewMatrix(CameraAt({0, 0, 0}));
  const glm::mat4 proj = ProjectionMatrix(Projection{}, 0.5f);
  glm::vec3 right = WorldToScreenPoint({1, 0, 5}, view, proj, viewport);
  glm::vec3 up = WorldToScreenPoint({0, 1, 5}, view, proj, viewport);
  glm::vec3 behind = WorldToScreenPoint({0, 0, -5}, view, proj, viewport);
  // The viewport is 100 by 200, so its centre is (50, 100).
  EXPECT_GT(right.x, 50);
  EXPECT_GT(up.y, 100);
  EXPECT_LT(behind.z, 0);
  // A camera turned 90 degrees about y (looking along +x) sees +z on its left.
  const glm::mat4 turned = ViewMatrix(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)));
  glm::vec3 seen = WorldToScreenPoint({5, 0, 1}, turned, proj, viewport);
  EXPECT_NEAR(seen.z, 5, 1e-4);
  EXPECT_LT(seen.x, 50);
}

TEST(CameraMathTest, OrthographicSizeIsHalfTheVisibleHeight) {
  Projection p;
  p.orthographic = true;
  p.orthographicSize = 5;
  const glm::vec4 viewport(0, 0, 720, 1560);
  // With size 5 the view reaches 5 units above the centre, so y = 5 falls on the top edge, pixel
  // 1560.
  glm::vec3 top =
      WorldToScreenPoint({0, 5, 1}, ViewMatrix(glm::mat4(1.0f)), ProjectionMatrix(p, 720.f / 1560.f), viewport);
  EXPECT_NEAR(top.y, 1560, 1e-2);
}

TEST(CameraMathTest, ScreenToWorldInvertsWorldToScreen) {
  // The corner is away from the origin, so both directions have to take the viewport offset into
  // account.
  const glm::vec4 viewport(10, 20, 720, 1560);
  glm::mat4 camera = glm::rotate(CameraAt({1, 3, -6}), glm::radians(20.0f), glm::vec3(1, 0, 0));
  const glm::mat4 view = ViewMatrix(camera * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));  // scale is ignored
  for (bool ortho : {false, true}) {
    Projection p;
    p.orthographic = ortho;
    const glm::mat4 proj = ProjectionMatrix(p, 720.0f / 1560.0f);
    // Off the axis in x and y, so that a swapped sign or side would show.
    const glm::vec3 world(0.7f, -0.4f, 8.0f);
    const glm::vec3 screen = WorldToScreenPoint(world, view, proj, viewport);
    const glm::vec3 back = ScreenToWorldPoint(screen, view, proj, viewport);
    EXPECT_NEAR(back.x, world.x, 1e-3);
    EXPECT_NEAR(back.y, world.y, 1e-3);
    EXPECT_NEAR(back.z, world.z, 1e-3);
  }
}

}  // namespace
