// Local files on the page live in memory (the packaged data and the IndexedDB-backed folders): a read is a copy,
// done at the first Poll instead of on a worker thread, which the page does not have. The packaged songs are the
// exception: they stay beside the page on the server (the data file would be most of the page's weight), so a
// packaged file that is not in memory is fetched from there, kept in memory for the next time, and published
// like a read.

#include <emscripten/fetch.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/net/FileTransfer.h"

namespace engine {
namespace {

// Where the page keeps its packaged folder; the same names are served beside the page.
constexpr std::string_view kPackaged = "/assets/";

struct PageFetch {
  emscripten_fetch_t* fetch = nullptr;
  bool done = false;
  bool ok = false;
  std::string bytes;
  std::string error;
};

std::map<const FileTransfer*, std::unique_ptr<PageFetch>>& Fetches() {
  static std::map<const FileTransfer*, std::unique_ptr<PageFetch>> fetches;
  return fetches;
}

void Fetched(emscripten_fetch_t* fetch) {
  auto* state = static_cast<PageFetch*>(fetch->userData);
  state->done = true;
  state->ok = fetch->status == 200;
  if (state->ok) {
    state->bytes.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  } else {
    state->error = "Cannot read file: the page's server answered " + std::to_string(fetch->status);
  }
  emscripten_fetch_close(fetch);
  state->fetch = nullptr;
}

// A packaged file the page left on its server: fetched by its name relative to the page.
bool StartPageFetch(const FileTransfer* transfer, const std::string& path) {
  if (path.rfind(kPackaged, 0) != 0 || path.find("..") != std::string::npos) return false;
  auto state = std::make_unique<PageFetch>();
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.userData = state.get();
  attributes.onsuccess = Fetched;
  attributes.onerror = Fetched;
  state->fetch = emscripten_fetch(&attributes, path.substr(1).c_str());
  if (!state->fetch) return false;
  Fetches()[transfer] = std::move(state);
  return true;
}

void Keep(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

}  // namespace

FileTransfer::FileTransfer(HttpRequest& request, std::string path, const RequestOptions& options)
    : Transfer(request), path_(std::move(path)), sink_(options.saveToFile, options.maxBytes) {}

FileTransfer::~FileTransfer() { Stop(); }

void FileTransfer::Read() {
  ok_ = ReadIntoSink({});
  done_ = true;
}

void FileTransfer::Poll() {
  if (Finished() || cancel_) return;
  auto fetching = Fetches().find(this);
  if (fetching != Fetches().end()) {
    PageFetch& state = *fetching->second;
    if (!state.done) return;
    ok_ = state.ok && sink_.Write(state.bytes.data(), state.bytes.size());
    error_ = state.ok ? sink_.Error() : state.error;
    if (state.ok) Keep(path_, state.bytes);
    done_ = true;
    Fetches().erase(fetching);
  } else if (!done_) {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0 && StartPageFetch(this, path_)) return;
    Read();
  }
  Publish();
}

void FileTransfer::Stop() {
  cancel_ = true;
  if (auto fetching = Fetches().find(this); fetching != Fetches().end()) {
    if (fetching->second->fetch) emscripten_fetch_close(fetching->second->fetch);  // aborts it
    Fetches().erase(fetching);
  }
  sink_.Discard();
}

}  // namespace engine
