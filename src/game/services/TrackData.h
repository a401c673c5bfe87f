#pragma once
// The persisted analytics record: the current run and the current adverts, pending until their events are sent,
// and the per-song start counts. Kept in "/json/track.json"; the file's keys are the field names in this order.

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/IData.h"
#include "game/core/JsonDataToolFields.h"

namespace pawbeat {

struct ReviveAD {
  PAWBEAT_JSON_RECORD(ReviveAD, (int32_t, ad), (bool, is_ad))
  ReviveAD() = default;
  ReviveAD(int32_t ad_, bool isAd) : ad(ad_), is_ad(isAd) {}
};

struct ReviveReward {
  PAWBEAT_JSON_RECORD(ReviveReward, (int32_t, ad), (bool, is_ad_reward))
  ReviveReward() = default;
  ReviveReward(int32_t ad_, bool isAdReward) : ad(ad_), is_ad_reward(isAdReward) {}
};

struct ReviveTime {
  PAWBEAT_JSON_RECORD(ReviveTime, (int32_t, ad), (float, ad_times))
  ReviveTime() = default;
  ReviveTime(int32_t ad_, float adTimes) : ad(ad_), ad_times(adTimes) {}
};

struct SongData {
  PAWBEAT_JSON_RECORD(SongData, (std::string, songname), (int32_t, count))
  SongData() = default;
  SongData(std::string name, int32_t count_) : songname(std::move(name)), count(count_) {}
};

class TrackData : public IData {
 public:
  PAWBEAT_JSON_RECORD(TrackData, (std::string, songname), (std::string, enterType), (bool, isWin), (bool, isQuit),
                      (float, finishTimes), (int32_t, starCount), (int32_t, moneyCount), (bool, claimReward),
                      (bool, postTrack), (std::vector<ReviveAD>, reviveADList),
                      (std::vector<ReviveReward>, reviveRewardList), (std::vector<ReviveTime>, reviveTimeList),
                      (bool, postRewardTrack), (bool, postInterTrack), (std::string, rewardParmas),
                      (std::string, rewardReason), (std::string, rewardError), (bool, rewardShowState),
                      (bool, rewardGiven), (bool, interRequest), (std::string, interError), (bool, interClose),
                      (std::vector<SongData>, songList))

  TrackData() { enterType = "ad"; }
};

}  // namespace pawbeat
