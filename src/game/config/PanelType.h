#pragma once
// The screens and the three UI layers. Their values are stored in the screen configuration asset, so they never
// change; a screen's view class is found by its PanelType name.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/config/EnumNames.h"

namespace pawbeat {

enum class PanelType : std::int32_t {
  None = 0,
  GamePanel = 1,
  CelebratePanel = 2,
  SongPanel = 3,
  SettingPanel = 4,
  DiedPanel = 5,
  GradePanel = 6,
  LoadingPanel = 7,
  TipPanel = 8,
  NovicePanel = 9,
  RewardPanel = 10,
  SignPanel = 11,
  LackPanel = 12,
  LanguagePanel = 13,
  ADPanel = 14,
  PausePanel = 15,
  StorePanel = 16,
  DailyPanel = 17,
  DailyRewardPanel = 18,
  LackGoldPanel = 19,
  DailyAccountPanel = 20,
};

enum class PanelLayer : std::int32_t {
  FirstLayer = 0,
  SeondLayer = 1,
  ThirdLayer = 2,
};

inline constexpr EnumNameTable<PanelType, 21> kPanelTypeNames{{
    {PanelType::None, "None"},
    {PanelType::GamePanel, "GamePanel"},
    {PanelType::CelebratePanel, "CelebratePanel"},
    {PanelType::SongPanel, "SongPanel"},
    {PanelType::SettingPanel, "SettingPanel"},
    {PanelType::DiedPanel, "DiedPanel"},
    {PanelType::GradePanel, "GradePanel"},
    {PanelType::LoadingPanel, "LoadingPanel"},
    {PanelType::TipPanel, "TipPanel"},
    {PanelType::NovicePanel, "NovicePanel"},
    {PanelType::RewardPanel, "RewardPanel"},
    {PanelType::SignPanel, "SignPanel"},
    {PanelType::LackPanel, "LackPanel"},
    {PanelType::LanguagePanel, "LanguagePanel"},
    {PanelType::ADPanel, "ADPanel"},
    {PanelType::PausePanel, "PausePanel"},
    {PanelType::StorePanel, "StorePanel"},
    {PanelType::DailyPanel, "DailyPanel"},
    {PanelType::DailyRewardPanel, "DailyRewardPanel"},
    {PanelType::LackGoldPanel, "LackGoldPanel"},
    {PanelType::DailyAccountPanel, "DailyAccountPanel"},
}};

inline constexpr EnumNameTable<PanelLayer, 3> kPanelLayerNames{{
    {PanelLayer::FirstLayer, "FirstLayer"},
    {PanelLayer::SeondLayer, "SeondLayer"},
    {PanelLayer::ThirdLayer, "ThirdLayer"},
}};

constexpr std::string_view PanelTypeName(PanelType type) { return NameOf(kPanelTypeNames, type); }
constexpr std::string_view PanelLayerName(PanelLayer layer) { return NameOf(kPanelLayerNames, layer); }
// For log lines: the name, or the number of a value outside the table.
inline std::string PanelTypeText(PanelType type) {
  std::string_view name = PanelTypeName(type);
  return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

}  // namespace pawbeat
