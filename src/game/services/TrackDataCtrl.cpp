/*
 * Keeps one analytics record in memory and on disk, and turns its parts into events. The run, the
 * rewarded advert and the interstitial each have a pending flag: the updates fill fields and raise
 * it, and the matching post builds the properties, tracks them through TrackEventManager and calls
 * the clear method, which resets that part and saves. Init has to come first, since it sets the
 * path that each save writes to. The song start counts belong to no part and survive the clears.
 */
#include "game/services/TrackDataCtrl.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/core/JsonDataTool.h"
#include "game/services/TrackEventManager.h"

namespace pawbeat {

void TrackDataCtrl::Init() {
  filePath = JsonDataTool::josnDir() + "/track.json";
  _data = JsonDataTool::ReadJson<TrackData>(filePath);
  // The finish time just loaded is what the file holds, so UpdateFinishTime measures its distance
  // from there.
  savedFinishTime = _data.finishTimes;
}

void TrackDataCtrl::WriteData() {
  // Any save writes the current finish time too, so the baseline moves with each one, whichever
  // update caused it.
  savedFinishTime = _data.finishTimes;
  JsonDataTool::WriteJson(filePath, _data);
}

// Counts one more start of the song, or adds it with a count of 1. The search stops at the first
// match, the same entry SongCount reads.
void TrackDataCtrl::UpdateSongList(const std::string& songname) {
  bool found = false;
  for (SongData& song : _data.songList) {
    if (song.songname == songname) {
      song.count += 1;
      found = true;
      break;
    }
  }
  if (!found) _data.songList.emplace_back(songname, 1);
  WriteData();
}

// Does not mark the run pending: a song that was merely named sends no "level_end" until another
// run update follows.
void TrackDataCtrl::UpdateSongName(const std::string& songName, const std::string& enterType) {
  _data.songname = songName;
  _data.enterType = enterType;
  WriteData();
}

void TrackDataCtrl::UpdateTrackData(bool isWin, bool isQuit, float time, int star, int money, bool claim) {
  _data.isWin = isWin;
  _data.isQuit = isQuit;
  _data.finishTimes = time;
  _data.starCount = star;
  _data.moneyCount = money;
  _data.claimReward = claim;
  _data.postTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateWin(bool state) {
  _data.isWin = state;
  _data.postTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateQuit(bool state) {
  _data.isQuit = state;
  _data.postTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateFinishTime(float time) {
  // Decided before postTrack is raised below, so the first report of a run is always saved and the
  // file learns that the run is pending. After that the distance counts: with 12.0 saved, 12.4
  // stays in memory and 13.0 is written. The absolute value also catches a jump back, such as 90
  // to 3.
  const bool due = !_data.postTrack || std::fabs(time - savedFinishTime) >= kFinishTimeSaveStep;
  _data.finishTimes = time;
  _data.postTrack = true;
  if (due) WriteData();
}

void TrackDataCtrl::UpdateEndState(int star, int money, bool claim) {
  _data.starCount = star;
  _data.moneyCount = money;
  _data.claimReward = claim;
  _data.postTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateTrackData(bool isad, bool isreward, float dieTime) {
  // One list's length can number all three because they are appended to together here and emptied
  // together in ClearTrackData. With two offers stored, the next one gets 3 in each list.
  const int32_t n = static_cast<int32_t>(_data.reviveADList.size()) + 1;
  _data.reviveADList.emplace_back(n, isad);
  _data.reviveRewardList.emplace_back(n, isreward);
  _data.reviveTimeList.emplace_back(n, dieTime);
  _data.postTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateReward(const std::string& params, const std::string& reason, const std::string& error,
                                 bool showState, bool given) {
  _data.rewardParmas = params;
  _data.rewardReason = reason;
  _data.rewardError = error;
  _data.rewardShowState = showState;
  _data.rewardGiven = given;
  _data.postRewardTrack = true;
  WriteData();
}

// Changes the error alone; the parameters, reason and flags gathered so far stay and go out with
// it.
void TrackDataCtrl::UpdateRewardError(const std::string& error) {
  _data.rewardError = error;
  _data.postRewardTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateRewardGiven(bool state) {
  _data.rewardGiven = state;
  _data.postRewardTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateRewardShowState(bool state) {
  // The impression handler reports the video as shown; keeping the flag it passes lets "is_show_success" say so.
  _data.rewardShowState = state;
  _data.postRewardTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateInter(bool isRequest, const std::string& error, bool isclose) {
  _data.interRequest = isRequest;
  _data.interError = error;
  _data.interClose = isclose;
  _data.postInterTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateInterError(const std::string& error) {
  _data.interError = error;
  _data.postInterTrack = true;
  WriteData();
}

void TrackDataCtrl::UpdateInterClose(bool close) {
  _data.interClose = close;
  _data.postInterTrack = true;
  WriteData();
}

int TrackDataCtrl::SongCount(const std::string& songname) const {
  for (const SongData& song : _data.songList)
    if (song.songname == songname) return song.count;
  return 0;
}

// Does nothing unless a run is pending, so it can be called at any time. The cleared flag reaches
// the file only with the save in ClearTrackData, after the event is tracked; if the app ends
// before that save, the file still holds the run as pending. The ordered JSON type keeps the
// properties in insertion order, where the library's default type would sort them by name.
void TrackDataCtrl::PostTrack() {
  if (!_data.postTrack) return;
  using Json = nlohmann::ordered_json;
  // 1. One entry per revive offer, in order.
  Json reviveAds = Json::array();
  Json reviveRewards = Json::array();
  Json reviveTimes = Json::array();
  // Each inner pair begins with a string, so the library builds an object from the braces: the
  // first offer with is_ad true becomes {"id":1,"is_ad":true}.
  for (const ReviveAD& r : _data.reviveADList) reviveAds.push_back({{"id", r.ad}, {"is_ad", r.is_ad}});
  for (const ReviveReward& r : _data.reviveRewardList)
    reviveRewards.push_back({{"id", r.ad}, {"is_ad_reward", r.is_ad_reward}});
  for (const ReviveTime& r : _data.reviveTimeList)
    reviveTimes.push_back({{"id", r.ad}, {"ad_times", jsonrecord::ShortestDouble(r.ad_times)}});
  // 2. No longer pending, whatever happens to the send.
  _data.postTrack = false;
  // 3. The event, properties in this order.
  Json properties = Json::object();
  properties["songname"] = _data.songname;
  properties["enter_type"] = _data.enterType;
  properties["is_win"] = _data.isWin;
  properties["is_quit"] = _data.isQuit;
  properties["finish_times"] = jsonrecord::ShortestDouble(_data.finishTimes);
  properties["is_revive_ads"] = reviveAds;
  properties["is_revive_ads_reward"] = reviveRewards;
  properties["revive_ads_times"] = reviveTimes;
  properties["get_star"] = _data.starCount;
  properties["get_money"] = _data.moneyCount;
  properties["is_raise_reward"] = _data.claimReward;
  // Looked up while the name is still there, as ClearTrackData empties it.
  properties["song_rs"] = SongCount(_data.songname);
  TrackEventManager::Instance()->Track("level_end", properties);
  // 4. Reset the run part (saves).
  ClearTrackData();
}

void TrackDataCtrl::PostRewardTrack() {
  if (!_data.postRewardTrack) return;
  _data.postRewardTrack = false;
  // The type is the text between the first "=" and the next one, or the end: "a=b" and "a=b=c"
  // both give "b". Without any "=" the type stays empty and the event is sent all the same.
  const size_t eq = _data.rewardParmas.find('=');
  std::string type;
  if (eq != std::string::npos) {
    type = _data.rewardParmas.substr(eq + 1);
    type = type.substr(0, type.find('='));
  }
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  properties["type"] = type;
  properties["reason"] = _data.rewardReason;
  properties["error_message"] = _data.rewardError;
  properties["is_show_success"] = _data.rewardShowState;
  properties["is_reward_given"] = _data.rewardGiven;
  TrackEventManager::Instance()->Track("ad_reward", properties);
  ClearRewardTrack();
}

// Sends whatever the interstitial updates left behind. A show that fails with no impression since
// the last clear reports is_request false, because UpdateInterError sets only the error and the
// pending flag.
void TrackDataCtrl::PostInterTrack() {
  if (!_data.postInterTrack) return;
  _data.postInterTrack = false;
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  properties["is_request"] = _data.interRequest;
  properties["error_message"] = _data.interError;
  properties["is_closed"] = _data.interClose;
  TrackEventManager::Instance()->Track("ad_inter", properties);
  ClearInterData();
}

// Leaves songList alone, since its counts run across runs. Called directly rather than through
// PostTrack, it discards a pending run without sending it.
void TrackDataCtrl::ClearTrackData() {
  _data.songname.clear();
  _data.enterType = "normal";
  _data.isWin = false;
  _data.isQuit = false;
  _data.finishTimes = 0;
  _data.starCount = 0;
  _data.moneyCount = 0;
  _data.claimReward = false;
  _data.reviveADList.clear();
  _data.reviveRewardList.clear();
  _data.reviveTimeList.clear();
  _data.postTrack = false;
  WriteData();
}

void TrackDataCtrl::ClearRewardTrack() {
  _data.postRewardTrack = false;
  _data.rewardParmas.clear();
  _data.rewardReason.clear();
  _data.rewardError.clear();
  _data.rewardShowState = false;
  _data.rewardGiven = false;
  WriteData();
}

void TrackDataCtrl::ClearInterData() {
  _data.postInterTrack = false;
  _data.interRequest = false;
  _data.interClose = false;
  _data.interError.clear();
  WriteData();
}

}  // namespace pawbeat
