/*
 * Opens an OpenAL playback or loopback device, makes one context current on it, and serves as the
 * meeting point of sources and their streams. Sources register through Attach; from then on
 * streams are pumped either by the decode thread or by Update, and Update refreshes each source's
 * clock afterwards. The stream list is shared between threads and guarded by streamsMutex_, while
 * the source list is used without a lock. Teardown runs in a fixed order: sources, decode thread,
 * context, device.
 */
#include "engine/audio/OpenAlBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

#include "engine/audio/OpenAlSource.h"
#include "engine/audio/OpenAlStream.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The process-wide claim on OpenAL. An opener takes it before touching a device; it is given back
// when the device fails to open, otherwise by the destructor.
std::atomic<bool> backendOpen{false};

// The highest-order sinc among the library's resamplers (the last listed is the best in OpenAL Soft).
int FindSincResampler() {
  if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return -1;
  const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  int found = -1;
  for (ALint i = 0; i < count; ++i) {
    std::string name = alGetStringiSOFT(AL_RESAMPLER_NAME_SOFT, i);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // No break here, so a later match replaces an earlier one: with "sinc" in the names at 3 and
    // 5, the result is 5.
    if (name.find("sinc") != std::string::npos) found = i;
  }
  return found;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDefault(Options options) { return OpenNamed("", options); }

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenNamed(const std::string& name, Options options) {
  // The exchange tests and claims in one step, so two simultaneous opens cannot both pass.
  if (backendOpen.exchange(true)) {
    Log::Error("audio: an OpenAL backend is already open");
    return nullptr;
  }
  ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!device) {
    // No backend object exists yet whose destructor would release the claim, so it is released by
    // hand.
    backendOpen = false;
    Log::Info(name.empty() ? std::string("audio: no OpenAL output device could be opened")
                           : "audio: the output device \"" + name + "\" could not be opened");
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  // When Init fails, the half-built backend is destroyed on return, which closes the device and
  // releases the claim.
  if (!backend->Init(device, false, 0, options)) return nullptr;
  return backend;
}

std::vector<std::string> OpenAlBackend::DeviceNames() {
  std::vector<std::string> names;
  const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
  if (!all && !alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")) return names;
  // A list of names, each ended by a zero, the whole ended by a second zero.
  const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
  // Each step skips a name and its zero. For "A", "BC" the offsets are 0, 2 and 5, where the
  // second zero ends the loop.
  for (const ALCchar* at = list; at != nullptr && *at != '\0'; at += std::char_traits<char>::length(at) + 1) {
    names.emplace_back(at);
  }
  return names;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, Options options) {
  if (backendOpen.exchange(true)) {
    Log::Error("audio: an OpenAL backend is already open");
    return nullptr;
  }
  ALCdevice* device =
      alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") ? alcLoopbackOpenDeviceSOFT(nullptr) : nullptr;
  if (!device) {
    backendOpen = false;
    Log::Error("audio: OpenAL loopback devices are not supported");
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  if (!backend->Init(device, true, sampleRate, options)) return nullptr;
  return backend;
}

bool OpenAlBackend::Init(void* device, bool loopback, int sampleRate, Options options) {
  auto* dev = static_cast<ALCdevice*>(device);
  device_ = dev;
  loopback_ = loopback;
  // Pairs of key and value ended by a zero. A loopback device has no hardware format to adopt, so
  // it must be told channels, sample type and rate; a real device gets no list and picks its own.
  const ALCint loopbackAttrs[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(dev, loopback ? loopbackAttrs : nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Error("audio: cannot create an OpenAL context");
    if (context) alcDestroyContext(context);
    return false;  // the destructor closes the device
  }
  // Stored only once the context is current: the failure path above has already destroyed its
  // context, and the destructor must not do so again.
  context_ = context;
  ALCint frequency = 0;
  alcGetIntegerv(dev, ALC_FREQUENCY, 1, &frequency);
  // Read back from the device, since the rate in use is the device's choice when no attributes
  // were given.
  sampleRate_ = frequency;
  resampler_ = FindSincResampler();
  const ALCchar* deviceName = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  name_ = loopback ? "loopback" : (deviceName ? deviceName : "OpenAL");
  // The clock counts from zero at Init, and nextConnectionCheck_ also starts at 0, so the first
  // Update checks the connection at once.
  const double start = SteadySeconds();
  clock_ = [start] { return SteadySeconds() - start; };
  canTellDisconnect_ = !loopback && alcIsExtensionPresent(dev, "ALC_EXT_disconnect");
  threaded_ = options.decodeThread;
  // Started last, so the loop never runs beside the setup above.
  if (threaded_) decodeThread_ = std::thread([this] { DecodeLoop(); });
  return true;
}

// Orphan takes the source out of sources_ through Detach, which is what ends the first loop. The
// context has to go before the device, because OpenAL does not close a device that still has one.
OpenAlBackend::~OpenAlBackend() {
  // Sources still alive (a teardown in the wrong order) go silent instead of touching a closed device.
  while (!sources_.empty()) sources_.back()->Orphan();
  if (decodeThread_.joinable()) {
    {
      // DecodeLoop holds this mutex from its test of stopping_ until it waits, so setting the flag
      // under it means the notify cannot fall in between and be missed.
      std::lock_guard lock(streamsMutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    decodeThread_.join();
  }
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
  backendOpen = false;
}

std::unique_ptr<AudioSource> OpenAlBackend::CreateSource() { return std::make_unique<OpenAlSource>(this); }

void OpenAlBackend::Attach(OpenAlSource* source, OpenAlStream* stream) {
  sources_.push_back(source);
  std::lock_guard lock(streamsMutex_);
  streams_.push_back(stream);
}

// Taking the lock waits out a pump pass in progress. After this returns the decode thread no
// longer reaches the stream, so the caller may destroy it.
void OpenAlBackend::Detach(OpenAlSource* source, OpenAlStream* stream) {
  std::erase(sources_, source);
  std::lock_guard lock(streamsMutex_);
  std::erase(streams_, stream);
}

void OpenAlBackend::DecodeLoop() {
  std::unique_lock lock(streamsMutex_);
  while (!stopping_) {
    for (OpenAlStream* stream : streams_) stream->Pump();
    // Waiting releases the mutex, which gives Attach, Detach and WaitForStreams their turn. A
    // timeout or an early wake just pumps again.
    wake_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

void OpenAlBackend::Update(double /*frameSeconds*/) {
  if (!threaded_) {
    std::lock_guard lock(streamsMutex_);
    for (OpenAlStream* stream : streams_) stream->Pump();
  }
  const double now = Now();
  for (OpenAlSource* source : sources_) source->Refresh(now);
  // A device pulled out (headphones, a USB card) stops mixing for good; the owner opens another.
  if (canTellDisconnect_ && !disconnected_ && now >= nextConnectionCheck_) {
    // At most four checks a second: one made at 1.00 puts the next at 1.25 or later.
    nextConnectionCheck_ = now + 0.25;
    ALCint connected = 1;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_CONNECTED, 1, &connected);
    if (connected == 0) {
      disconnected_ = true;
      Log::Info("audio: the output device " + name_ + " went away");
    }
  }
}

PositionSmoother::Tuning OpenAlBackend::SmootherTuning() const {
  PositionSmoother::Tuning tuning;
  // A loopback device mixes inside RenderFrames, so its report is exactly as old as the last render.
  if (loopback_) tuning.reportAgeShare = 0.0;
  return tuning;
}

void OpenAlBackend::RenderFrames(int frames, std::vector<float>* out) {
  if (!loopback_ || frames <= 0) return;
  std::vector<float> scratch;
  std::vector<float>& target = out ? *out : scratch;
  // The old size is where new samples go, so earlier content stays: 480 frames add 960 floats.
  // Without `out` the device still mixes and advances, into a scratch buffer.
  const size_t start = target.size();
  target.resize(start + static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(static_cast<ALCdevice*>(device_), target.data() + start, frames);
}

void OpenAlBackend::WaitForStreams() {
  if (!threaded_) return;
  for (;;) {
    {
      // The lock covers only the test. Holding it through the sleep would keep the decode thread
      // from filling the queues being waited for. With no streams the test passes at once.
      std::lock_guard lock(streamsMutex_);
      if (std::all_of(streams_.begin(), streams_.end(), [](OpenAlStream* s) { return s->Full(); })) return;
    }
    wake_.notify_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace engine
