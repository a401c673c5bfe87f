/*
 * Gives one beat-map row, or a start and end row pair, a pooled scene object and runs it as a tile
 * on the track. Times become z positions through Common::OriginSpeed; tiles further off in time
 * wait Common::MaxZValue beyond their place until MoveBlock glides them in. After that OnUpdate
 * swings moving tiles sideways, HitBlock scores a touch and UpdatePlayerPos follows the player
 * along a long or slide tile. UpdateBlockBase shifts a tile to a new place so that it can glide in
 * again. The hit streak and the two materials are static, so a change through one tile shows in
 * all of them.
 */
#include "game/gameplay/BlockBase.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/config/ColorListManager.h"
#include "game/config/ColorParse.h"
#include "game/config/CsvCell.h"
#include "game/core/Common.h"
#include "game/core/GameReset.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/core/VibrateTool.h"
#include "game/gameplay/MovePath.h"
#include "game/gameplay/TrackHooks.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/GamePoolManager.h"

namespace pawbeat {
namespace {

constexpr int kPerfectVibrateMs = 20;
constexpr int kGoodVibrateMs = 5;
constexpr float kEffectSeconds = 1.0f;
constexpr float kDipDepth = -0.2f;
constexpr float kDipDownSeconds = 0.1f;
constexpr float kDipUpSeconds = 0.15f;
constexpr int kEarlyRowId = 5;  // moving tiles of the first rows are already on their path when built

const char* kMarkerNames[] = {"point", "changeColor", "move"};

// A clean game forgets the shared tile state and the hooks the layers above installed.
const bool kResetRegistered = (GameReset::RegisterRelease([] {
                                 TrackHooks::Reset();
                                 BlockBase::blockMat.reset();
                                 BlockBase::longBlockMat.reset();
                                 BlockBase::HitCount = 0;
                               }),
                               true);

// The row time as the debugging label shows it ("1.5", "12").
std::string TimeLabel(float time) {
  // "%g" without the locale and format parsing of snprintf, which showed in building long tracks.
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the returned end. Six
  // significant digits are kept: 123.4567 gives "123.457".
  auto end = std::to_chars(text, text + sizeof text, static_cast<double>(time), std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

}  // namespace

// Only LongBlock counts as long here; a SlipLongBlock takes the short template of its scene. A
// scene outside 1 to 4 gets Block whatever the type.
PoolType BlockBase::PoolTypeFor(int sceneId, pawbeat::BlockType type) {
  bool isLong = type == pawbeat::BlockType::LongBlock;
  switch (sceneId) {
    case 1:
      return isLong ? PoolType::LongBlock : PoolType::Block;
    case 2:
      return isLong ? PoolType::LongBlock2 : PoolType::Block2;
    case 3:
      return isLong ? PoolType::LongBlock3 : PoolType::Block3;
    case 4:
      return isLong ? PoolType::LongBlock4 : PoolType::Block4;
    default:
      return PoolType::Block;
  }
}

// Builds a one-row tile. BlockType and BlockTime must be set before TakeObject, which picks the
// pool and computes the position from them.
BlockBase::BlockBase(const SongConfig& config, int sceneId, float /*length*/, pawbeat::BlockType type) {
  (void)kResetRegistered;
  HitCount = 0;
  // The member hides the enum of the same name, hence pawbeat::BlockType in the signatures. Before
  // "::" only types and namespaces are looked up, so BlockType::MoveBlock still means the enum.
  BlockType = type;
  // A row at time 0 stays at exactly 0, without the delay; HitBlock tests for that value to leave
  // out the perfect effect.
  BlockTime = config.time == 0.0 ? 0.0 : config.time + delayTime;
  startMove = false;
  effectType = config.type;
  TakeObject(config, sceneId);
  // Without a pooled object the tile keeps just its times and positions; the steps below would
  // dereference an empty BlockTrans.
  if (!blockObj) return;
  if (BlockType == BlockType::MoveBlock) {
    directionSign = csv::ParseInt(config.other).value_or(1);
    // TakeObject sets startMove only for a moving tile that is near enough to be placed at once.
    if (startMove && config.id <= kEarlyRowId) PlaceOnPath();
  }
  bool showPoint = type == BlockType::DefaultBlock || type == BlockType::TurnRoundBlock || type == BlockType::MoveBlock;
  ShowChild("point", showPoint);
  ShowChild("changeColor", type == BlockType::ColorBlock);
  ShowChild("move", false);
  if (blockRender && !blockMat) blockMat = blockRender->SharedMaterial();
}

// Builds a tile from its opening and closing rows. Both times get the same delay, so DisTime is
// the plain difference of the row times.
BlockBase::BlockBase(const SongConfig& startConfig, const SongConfig& endConfig, int sceneId, float /*length*/,
                     pawbeat::BlockType type) {
  HitCount = 0;
  BlockType = type;
  BlockTime = startConfig.time + delayTime;
  effectType = startConfig.type;
  TakeObject(startConfig, sceneId);
  LongEndTime = endConfig.time + delayTime;
  DisTime = LongEndTime - BlockTime;
  if (!blockObj) return;
  for (const char* marker : kMarkerNames) ShowChild(marker, false);
  if (BlockType == BlockType::SlipLongBlock) {
    PointState = false;
    // The far end of the tile, the same value SetupLongBlock reaches by adding the length to the
    // start.
    ZValue = static_cast<float>(LongEndTime) * Common::OriginSpeed;
    ShowChild("move", true);
    return;
  }
  SetupLongBlock(sceneId);
}

BlockBase::~BlockBase() {
  // Dispose empties blockObj, so a tile already disposed of is not cleaned up a second time.
  if (blockObj) Dispose();
}

// Fetches the pooled object and puts it at its start position. OriginPos is the tile's resting
// place and targetValue the z that MoveBlock glides to.
void BlockBase::TakeObject(const SongConfig& config, int sceneId) {
  objType = PoolTypeFor(sceneId, BlockType);
  ZValue = static_cast<float>(BlockTime) * Common::OriginSpeed;
  OriginPos = glm::vec3(config.pos_x, 0.0f, ZValue);
  targetValue = ZValue;
  blockObj = GamePoolManager::Instance()->GetObjByPoolType(objType);
  if (!blockObj) return;
  BlockTrans = blockObj->GetTransform();
  collider = blockObj->GetComponentInChildren<engine::BoxCollider>(true);
  ColliderInstanceID = reinterpret_cast<std::intptr_t>(collider);
  // Common::DisTime is a limit shared by all tiles, not this tile's own DisTime. A later row waits
  // MaxZValue further out; an earlier one goes straight to its place with TargetState set, which
  // makes MoveBlock skip it.
  if (config.time >= Common::DisTime) {
    BlockTrans->SetPosition(glm::vec3(config.pos_x, 0.0f, ZValue + Common::MaxZValue));
  } else {
    TargetState = true;
    startMove = BlockType == BlockType::MoveBlock;
    BlockTrans->SetPosition(OriginPos);
  }
  float scale = sceneId == 3 ? FogBlockScale : blockScale;
  BlockTrans->SetLocalScale(glm::vec3(scale));
  blockObj->SetName(TimeLabel(config.time) + "  " + std::string(PoolTypeName(objType)) + "  " + config.type);
  if (engine::Transform* block = BlockTrans->Find("block")) {
    blockRender = block->GetGameObject()->GetComponent<engine::MeshRenderer>();
  }
  // The markers on the tile fade with it, so no marker floats over a tile that is gone.
  fadeRenders = blockObj->GetComponentsInChildren<engine::MeshRenderer>(true);
  // A pooled object may come back faded from an earlier track.
  ApplyAlpha(1.0f);
}

// Stretches the template to the length h, the held time multiplied by the track speed: 1.5 s at a
// speed of 10 gives 15 units. ZValue moves on to the far end, while OriginPos and targetValue stay
// at the start.
void BlockBase::SetupLongBlock(int sceneId) {
  float h = DisTime * Common::OriginSpeed;
  ZValue += h;
  float s = sceneId == 3 ? FogBlockScale : blockScale;
  // Z keeps scale 1, so the lengths set on the children below are not scaled a second time by the
  // tile.
  BlockTrans->SetLocalScale(glm::vec3(s, s, 1.0f));
  if (engine::Transform* block = BlockTrans->Find("block")) {
    // The slab is one unit long and centred in the template; a long tile runs from its origin to h.
    glm::vec3 scale = block->LocalScale();
    glm::vec3 local = block->LocalPosition();
    block->SetLocalScale(glm::vec3(scale.x, scale.y, h));
    block->SetLocalPosition(glm::vec3(local.x, local.y, h / 2.0f));
  }
  if (engine::Transform* end = BlockTrans->Find("end")) end->SetLocalPosition(glm::vec3(0.0f, 0.0f, h));
  if (engine::Transform* progress = BlockTrans->Find("progress")) {
    progressObj = progress->GetGameObject();
    progressObj->SetActive(false);
    progress->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  progressEndTrans = BlockTrans->Find("progress/progress_end");
  if (progressEndTrans) progressEndTrans->SetLocalPosition(glm::vec3(0.0f, 0.0f, 0.2f));
  progressStartValue = 0.0f;
  if (collider) {
    collider->GetGameObject()->GetTransform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    collider->SetSize(glm::vec3(sceneId == 3 ? 0.75f : 0.8f, 0.24f, h + 0.5f));
    // The box reaches from half a unit before the tile's origin to h. For h = 15 the size is 15.5
    // and the centre 7.25, which spans -0.5 to 15.
    collider->SetCenter(glm::vec3(0.0f, 0.0f, (h - 0.5f) / 2.0f));
  }
  if (blockRender && !longBlockMat) longBlockMat = blockRender->SharedMaterial();
}

void BlockBase::ShowChild(const char* name, bool show) {
  if (engine::Transform* child = BlockTrans->Find(name)) child->GetGameObject()->SetActive(show);
}

// Alpha goes through a property block on each renderer, not into the material, which other tiles
// share; fading one tile leaves the rest as they are.
void BlockBase::ApplyAlpha(float alpha) {
  propertyBlock.SetFloat("_Alpha", alpha);
  for (engine::MeshRenderer* renderer : fadeRenders) renderer->SetPropertyBlock(propertyBlock);
}

glm::vec3 BlockBase::Position() const { return BlockTrans ? BlockTrans->Position() : OriginPos; }

void BlockBase::PlaceOnPath() {
  // The sideways distance the tile still travels before its beat: 2 s ahead at a moveSpeed of 1.5
  // is 3 units. PlaceOnMovePath turns it into the x and direction to start from, so x must be set
  // before OnUpdate begins to step.
  float distance = static_cast<float>(BlockTime - TrackHooks::CurrentSongTime()) * moveSpeed;
  MovePathPlace place = PlaceOnMovePath(OriginPos.x, distance, directionSign, limitValue);
  moveSign = place.sign;
  glm::vec3 pos = BlockTrans->Position();
  BlockTrans->SetPosition(glm::vec3(place.x, pos.y, pos.z));
}

// Starts the glide to targetValue once; TargetState blocks further calls until UpdateBlockBase
// clears it.
void BlockBase::MoveBlock() {
  if (TargetState || !BlockTrans) return;
  TargetState = true;
  PointState = true;
  if (BlockType == BlockType::MoveBlock) {
    PlaceOnPath();
    startMove = true;
  }
  engine::TweenPositionZ(*BlockTrans, targetValue, kGlideSeconds).SetEase(engine::Ease::OutCirc).OnComplete([this] {
    // The callback is read when the glide ends, so one set or cleared during the glide counts.
    if (moveDoneCallBack) moveDoneCallBack();
  });
}

void BlockBase::OnUpdate(float deltaTime) {
  if (!startMove || !BlockTrans) return;
  glm::vec3 pos = BlockTrans->Position();
  if (pos.x >= limitValue) moveSign = -1;
  if (pos.x <= -limitValue) moveSign = 1;
  pos.x += static_cast<float>(moveSign) * moveSpeed * deltaTime;
  // A step past a bound bounces off it within the frame, so frame steps add no drift and the tile still stands
  // at its beat-map x on its beat.
  if (pos.x > limitValue) {
    // Mirrors the overshoot back inside: with a limit of 2, an x of 2.3 becomes 1.7 and the
    // direction turns to -1.
    pos.x = 2.0f * limitValue - pos.x;
    moveSign = -1;
  } else if (pos.x < -limitValue) {
    pos.x = -2.0f * limitValue - pos.x;
    moveSign = 1;
  }
  BlockTrans->SetPosition(pos);
}

// Scores a touch by the sideways distance between player and tile. Within kPerfectRange it gives 3
// points and lengthens the streak; otherwise it gives 1 point and the streak falls to 0. The
// message carries the streak, the hook the points.
void BlockBase::HitBlock(const glm::vec3& playerPos) {
  startMove = false;
  if (!BlockTrans) return;
  glm::vec3 here = BlockTrans->Position();
  if (BlockType == BlockType::ColorBlock) {
    EffectManager::Instance()->PlayEffect(EffectPoolType::BlockColorEffect, here, kEffectSeconds);
  }
  int points = 1;
  if (std::fabs(playerPos.x - here.x) <= kPerfectRange) {
    VibrateTool::Instance()->StartVibrate(kPerfectVibrateMs);
    if (!IsLongKind(BlockType)) {
      // An earlier fade is stopped first, or two tweens would write the alpha in the same frames.
      // Long kinds skip the fade and stay visible.
      colorTweener.Kill();
      colorTweener = engine::TweenManager::Main().FromTo<float>(1.0f, 0.0f, kFadeSeconds,
                                                                [this](const float& alpha) { ApplyAlpha(alpha); });
    }
    if (BlockTime != 0.0f) {
      EffectManager::Instance()->PlayEffect(EffectPoolType::BlockPrefectEffect, here, kEffectSeconds);
    }
    ++HitCount;
    points = 3;
  } else {
    VibrateTool::Instance()->StartVibrate(kGoodVibrateMs);
    HitCount = 0;
  }
  MessageManager::BroadMessage(MessageNames::OnHandleHit, HitCount);
  if (TrackHooks::OnHandleHit) TrackHooks::OnHandleHit(points);

  // Dips the tile to y -0.2 and back to 0 in 0.25 s altogether. Killing the previous dip keeps two
  // sequences from pulling at the same y.
  blockSequence.Kill();
  blockSequence = engine::TweenManager::Main().NewSequence(BlockTrans);
  blockSequence.Append(engine::TweenPositionY(*BlockTrans, kDipDepth, kDipDownSeconds).SetEase(engine::Ease::OutQuad))
      .Append(engine::TweenPositionY(*BlockTrans, 0.0f, kDipUpSeconds).SetEase(engine::Ease::OutQuart));
}

void BlockBase::UpdatePlayerPos(const glm::vec3& pos) {
  if (!BlockTrans) return;
  if (BlockType == BlockType::LongBlock) {
    // The first call of a hold shows the progress bar and remembers the player's z. Later calls
    // place its end at the distance covered since: from 40 to 43 puts it at 3.
    if (progressObj && !progressObj->ActiveSelf()) {
      progressObj->SetActive(true);
      progressStartValue = pos.z;
    }
    if (progressEndTrans) progressEndTrans->SetLocalPosition(glm::vec3(0.0f, 0.0f, pos.z - progressStartValue));
  } else if (BlockType == BlockType::SlipLongBlock) {
    // A slide tile is carried along with the player in x and z, flat on the track.
    BlockTrans->SetPosition(glm::vec3(pos.x, 0.0f, pos.z));
  }
}

// Shifts the tile by zValue along the track and sets it waiting MaxZValue beyond its new place.
// Clearing TargetState lets MoveBlock glide it in again.
void BlockBase::UpdateBlockBase(float zValue) {
  TargetState = false;
  ZValue += zValue;
  OriginPos.z += zValue;
  targetValue = OriginPos.z;
  if (!BlockTrans) return;
  // The fade must stop before the alpha returns to 1, or its next step would make the tile
  // transparent again.
  colorTweener.Kill();
  BlockTrans->SetPosition(OriginPos + glm::vec3(0.0f, 0.0f, Common::MaxZValue));
  ApplyAlpha(1.0f);
  if (BlockType == BlockType::SlipLongBlock) PointState = false;
  if (BlockType == BlockType::LongBlock) {
    if (progressObj) progressObj->SetActive(false);
    if (progressEndTrans) progressEndTrans->SetLocalPosition(glm::vec3(0.0f));
  }
}

void BlockBase::ResetMiddlePos() {
  if (!BlockTrans) return;
  // Tweens and side movement both stop first; either could carry the tile away from the middle
  // after it is placed.
  engine::KillTweens(*BlockTrans);
  startMove = false;
  BlockTrans->SetPosition(glm::vec3(0.0f, OriginPos.y, OriginPos.z));
}

void BlockBase::ResetBlock() {
  if (BlockTrans) BlockTrans->SetPosition(Common::HidePos);
}

// Hides the object and drops every reference to it. The glide and the fade hold callbacks that
// capture this tile, so they are killed before it can go away.
void BlockBase::Dispose() {
  moveDoneCallBack = nullptr;
  // Static and shared: the next tile built without a material in place takes it from its own
  // renderer.
  blockMat.reset();
  longBlockMat.reset();
  blockSequence.Kill();
  if (BlockTrans) {
    BlockTrans->SetPosition(Common::HidePos);
    engine::KillTweens(*BlockTrans);
  }
  colorTweener.Kill();
  blockObj = nullptr;
  BlockTrans = nullptr;
  collider = nullptr;
  blockRender = nullptr;
  fadeRenders.clear();
  progressObj = nullptr;
  progressEndTrans = nullptr;
}

// Recolours the shared materials from the block1 text of a colour row; an unknown index changes
// nothing.
void BlockBase::ChangeBlockColor(int index) {
  const ColorList* row = ColorListManager::Instance()->GetColorListByID(index);
  if (!row) return;
  const std::string& text = row->block1;
  std::size_t split = text.find('&');
  auto apply = [](const engine::MaterialPtr& material, const char* name, const glm::vec4& color) {
    if (material) material->SetColor(name, color);
  };
  if (split != std::string::npos) {
    glm::vec4 c1 = ParseHtmlColorOrWhite(std::string_view(text).substr(0, split));
    std::string_view rest = std::string_view(text).substr(split + 1);
    // Anything after a second '&' is ignored: "A&B&C" sets _Color from A and _Color2 from B.
    glm::vec4 c2 = ParseHtmlColorOrWhite(rest.substr(0, rest.find('&')));
    for (const auto* material : {&blockMat, &longBlockMat}) {
      apply(*material, "_Color", c1);
      apply(*material, "_Color2", c2);
    }
  } else {
    glm::vec4 c = ParseHtmlColorOrWhite(text);
    // With a single colour, _Color2 keeps the value it had.
    for (const auto* material : {&blockMat, &longBlockMat}) apply(*material, "_Color", c);
  }
}

}  // namespace pawbeat
