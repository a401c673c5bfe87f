#pragma once
// Owner of the persisted analytics record. Screens and the advert service fill its run part and advert parts as
// things happen; each part is marked pending by its updates and sent (then cleared) by its post, so a run or an
// advert cut short by the app ending is reported at the next start. Every operation saves before it returns,
// except the finish time that the run reports every frame: it is saved when it has moved a second on (or with any
// other save), so the frame does not serialise the record every time. Saves go through the writer
// (DurableWriter.h), which during a run puts one file a second on the disk. Main thread only.

#include <string>

#include "game/core/Singleton.h"
#include "game/services/TrackData.h"

namespace pawbeat {

class TrackDataCtrl : public Singleton<TrackDataCtrl> {
 public:
  std::string filePath;

  // Loads "/json/track.json" from the persistent folder, or starts a new record.
  void Init() override;
  void WriteData();

  void UpdateSongList(const std::string& songname);
  void UpdateSongName(const std::string& songName, const std::string& enterType);
  void UpdateTrackData(bool isWin, bool isQuit, float time, int star, int money, bool claim);
  void UpdateWin(bool state);
  void UpdateQuit(bool state);
  void UpdateFinishTime(float time);
  // The song position the pending run record holds (where the run ended once it has).
  float FinishTime() const { return _data.finishTimes; }
  void UpdateEndState(int star, int money, bool claim);
  // One revive offer: appended to the three revive lists under the next 1-based number.
  void UpdateTrackData(bool isad, bool isreward, float dieTime);

  void UpdateReward(const std::string& params, const std::string& reason, const std::string& error, bool showState,
                    bool given);
  void UpdateRewardError(const std::string& error);
  void UpdateRewardGiven(bool state);
  // Marks the current rewarded video as shown (its impression was reported).
  void UpdateRewardShowState(bool state);

  void UpdateInter(bool isRequest, const std::string& error, bool isclose);
  void UpdateInterError(const std::string& error);
  void UpdateInterClose(bool close);

  // Send the pending "level_end", "ad_reward", "ad_inter" events; nothing when that part is not pending.
  void PostTrack();
  void PostRewardTrack();
  void PostInterTrack();

  void ClearTrackData();
  void ClearRewardTrack();
  void ClearInterData();

  static constexpr float kFinishTimeSaveStep = 1.0f;

  // The runs started of a song (0 when it has none).
  int SongCount(const std::string& songname) const;
  const TrackData& Data() const { return _data; }

 private:
  TrackData _data;
  // The finish time as the file holds it.
  float savedFinishTime = 0.0f;
};

}  // namespace pawbeat
