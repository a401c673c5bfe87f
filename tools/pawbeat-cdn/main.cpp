// pawbeat-cdn: a small HTTPS song server that speaks the signed-address and server-time protocol the game's
// downloads use. The test peer of the network tests, and a way to serve extra song packs.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "CdnServer.h"
#include "KeySource.h"
#include "PawbeatVersion.h"
#include "engine/base/Log.h"

namespace {

// Set in a signal handler and polled by main, hence atomic.
std::atomic<bool> stopRequested{false};

// Little is allowed inside a signal handler, so it just raises the flag; main does the logging and
// joining.
void OnStopSignal(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pawbeat-cdn: serves songs and files by signed addresses over HTTPS"};
  app.set_version_flag("--version", "pawbeat-cdn " PAWBEAT_VERSION);
  pawbeat::cdn::CdnOptions options;
  std::string songKeyFile, fileKeyFile, portFile;
  app.add_option("--cert", options.certFile, "PEM certificate of the server")->required()->check(CLI::ExistingFile);
  app.add_option("--key", options.keyFile, "PEM private key of the certificate")->required()->check(CLI::ExistingFile);
  app.add_option("--songs", options.songsFolder, "Folder of ID.mp3 files")->check(CLI::ExistingDirectory);
  app.add_option("--files", options.filesFolder, "Folder of remote files, served under their path")
      ->check(CLI::ExistingDirectory);
  app.add_option("--song-key-file", songKeyFile, "File holding the song signing key (else $PAWBEAT_CDN_SONG_KEY)");
  app.add_option("--file-key-file", fileKeyFile, "File holding the file signing key (else $PAWBEAT_CDN_FILE_KEY)");
  app.add_option("--host", options.host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.port, "Port to listen on; 0 picks a free one")->capture_default_str();
  app.add_option("--window-minutes", options.windowMinutes, "Accepted distance of a stamp from the server clock")
      ->capture_default_str();
  app.add_option("--chunk-delay-ms", options.chunkDelayMs, "Pause between 64 KiB chunks (to watch progress)");
  app.add_option("--allow-origin", options.allowOrigin, "Let a web page of this origin read the answers (CORS)");
  app.add_option("--port-file", portFile, "Write the bound port to this file once listening");
  CLI11_PARSE(app, argc, argv);

  // Must follow the parse, which fills in the key file names.
  options.songKey = pawbeat::cdn::LoadKey(songKeyFile, "PAWBEAT_CDN_SONG_KEY");
  options.fileKey = pawbeat::cdn::LoadKey(fileKeyFile, "PAWBEAT_CDN_FILE_KEY");
  // One key is enough to start: with just the song key, song addresses work and every address of
  // the files folder is refused. Exit code 2 sets missing keys apart from a failed start, which
  // gives 1.
  if (options.songKey.empty() && options.fileKey.empty()) {
    engine::Log::Error("pawbeat-cdn: no signing key (give --song-key-file or set PAWBEAT_CDN_SONG_KEY)");
    return 2;
  }

  // The server takes its options by value, so later changes to `options` would not reach it.
  pawbeat::cdn::CdnServer server(options);
  if (!server.Start()) return 1;
  // Written after Start(), when Port() holds the real port even if --port was 0. The temporary
  // stream closes at the end of this statement, so the file is complete before the message below
  // appears.
  if (!portFile.empty()) std::ofstream(portFile) << server.Port() << "\n";
  std::printf("pawbeat-cdn: listening on %s\n", server.BaseAddress().c_str());
  // Standard output is usually block-buffered when piped; without the flush, a parent process
  // waiting for this line would not see it while the server runs.
  std::fflush(stdout);

  ::signal(SIGINT, OnStopSignal);
  ::signal(SIGTERM, OnStopSignal);
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Joins the serving thread, so the line logged next comes after the last request.
  server.Stop();
  engine::Log::Info("pawbeat-cdn: stopped");
  return 0;
}
