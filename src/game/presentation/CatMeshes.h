#pragma once
// The meshes of one cat skin, each in the space of the part that shows it (see CatRig.h), coloured through
// vertex colours so that every part draws with one white "Lit" material.

#include "engine/render/Mesh.h"
#include "game/presentation/CatSkin.h"

namespace pawbeat {

struct CatMeshes {
  engine::MeshPtr body, head, earL, earR, eyeL, eyeR, tail, pawFL, pawFR, pawBL, pawBR, tear;
  engine::MeshPtr accessory;  // nullptr without one
  bool accessoryOnHead = true;
};

// Built once per skin and shared by every cat wearing it.
const CatMeshes& MeshesForSkin(const CatSkinPtr& skin);

}  // namespace pawbeat
