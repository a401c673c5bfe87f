/*
 * Builds a Composition straight from hand-placed notes, with no composing step, so the song
 * renderer can play it. Each note is checked before it is added, and programs are given MIDI
 * channels as they first appear.
 */
#include "SoundEffect.h"

#include <map>
#include <nlohmann/json.hpp>

namespace songcomposer {

std::optional<Composition> ParseSoundEffect(const std::string& jsonText, std::string& error) {
  using nlohmann::json;
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a valid JSON object";
    return std::nullopt;
  }
  auto notes = root.find("notes");
  if (notes == root.end() || !notes->is_array() || notes->empty()) {
    error = "\"notes\" must be a non-empty array";
    return std::nullopt;
  }
  Composition c;
  c.grid = TimeGrid(60.0, 0.0);  // one beat per second: note times are seconds
  c.shortSound = true;
  auto tail = root.find("tail");
  // A missing or non-numeric tail becomes 0.3 s, and a number is held to the limits: 5 becomes
  // 3.0.
  c.tailSeconds = tail != root.end() && tail->is_number() ? std::clamp(tail->get<double>(), 0.05, 3.0) : 0.3;
  std::map<int, int> channelOfProgram;
  for (size_t i = 0; i < notes->size(); ++i) {
    const json& n = (*notes)[i];
    std::string where = "note " + std::to_string(i + 1) + ": ";
    bool drum = n.is_object() && n.value("drum", false);
    // The checks run left to right, so the members are looked up only once the note is known to be
    // an object.
    if (!n.is_object() || !n.contains("at") || !n["at"].is_number() || !n.contains("key") ||
        !n["key"].is_number_integer() || (!drum && (!n.contains("program") || !n["program"].is_number_integer()))) {
      error = where + "needs \"at\", \"key\" and \"program\" (or \"drum\": true)";
      return std::nullopt;
    }
    int key = n["key"].get<int>(), program = drum ? -1 : n["program"].get<int>();
    double at = n["at"].get<double>(), length = n.value("length", 0.2);
    int velocity = n.value("velocity", 100);
    if (key < 0 || key > 127 || program > 127 || at < 0 || at > 10 || length <= 0 || velocity < 1 || velocity > 127) {
      error = where + "a value is out of range";
      return std::nullopt;
    }
    int channel = kDrumChannel;
    if (!drum) {
      auto it = channelOfProgram.find(program);
      if (it == channelOfProgram.end()) {
        int next = static_cast<int>(channelOfProgram.size());
        // Channels are handed out from 0 and stop short of the drum channel. Programs 80, 5, 80
        // get channels 0, 1, 0, so notes with the same program share one.
        if (next >= kDrumChannel) {
          error = where + "more than nine instruments";
          return std::nullopt;
        }
        it = channelOfProgram.emplace(program, next).first;
        c.channels.push_back({next, 0, program, 110, 64, 30, 0});
      }
      channel = it->second;
    }
    c.notes.push_back({at, length, channel, key, velocity});
    // Keeps the latest end, which need not belong to the last note listed.
    c.finalBeat = std::max(c.finalBeat, at + length);
  }
  // Set up even when no note uses drums.
  c.channels.push_back({kDrumChannel, 128, 0, 110, 64, 20, 0});
  return c;
}

}  // namespace songcomposer
