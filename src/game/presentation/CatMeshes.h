#pragma once
// The meshes of one cat skin, each in the space of the part that shows it (see CatRig.h), coloured through
// vertex colours so that every part draws with one white "Lit" material.

#include <memory>

#include "engine/render/Mesh.h"
#include "game/presentation/CatSkin.h"

namespace pawbeat {

struct CatMeshes {
  engine::MeshPtr body, head, earL, earR, eyeL, eyeR, tail, pawFL, pawFR, pawBL, pawBR, tear;
  engine::MeshPtr accessory;  // nullptr without one
  bool accessoryOnHead = true;
};

// Built once per skin and shared by every cat wearing it, for as long as one holds them: a skin nobody shows any
// more (the portraits' stage taken down, a ball left in the store) lets its meshes go and builds them again when
// it is worn next, rather than every skin of the ball table staying in memory on both sides of the GL driver.
std::shared_ptr<const CatMeshes> MeshesForSkin(const CatSkinPtr& skin);

}  // namespace pawbeat
