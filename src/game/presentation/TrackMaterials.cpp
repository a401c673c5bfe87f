#include "game/presentation/TrackMaterials.h"

#include <glm/vec4.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/SoftDot.h"

namespace pawbeat {
namespace {

void Add(const std::string& name, const std::string& shader, const glm::vec4& color,
         engine::BlendMode blend = engine::BlendMode::Opaque) {
  // The first registration of a name wins, including any colour the material has been given since.
  if (engine::MaterialLibrary::Has(name)) return;
  engine::MaterialPtr material = engine::MakeMaterial(shader, name);
  material->SetColor("_Color", color);
  // Opaque is the default argument and means "no override": the material keeps the blend mode it
  // was made with. To force opaque blending on a shader that starts out otherwise, this test would
  // have to change.
  if (blend != engine::BlendMode::Opaque) material->SetBlend(blend);
  engine::MaterialLibrary::Register(name, material);
}

// Puts a road material ahead of the tiles' queue.
void Road(const std::string& name, int queue) { engine::MaterialLibrary::Get(name)->SetRenderQueue(queue); }

}  // namespace

void RegisterTrackMaterials() {
  // Tiles fade on a perfect landing, so they blend although they draw in the opaque queue.
  Add("Tile", "Gradient", {1.0f, 0.37f, 0.64f, 1.0f}, engine::BlendMode::Alpha);
  Add("LongTile", "Gradient", {1.0f, 0.37f, 0.64f, 1.0f}, engine::BlendMode::Alpha);
  Add("TileMarker", "UnlitTransparent", {1.0f, 1.0f, 1.0f, 0.9f});
  Add("TileMarkerColor", "UnlitTransparent", {1.0f, 0.85f, 0.3f, 0.95f});
  Add("TileMarkerMove", "UnlitTransparent", {0.45f, 0.95f, 1.0f, 0.95f});
  Add("TileEnd", "Lit", {1.0f, 0.95f, 0.98f, 1.0f});
  Add("TileProgress", "UnlitTransparent", {1.0f, 1.0f, 1.0f, 0.75f});
  Add("SlidePoint", "Lit", {1.0f, 0.92f, 0.45f, 1.0f});
  Add("EndLine", "UnlitTransparent", {1.0f, 1.0f, 1.0f, 0.8f});
  Add("VibratePoint", "UnlitTransparent", {1.0f, 1.0f, 1.0f, 0.85f});
  Add("Diamond", "Lit", {0.45f, 0.9f, 1.0f, 1.0f});
  Add("Cake", "Lit", {1.0f, 0.62f, 0.78f, 1.0f});
  Add("CakeCream", "Lit", {1.0f, 0.97f, 0.92f, 1.0f});
  Add("UIIcon", "UnlitTransparent", {1.0f, 0.85f, 0.3f, 1.0f});
  Add("Backdrop", "BackgroundGradient", {1.0f, 1.0f, 1.0f, 1.0f});
  // The road draws before the tiles: a tile fading out after a perfect landing shows the road through it, not a
  // dark hole where its depth kept the road from drawing.
  Add("RoadBase", "Lit", {0.09f, 0.07f, 0.18f, 1.0f});
  Road("RoadBase", kRoadBaseQueue);
  // Each scenery lights its road in its own colour (Material/RoadGlowN); this one is for a template without.
  Add("RoadGlow", "UnlitTransparent", {0.3f, 0.05f, 0.2f, 0.92f});
  Road("RoadGlow", kRoadGlowQueue);
  Add("Prop", "Lit", {0.35f, 0.3f, 0.6f, 1.0f});
  Add("PropLight", "Lit", {1.0f, 0.85f, 0.45f, 1.0f});
  Add("Glow", "Particles", {1.0f, 1.0f, 1.0f, 1.0f});
  engine::MaterialLibrary::Get("Glow")->SetTexture("_MainTex", engine::SoftDotTexture());
}

}  // namespace pawbeat
