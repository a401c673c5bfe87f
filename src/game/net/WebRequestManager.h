#pragma once
// Every network and local-file request of the game. A song's audio comes from the package, from the cache
// "<persistent>/mp3/ID.mp3", or from the song server under an address signed with the server's clock and the song
// key (then it is cached before it plays). Small remote files come from the file server the same way.
//
// Requests are polled once a frame by Updaten, walked from the newest; each ends in exactly one callback, on the
// main thread, and leaves the list on the tick that ends it. "OnHandleCancle" drops every request silently;
// DisposeDownRequest drops them telling each requester with an empty error text (a cancel, no tip).
//
// Settings (packaged defaults under "download", secrets only in the user's settings file):
//   download.songBase, download.fileBase     "https://host/" of the two content networks
//   download.songKey, download.fileKey       signing keys
//   download.serverTimeAddress               the server-time answer; default: songBase + kServerTimePath
//   download.timeoutSeconds                  stall limit: a request receiving nothing this long fails (30)
// Without a base or a key, downloads fail with a text a player can read; packaged and cached songs still play.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"
#include "engine/net/HttpRequest.h"
#include "game/core/Singleton.h"
#include "game/presentation/SongAudioSource.h"

namespace pawbeat {

enum class DownDataType { Text, Bytes, AudioClip };

// What a request delivers: the member of its kind is set (bytes saved to a file leave `bytes` empty).
struct DownObject {
  std::string text;
  std::vector<uint8_t> bytes;
  engine::AudioClipPtr clip;
};

// A listed request: the download queue ticks it until it is done.
class WebHttpRequest {
 public:
  virtual ~WebHttpRequest() = default;

  virtual bool IsDone() const = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
};

// One GET or local read, and the callbacks of its requester.
class DownLoadRequest : public WebHttpRequest {
 public:
  using ProgressBack = engine::Delegate<void(float)>;
  using SuccessBack = engine::Delegate<void(DownObject)>;
  using FailBack = engine::Delegate<void(std::string)>;

  DownLoadRequest(std::unique_ptr<engine::HttpRequest> request, DownDataType kind, ProgressBack progress,
                  SuccessBack success, FailBack fail);

  bool IsDone() const override;
  // Once per tick while listed: the failure with its text, else the progress and, once complete, the result.
  void Update() override;
  void Dispose() override;
  // Tells the requester it was cancelled (an empty text), once.
  void FailCallBack();

  std::unique_ptr<engine::HttpRequest> www;
  ProgressBack loadProgress;
  SuccessBack successBack;
  FailBack failBack;
  DownDataType dataType;
  DownObject downObject;

 private:
  void Fail(const std::string& error);
  bool disposed_ = false;
};

class WebRequestManager : public Singleton<WebRequestManager>, public SongAudioSource {
 public:
  using TimeBack = engine::Delegate<void(std::string)>;
  using TextBack = engine::Delegate<void(std::string)>;

  ~WebRequestManager() override;

  // Registers the cancel listener and the per-frame tick, and becomes the game's song source.
  void Init() override;
  void Dispose() override;

  void DownLoadSongByID(int songID, ProgressBack progress, SuccessBack loadSuccess, FailBack loadFail,
                        bool showTip) override;
  // A packaged or cached song as a clip. A cached file that does not decode is deleted and reported as failed.
  void DownLoadLocalSong(int songID, SuccessBack success, FailBack fail);
  // The server's clock: `callBack` gets its "data.t" (milliseconds since 1970 as decimal text). A failure reaches
  // `fail` 1 s later (a cancel at once).
  void HttpServerTime(TimeBack callBack, TextBack fail);
  // The file at `url` (starting with "/") from the file server, signed with the file key.
  void DownLoadRemoteFile(const std::string& url, DownDataType contentType, DownLoadRequest::SuccessBack success,
                          TextBack fail);

  static std::string Md5Sum(const std::string& strToEncrypt);
  // "yyyyMMddHHmm" in UTC+8 of the server time text `t`; nullopt when `t` is not a whole number of milliseconds.
  static std::optional<std::string> TimeStamp(const std::string& t);
  // base + stamp + "/" + MD5(key + stamp + path) + path.
  static std::string SignedAddress(const std::string& base, const std::string& key, const std::string& stamp,
                                   const std::string& path);
  // "data.t" of a server-time answer, or nullopt (with one log line saying what is wrong).
  static std::optional<std::string> ParseServerTime(const std::string& body);

  void OnHandleCancle();
  void DisposeDownRequest();
  void Updaten();

  std::vector<std::shared_ptr<DownLoadRequest>> downList;
  bool CancleState = false;

  static constexpr const char* kServerTimePath = "rest/api3.do?api=mtop.common.getTimestamp";
  static constexpr const char* kSongPathFormat = "/vorlip/mp3/{0}.mp3";
  // Texts handed to failure callbacks.
  static constexpr const char* kNoServerText = "Downloads are not available: no content server is set up.";
  static constexpr const char* kServerTimeText = "The server time could not be read. Please try again.";
  static constexpr const char* kEmptyAddressText = "The download address is empty.";

 private:
  // Starts a request and lists it; `saveTo` non-empty streams the body into that file (renamed into place only
  // once complete). An empty address creates nothing and fails.
  void Request(const std::string& url, DownDataType kind, DownLoadRequest::ProgressBack progress,
               DownLoadRequest::SuccessBack success, DownLoadRequest::FailBack fail, const std::string& saveTo = "",
               std::size_t maxBytes = 0);  // 0: the request layer's limit
  // The signed address of `path` under the server's clock, then the request; failures go to `fail`.
  void RequestSigned(const std::string& base, const std::string& key, const std::string& path, DownDataType kind,
                     DownLoadRequest::ProgressBack progress, DownLoadRequest::SuccessBack success, TextBack fail,
                     const std::string& saveTo);
  static void Tick();
  static void OnCancelMessage();
};

}  // namespace pawbeat
