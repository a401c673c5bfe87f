#include "game/net/WebRequestManager.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/base/BoundedJson.h"
#include "engine/base/Log.h"
#include "engine/net/Md5.h"
#include "engine/storage/Settings.h"
#include "engine/time/MinuteStamp.h"
#include "engine/tween/TweenManager.h"
#include "game/config/SongCommonData.h"
#include "game/core/FrameUpdateManager.h"
#include "game/core/MessageManager.h"
#include "game/core/MessageNames.h"
#include "game/mysongs/OwnSongIds.h"
#include "game/net/SongPackManager.h"
#include "game/presentation/AudioManagerLinks.h"
#include "game/presentation/LocalSongAudioSource.h"

namespace pawbeat {
namespace {

constexpr float kServerTimeFailDelay = 1.0f;

bool IsFile(const std::string& path) {
  // With an error code the check does not throw; a path that cannot be examined counts as no file.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Local reads need an absolute path; the packaged folder may have been given relative to the working folder.
std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

// A real answer is about 100 bytes; anything near this is not the time server talking.
constexpr std::size_t kMaxServerTimeBytes = 64 * 1024;

double StallSeconds() {
  double seconds = engine::Settings::Number(engine::setting::kDownloadTimeoutSeconds);
  return seconds > 0.0 ? seconds : 30.0;
}

std::string SongPath(int songID) {
  std::string path = WebRequestManager::kSongPathFormat;
  // The format must contain "{0}": if find fails, replace throws.
  path.replace(path.find("{0}"), 3, std::to_string(songID));
  return path;
}

}  // namespace

// --- DownLoadRequest ---

DownLoadRequest::DownLoadRequest(std::unique_ptr<engine::HttpRequest> request, DownDataType kind, ProgressBack progress,
                                 SuccessBack success, FailBack fail)
    : www(std::move(request)),
      loadProgress(std::move(progress)),
      successBack(std::move(success)),
      failBack(std::move(fail)),
      dataType(kind) {}

// A disposed request counts as done, so Updaten drops it even when its own callback disposed it.
bool DownLoadRequest::IsDone() const { return disposed_ || !www || www->IsDone(); }

void DownLoadRequest::Fail(const std::string& error) {
  // Taken out first: the callback may dispose this request, or cancel every request.
  FailBack fail = std::move(failBack);
  // Cleared before the call, so nothing else is reported once the failure is told.
  successBack = {};
  loadProgress = {};
  if (fail) fail(error);
}

// Checks in a fixed order: error, progress, then result. A request still running leaves after the
// progress report and is looked at again on the next tick.
void DownLoadRequest::Update() {
  if (disposed_ || !www) return;
  // An error is a failure whatever the status says: a transfer cut after a 200 header is not the whole body.
  if (www->HasError()) {
    Fail(www->Error());
    return;
  }
  if (loadProgress) {
    // Called through a copy because the callback may dispose this request, which clears
    // loadProgress while it would still be running.
    ProgressBack progress = loadProgress;
    progress(www->Progress());
    // The progress callback may have cancelled the request; www is then gone and must not be
    // touched.
    if (disposed_ || !www) return;
  }
  if (www->Result() != engine::RequestResult::Succeeded) return;
  switch (dataType) {
    case DownDataType::Text:
      downObject.text = www->TakeBody();
      break;
    case DownDataType::Bytes: {
      const std::string& body = www->Body();
      downObject.bytes.assign(body.begin(), body.end());
      break;
    }
    case DownDataType::AudioClip: {
      const std::string& body = www->Body();
      downObject.clip = engine::AudioClip::FromMp3Bytes(std::vector<uint8_t>(body.begin(), body.end()), www->Url());
      break;
    }
  }
  // Taken out like the failure callback, and failBack is emptied so that a cancel coming from
  // inside the success callback cannot also report a failure. The result is moved into the
  // argument, so disposing this request during the call does not clear what was delivered.
  SuccessBack success = std::move(successBack);
  failBack = {};
  loadProgress = {};
  if (success) success(std::move(downObject));
}

// Tells nobody and may run twice, as when a callback disposes the request and Updaten does so
// again. Emptying the callbacks also releases whatever they captured.
void DownLoadRequest::Dispose() {
  disposed_ = true;
  www.reset();  // stops a transfer still running; a partial file is removed
  loadProgress = {};
  successBack = {};
  failBack = {};
  downObject = {};
}

void DownLoadRequest::FailCallBack() { Fail(""); }

// --- WebRequestManager ---

// The tick and the cancel listener reach the instance through these, so a released manager leaves nothing
// dangling in the lists, and nothing needs taking out of them at exit, when they may be gone already.
void WebRequestManager::Tick() {
  if (HasInstance()) Instance()->Updaten();
}

void WebRequestManager::OnCancelMessage() {
  if (HasInstance()) Instance()->OnHandleCancle();
}

WebRequestManager::~WebRequestManager() {
  // Stops being the song source before the requests are dropped.
  SongAudioSource::Uninstall(this);
  Dispose();
}

void WebRequestManager::Init() {
  const auto tick = FrameUpdateManager::Callback::Bind<&WebRequestManager::Tick>();
  const auto cancel = MessageManager::CallBack<>::Bind<&WebRequestManager::OnCancelMessage>();
  // Once per process, even when an earlier instance was released without the game-wide reset.
  FrameUpdateManager::RemoveUpdate(tick);
  if (MessageManager::IsExist(MessageNames::OnHandleCancle)) {
    MessageManager::RemoveListener(MessageNames::OnHandleCancle, cancel);
  }
  MessageManager::AddListener(MessageNames::OnHandleCancle, cancel);
  FrameUpdateManager::RegisterUpdate(tick);
  SongAudioSource::Install(this);
  // A download killed with the process leaves its temporary file beside the cache; nothing else removes it.
  engine::RemoveAbandonedPartFiles(std::filesystem::path(LocalSongAudioSource::CachedSongPath(0)).parent_path());
  if (engine::Settings::Text(engine::setting::kDownloadSongBase).empty()) {
    engine::Log::Info("downloads: no song server set up; packaged and cached songs only");
  }
}

// Drops the requests without telling their requesters; DisposeDownRequest is the variant that
// tells them.
void WebRequestManager::Dispose() {
  for (auto& request : downList) request->Dispose();
  downList.clear();
}

std::string WebRequestManager::Md5Sum(const std::string& strToEncrypt) { return engine::Md5Hex(strToEncrypt); }

std::optional<std::string> WebRequestManager::TimeStamp(const std::string& t) {
  // The server sends milliseconds since 1970; more than 14 digits (past the year 5138) is not a time it sends.
  if (t.empty() || t.size() > 14 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int64_t milliseconds = std::stoll(t);
  return engine::Utc8MinuteStamp(engine::UtcMilliseconds{std::chrono::milliseconds{milliseconds}});
}

std::string WebRequestManager::SignedAddress(const std::string& base, const std::string& key, const std::string& stamp,
                                             const std::string& path) {
  return base + stamp + "/" + Md5Sum(key + stamp + path) + path;
}

std::optional<std::string> WebRequestManager::ParseServerTime(const std::string& body) {
  if (body.size() > kMaxServerTimeBytes) {
    engine::Log::Error("downloads: the server time answer is larger than 64 KB");
    return std::nullopt;
  }
  nlohmann::json answer;
  engine::JsonReadError error;
  if (!engine::ReadBoundedJson(body, answer, error) || !answer.is_object()) {
    engine::Log::Error("downloads: the server time answer is not a JSON object");
    return std::nullopt;
  }
  const auto data = answer.find("data");
  const nlohmann::json* t = nullptr;
  if (data != answer.end() && data->is_object()) {
    if (auto found = data->find("t"); found != data->end()) t = &*found;
  }
  if (!t) {
    engine::Log::Error("downloads: the server time answer has no data.t");
    return std::nullopt;
  }
  std::string text = t->is_string() ? t->get<std::string>() : t->is_number_unsigned() ? t->dump() : "";
  if (!TimeStamp(text)) {
    engine::Log::Error("downloads: the server time data.t is not a number of milliseconds: " + t->dump());
    return std::nullopt;
  }
  return text;
}

void WebRequestManager::Request(const std::string& url, DownDataType kind, DownLoadRequest::ProgressBack progress,
                                DownLoadRequest::SuccessBack success, DownLoadRequest::FailBack fail,
                                const std::string& saveTo, std::size_t maxBytes) {
  if (url.empty()) {
    engine::Log::Error("the url is null");
    // The requester would otherwise wait for ever.
    if (fail) fail(kEmptyAddressText);
    return;
  }
  engine::RequestOptions options;
  options.stallSeconds = StallSeconds();
  options.saveToFile = saveTo;
  if (maxBytes > 0) options.maxBytes = maxBytes;
  downList.push_back(std::make_shared<DownLoadRequest>(engine::HttpRequest::Get(url, options), kind,
                                                       std::move(progress), std::move(success), std::move(fail)));
}

void WebRequestManager::HttpServerTime(TimeBack callBack, TextBack fail) {
  std::string address = engine::Settings::Text(engine::setting::kDownloadServerTimeAddress);
  if (address.empty()) {
    const std::string base = engine::Settings::Text(engine::setting::kDownloadSongBase);
    if (!base.empty()) address = base + kServerTimePath;
  }
  if (address.empty()) {
    engine::Log::Error("downloads: no server time address set up");
    if (fail) fail(kNoServerText);
    return;
  }
  auto onFail = [fail](const std::string& error) {
    if (!fail) return;
    if (error.empty()) {
      fail(error);  // a cancel is told at once
      return;
    }
    // Real time: a paused game must still hear that the server could not be reached.
    engine::TweenManager::Main()
        .DelayedCall(kServerTimeFailDelay, [fail, error] { fail(error); })
        .SetIgnoreGlobalTimeScale();
  };
  Request(address, DownDataType::Text, {},
          DownLoadRequest::SuccessBack::FromCallable([callBack, onFail](DownObject result) {
            std::optional<std::string> t = ParseServerTime(result.text);
            if (!t) {
              onFail(kServerTimeText);
              return;
            }
            if (callBack) callBack(*t);
          }),
          DownLoadRequest::FailBack::FromCallable([onFail](std::string error) { onFail(error); }), "",
          kMaxServerTimeBytes);
}

void WebRequestManager::RequestSigned(const std::string& base, const std::string& key, const std::string& path,
                                      DownDataType kind, DownLoadRequest::ProgressBack progress,
                                      DownLoadRequest::SuccessBack success, TextBack fail, const std::string& saveTo) {
  if (base.empty() || key.empty()) {
    engine::Log::Error("downloads: no content server or signing key set up for " + path);
    if (fail) fail(kNoServerText);
    return;
  }
  HttpServerTime(TimeBack::FromCallable([this, base, key, path, kind, progress, success, fail, saveTo](std::string t) {
                   const std::string stamp = TimeStamp(t).value_or("");
                   Request(SignedAddress(base, key, stamp, path), kind, progress, success,
                           DownLoadRequest::FailBack::FromCallable([fail](std::string error) {
                             if (fail) fail(error);
                           }),
                           saveTo);
                 }),
                 fail);
}

void WebRequestManager::DownLoadSongByID(int songID, ProgressBack progress, SuccessBack loadSuccess, FailBack loadFail,
                                         bool showTip) {
  if (showTip) AudioManagerLinks::CallOpenPanel(PanelType::LoadingPanel);
  // The player's own songs are never downloaded.
  if (IsOwnSong(songID)) {
    LocalSongAudioSource().DownLoadSongByID(songID, progress, loadSuccess, loadFail, false);
    return;
  }
  const std::string cached = LocalSongAudioSource::CachedSongPath(songID);
  if (IsFile(cached) || SongCommonData::InStreaming(songID)) {
    DownLoadLocalSong(songID, loadSuccess, loadFail);
    return;
  }
  const std::string base = engine::Settings::Text(engine::setting::kDownloadSongBase);
  const std::string key = engine::Settings::Text(engine::setting::kDownloadSongKey);
  if (base.empty() || key.empty()) {
    engine::Log::Error("song " + std::to_string(songID) + " needs a download, and no song server is set up");
    if (loadFail) loadFail(LocalSongAudioSource::kNotLocalText);
    return;
  }
  // Streamed into the cache: the file appears under its name only once the whole song has arrived.
  RequestSigned(base, key, SongPath(songID), DownDataType::Bytes, progress,
                DownLoadRequest::SuccessBack::FromCallable([this, songID, cached, loadSuccess, loadFail](DownObject) {
                  // A pack song must be the file its pack names: anything else is removed, not played.
                  if (SongPackManager::HasInstance()) {
                    const std::string why = SongPackManager::Instance()->VerifyDownload(songID, cached);
                    if (!why.empty()) {
                      engine::Log::Error("song " + std::to_string(songID) + ": " + why + "; removed");
                      std::error_code ec;
                      std::filesystem::remove(cached, ec);
                      if (loadFail) loadFail(SongPackManager::kDamagedText);
                      return;
                    }
                  }
                  DownLoadLocalSong(songID, loadSuccess, loadFail);
                }),
                loadFail, cached);
}

// A packaged song wins over a cached copy of the same ID. The path is captured so that the
// callback can delete exactly the file that was read.
void WebRequestManager::DownLoadLocalSong(int songID, SuccessBack success, FailBack fail) {
  const bool packaged = SongCommonData::InStreaming(songID);
  const std::string path = packaged ? AbsolutePath(LocalSongAudioSource::PackagedSongPath(songID))
                                    : LocalSongAudioSource::CachedSongPath(songID);
  Request(path, DownDataType::AudioClip, {},
          DownLoadRequest::SuccessBack::FromCallable([songID, success, fail, packaged, path](DownObject result) {
            // The read itself can succeed while decoding fails, so the clip is tested before it is
            // handed over.
            if (result.clip && result.clip->Ok()) {
              if (success) success(songID, std::move(result.clip));
              return;
            }
            // The clip already logged why. A damaged cache file would otherwise pass for the song for ever.
            if (!packaged) {
              std::error_code ec;
              std::filesystem::remove(path, ec);
            }
            if (fail) fail(packaged ? kSongUnreadableText : LocalSongAudioSource::kDamagedText);
          }),
          DownLoadRequest::FailBack::FromCallable([fail](std::string error) {
            if (fail) fail(error);
          }));
}

void WebRequestManager::DownLoadRemoteFile(const std::string& url, DownDataType contentType,
                                           DownLoadRequest::SuccessBack success, TextBack fail) {
  RequestSigned(engine::Settings::Text(engine::setting::kDownloadFileBase),
                engine::Settings::Text(engine::setting::kDownloadFileKey), url, contentType, {}, success, fail, "");
}

// Only sets the flag; the requests go at the next Updaten. It stays set until a tick finds the
// list empty, so a request added before then is dropped as well.
void WebRequestManager::OnHandleCancle() { CancleState = true; }

void WebRequestManager::DisposeDownRequest() {
  // Taken out first: a requester told of its cancel may start a new request, which stays.
  std::vector<std::shared_ptr<DownLoadRequest>> cancelled;
  cancelled.swap(downList);
  // Counts down from the newest; testing before the decrement lets the unsigned index stop after
  // 0.
  for (std::size_t i = cancelled.size(); i-- > 0;) {
    // Has to come before Dispose, which clears the callback it calls.
    cancelled[i]->FailCallBack();
    cancelled[i]->Dispose();
  }
}

void WebRequestManager::Updaten() {
  if (downList.empty()) {
    CancleState = false;
    return;
  }
  // From the newest. Callbacks may add requests (they wait for the next tick) or cancel them all.
  std::size_t i = downList.size();
  while (i > 0) {
    // A callback may have shortened the list: if the entry at index 4 cancels everything, the size
    // is 0 and the walk ends here instead of reading past the end.
    i = std::min(i, downList.size());
    if (i == 0) break;
    --i;
    // Holds the request alive while its own callback may empty the list.
    std::shared_ptr<DownLoadRequest> request = downList[i];
    // On a cancel, Update is skipped, so the request goes without any callback.
    bool done = CancleState;
    if (!done) {
      request->Update();
      done = request->IsDone();
    }
    if (!done) continue;
    request->Dispose();
    // Looked up again by pointer, because callbacks may have moved or removed it. With three
    // entries, one added while entry 2 ends slides into its place, and the walk goes on at entry 1
    // without visiting it.
    auto it = std::find(downList.begin(), downList.end(), request);
    if (it != downList.end()) downList.erase(it);
  }
}

}  // namespace pawbeat
