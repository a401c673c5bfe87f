#include "game/ui/LoadingWarmUp.h"

#include <iterator>

#include "engine/ui/AtlasManager.h"
#include "game/presentation/CatIcons.h"

namespace pawbeat {
namespace {

// In the order the first run needs them.
constexpr const char* kAtlases[] = {"Game", "Common", "Died", "Celebrate"};
constexpr size_t kPieces = 1 + std::size(kAtlases);

}  // namespace

void LoadingWarmUp::Step() {
  if (Done() || CatIcons::Drawing()) return;
  if (next_ == 0) {
    CatIcons::EnsureBallAtlas();
  } else {
    engine::AtlasManager::Main().LoadAtlas(kAtlases[next_ - 1]);  // a no-op for one already loaded
  }
  ++next_;
}

bool LoadingWarmUp::Done() const { return next_ >= kPieces; }

}  // namespace pawbeat
