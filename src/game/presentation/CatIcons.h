#pragma once
// Portraits of ball cats for the UI, drawn by the renderer into one texture: each cat stands on a stage far from
// the track, on a layer of its own, in front of a camera that draws into its cell of the page. The page becomes a
// sprite atlas registered with the atlas manager, one sprite per cat. The cameras draw with the next rendered
// frame, all of them or a few cats a frame (a software renderer takes some 8 ms a cat); each drawn batch gives way
// to the next, and after the last the stage takes itself down (the pictures stay on the texture). Without a GL
// device (headless) the page stays empty, which nothing there looks at.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/SpriteAtlas.h"

namespace pawbeat {

struct CatIconEntry {
  std::string sprite;        // the sprite's name in the atlas ("cat_7")
  std::string templatePath;  // the ball template ("Prefab/Player/Cat7")
};

class CatIcons {
 public:
  static constexpr int kLayer = 30;  // seen by the icon cameras only
  static constexpr const char* kStageName = "CatIconStage";

  static constexpr const char* kBallAtlas = "Cat";
  // Three portraits a drawn frame keep each frame well under 50 ms on a software renderer; 28 take ten frames.
  static constexpr int kBallsPerFrame = 3;

  // Stages `entries` in cells of `cellPixels` square, `columns` to a row, and registers atlas `atlasName`; the
  // cats are staged `perFrame` at a time (0: all for the next frame). A template that does not load leaves its
  // cell empty (its own error line says why).
  static std::shared_ptr<engine::SpriteAtlas> Build(const std::string& atlasName,
                                                    const std::vector<CatIconEntry>& entries, int cellPixels = 128,
                                                    int columns = 8, int perFrame = 0);
  // The "Cat" atlas of every ball of the ball table, once for every screen, a few portraits a frame.
  static void EnsureBallAtlas();
  // Whether cells are still waiting for their turn on the stage.
  static bool Drawing();
  // Every ball of the ball table under its icon name.
  static std::vector<CatIconEntry> BallTableEntries();
  // Takes the stage down now (no-op without one).
  static void ReleaseStage();
  static bool StageUp();
};

}  // namespace pawbeat
