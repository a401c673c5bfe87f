/*
 * Reads a song score from JSON text into a SongScore and checks the values on the way. One Checker
 * passes through all the readers and keeps the first error, so the caller gets a single line about
 * the earliest problem. Readers return a fallback after a failure, which is harmless because the
 * score is handed out only if no error was recorded. The order of reads matters: the meter comes
 * before the rhythm cells measured against it, and the progressions before the sections that name
 * them.
 */
#include "SongScore.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Composer.h"
#include "MusicTheory.h"
#include "RhythmCells.h"

namespace songcomposer {
namespace {

using nlohmann::json;

// Collects the first problem found; later checks are skipped once one failed.
struct Checker {
  // Empty means no problem so far, so a failure text must never be empty.
  std::string error;
  bool Ok() const { return error.empty(); }
  void Fail(const std::string& text) {
    if (error.empty()) error = text;
  }
};

// The returned pointer refers into the parsed document and is valid only while that lives. A key
// holding a JSON null still gives a pointer, so the caller's type check rejects it instead of
// using the fallback.
const json* Member(const json& object, const char* key, Checker& check, bool required) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) check.Fail(std::string("missing \"") + key + "\"");
    return nullptr;
  }
  return &*it;
}

// An absent optional key gives the fallback silently; a wrong type or range gives the fallback and
// records an error.
int IntIn(const json& object, const char* key, int low, int high, int fallback, Checker& check, bool required = false) {
  const json* v = Member(object, key, check, required);
  if (!v) return fallback;
  // The range is tested as long long before narrowing, so 5000000000 is refused and not wrapped
  // into an int. A value written as 4.0 is a float in JSON and is refused too.
  if (!v->is_number_integer() || v->get<long long>() < low || v->get<long long>() > high) {
    check.Fail(std::string("\"") + key + "\" must be an integer from " + std::to_string(low) + " to " +
               std::to_string(high));
    return fallback;
  }
  return v->get<int>();
}

double NumberIn(const json& object, const char* key, double low, double high, double fallback, Checker& check,
                bool required = false) {
  const json* v = Member(object, key, check, required);
  if (!v) return fallback;
  if (!v->is_number() || v->get<double>() < low || v->get<double>() > high) {
    // std::to_string prints six decimals, and five characters are kept: 50 shows as "50.00" and
    // 220 as "220.0".
    check.Fail(std::string("\"") + key + "\" must be a number from " + std::to_string(low).substr(0, 5) + " to " +
               std::to_string(high).substr(0, 5));
    return fallback;
  }
  return v->get<double>();
}

std::string Text(const json& object, const char* key, const std::string& fallback, Checker& check,
                 bool required = false) {
  const json* v = Member(object, key, check, required);
  if (!v) return fallback;
  if (!v->is_string()) {
    check.Fail(std::string("\"") + key + "\" must be a string");
    return fallback;
  }
  return v->get<std::string>();
}

InstrumentSpec ReadInstrument(const json& instruments, const char* role, bool required, Checker& check) {
  InstrumentSpec plan;
  const json* v = Member(instruments, role, check, required);
  // An absent optional role returns here with enabled still false.
  if (!v || !check.Ok()) return plan;
  if (!v->is_object()) {
    check.Fail(std::string("instrument \"") + role + "\" must be an object");
    return plan;
  }
  plan.enabled = true;
  plan.program = IntIn(*v, "program", 0, 127, 0, check, true);
  // The struct's own defaults serve as fallbacks, so they are defined in one place.
  plan.volume = IntIn(*v, "volume", 0, 127, plan.volume, check);
  plan.pan = IntIn(*v, "pan", 0, 127, plan.pan, check);
  plan.reverb = IntIn(*v, "reverb", 0, 127, plan.reverb, check);
  plan.chorus = IntIn(*v, "chorus", 0, 127, plan.chorus, check);
  plan.octave = IntIn(*v, "octave", -2, 2, 0, check);
  plan.style = Text(*v, "style", "", check);
  // No error existed on entry, so this one came from the fields above. The prefix tells which role
  // it belongs to, for example: instrument "bass": "pan" must be an integer from 0 to 127.
  if (!check.Ok()) check.error = std::string("instrument \"") + role + "\": " + check.error;
  return plan;
}

std::optional<Difficulty> ParseDifficulty(const std::string& text) {
  // The difficulty key is optional and reads as empty text when absent, which counts as normal.
  if (text.empty() || text == "normal") return Difficulty::Normal;
  if (text == "hard") return Difficulty::Hard;
  if (text == "expert") return Difficulty::Expert;
  return std::nullopt;
}

// Needs score.progressions to be filled already, since each section must name one of them.
void ReadSections(const json& root, SongScore& score, Checker& check) {
  const json* sections = Member(root, "sections", check, true);
  if (!sections) return;
  if (!sections->is_array() || sections->empty()) return check.Fail("\"sections\" must be a non-empty array");
  for (size_t i = 0; i < sections->size() && check.Ok(); ++i) {
    const json& s = (*sections)[i];
    if (!s.is_object()) return check.Fail("section " + std::to_string(i + 1) + " must be an object");
    SectionSpec plan;
    plan.name = Text(s, "name", "section" + std::to_string(i + 1), check);
    plan.bars = IntIn(s, "bars", 1, 64, 4, check, true);
    plan.progression = Text(s, "progression", "", check, true);
    plan.energy = IntIn(s, "energy", 0, 3, 1, check);
    plan.melody = Text(s, "melody", "normal", check);
    plan.runChance = NumberIn(s, "runChance", 0.0, 1.0, 0.0, check);
    // Searching at position 0 only makes this a prefix test: "chorus2" matches, "prechorus" does
    // not. An explicit "hook" below overrides it.
    plan.hook = plan.name.rfind("chorus", 0) == 0;
    if (s.contains("hook")) {
      if (!s["hook"].is_boolean())
        check.Fail("\"hook\" must be true or false");
      else
        plan.hook = s["hook"].get<bool>();
    }
    plan.transpose = IntIn(s, "transpose", -6, 6, 0, check);
    if (s.contains("mute")) {
      static const std::vector<std::string> kRoles = {"drums", "bass", "chords", "pad", "counter"};
      if (!s["mute"].is_array()) check.Fail("\"mute\" must list roles");
      // A value that is not an array is replaced by an empty one, so the loop does nothing after
      // the failure above.
      for (const json& role : s.contains("mute") && s["mute"].is_array() ? s["mute"] : json::array()) {
        // The type test comes first because get<std::string>() throws on a JSON value that is not
        // a string.
        if (!role.is_string() || std::find(kRoles.begin(), kRoles.end(), role.get<std::string>()) == kRoles.end()) {
          check.Fail("\"mute\" takes \"drums\", \"bass\", \"chords\", \"pad\" or \"counter\"");
          break;
        }
        plan.mute.push_back(role.get<std::string>());
      }
    }
    if (check.Ok() && !score.progressions.count(plan.progression)) {
      check.Fail("unknown progression \"" + plan.progression + "\"");
    }
    if (check.Ok() && plan.melody != "sparse" && plan.melody != "normal" && plan.melody != "busy") {
      check.Fail("\"melody\" must be \"sparse\", \"normal\" or \"busy\"");
    }
    // Sections are counted from 1 in messages, and one with an error is never added to the score.
    if (!check.Ok()) {
      check.error = "section " + std::to_string(i + 1) + ": " + check.error;
      return;
    }
    score.sections.push_back(plan);
  }
}

void ReadProgressions(const json& root, SongScore& score, Checker& check) {
  const json* progressions = Member(root, "progressions", check, true);
  if (!progressions) return;
  if (!progressions->is_object() || progressions->empty()) {
    return check.Fail("\"progressions\" must be a non-empty object");
  }
  for (auto it = progressions->begin(); it != progressions->end(); ++it) {
    if (!it->is_array() || it->empty()) return check.Fail("progression \"" + it.key() + "\" must list chords");
    std::vector<std::string> chords;
    for (const json& c : *it) {
      // The parsed chord is only a test here; the score keeps the symbol as text.
      if (!c.is_string() || !ParseChordSymbol(c.get<std::string>())) {
        // dump() prints the value as JSON, so the message also works when the entry is a number or
        // an object.
        return check.Fail("progression \"" + it.key() + "\" has an unknown chord " + c.dump());
      }
      chords.push_back(c.get<std::string>());
    }
    score.progressions[it.key()] = chords;
  }
}

}  // namespace

// Any other text falls through to 4/4, so the meter must be validated first. 3/4 and 6/8 both have
// 12 steps, but 3/4 splits them into three beats of 4 and 6/8 into two beats of 6.
Meter MeterOf(const SongScore& score) {
  if (score.meter == "3/4") return {12, 4};
  if (score.meter == "6/8") return {12, 6};
  return {16, 4};
}

const char* DifficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Hard:
      return "hard";
    case Difficulty::Expert:
      return "expert";
    default:
      return "normal";
  }
}

std::optional<SongScore> ParseSongScore(const std::string& jsonText, std::string& error) {
  // With exceptions turned off by the last argument, a syntax error comes back as a discarded
  // value.
  json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "the score must be a JSON object";
    return std::nullopt;
  }
  Checker check;
  SongScore score;
  score.id = IntIn(root, "id", 1, 1000000, 0, check, true);
  score.title = Text(root, "title", "", check, true);
  score.tempo = NumberIn(root, "tempo", 50.0, 220.0, 120.0, check, true);
  std::string key = Text(root, "key", "C", check, true);
  if (check.Ok()) {
    auto pc = ParseKeyName(key);
    if (!pc) check.Fail("unknown key \"" + key + "\"");
    // The 0 only gives the assignment a value; the recorded failure already keeps this score from
    // being returned.
    score.key = pc.value_or(0);
  }
  score.scale = Text(root, "scale", "major", check);
  // An empty step list is how an unknown scale name shows.
  if (check.Ok() && ScaleSteps(score.scale).empty()) check.Fail("unknown scale \"" + score.scale + "\"");
  score.swing = NumberIn(root, "swing", 0.0, 1.0, 0.0, check);
  score.meter = Text(root, "meter", "4/4", check);
  if (check.Ok() && score.meter != "4/4" && score.meter != "3/4" && score.meter != "6/8") {
    check.Fail("\"meter\" must be \"4/4\", \"3/4\" or \"6/8\"");
  }
  score.style = Text(root, "style", "", check);
  // Ok() here guarantees that the meter was accepted, so the cell length is taken from a known
  // meter: 4 steps in 4/4, 6 in 6/8.
  if (check.Ok() && root.contains("cells")) {
    const json& cells = root["cells"];
    Meter meter = MeterOf(score);
    if (!cells.is_array()) check.Fail("\"cells\" must list rhythm cells");
    for (const json& c : cells.is_array() ? cells : json::array()) {
      if (!c.is_string() || !IsCellText(c.get<std::string>(), meter)) {
        check.Fail("\"cells\": each cell is one beat of 'x' (a note starts) and '-' (" +
                   std::to_string(meter.stepsPerBeat) + " steps in " + score.meter + ")");
        break;
      }
      score.cells.push_back(c.get<std::string>());
    }
  }
  const json* seed = Member(root, "seed", check, true);
  if (seed && check.Ok()) {
    // IntIn would limit the seed to the int range. The parser stores non-negative integers as
    // unsigned, so -1 and 1.0 are refused while the full 64 bits stay usable.
    if (!seed->is_number_unsigned())
      check.Fail("\"seed\" must be a non-negative integer");
    else
      score.seed = seed->get<uint64_t>();
  }
  std::string difficulty = Text(root, "difficulty", "", check);
  if (check.Ok()) {
    auto d = ParseDifficulty(difficulty);
    if (!d) check.Fail("\"difficulty\" must be \"normal\", \"hard\" or \"expert\"");
    score.difficulty = d.value_or(Difficulty::Normal);
  }
  score.drums = Text(root, "drums", "pop", check);
  score.drumKit = IntIn(root, "drumKit", -1, 127, -1, check);
  score.drumVolume = IntIn(root, "drumVolume", 0, 127, score.drumVolume, check);
  score.chordBeats = IntIn(root, "chordBeats", 1, 8, 4, check);
  if (check.Ok()) ReadProgressions(root, score, check);
  if (check.Ok()) ReadSections(root, score, check);
  if (check.Ok()) {
    const json* instruments = Member(root, "instruments", check, true);
    if (instruments && !instruments->is_object()) check.Fail("\"instruments\" must be an object");
    if (instruments && check.Ok()) {
      // Lead, chords and bass are required; pad and counter may be absent and then stay disabled.
      score.lead = ReadInstrument(*instruments, "lead", true, check);
      if (check.Ok()) score.chords = ReadInstrument(*instruments, "chords", true, check);
      if (check.Ok()) score.bass = ReadInstrument(*instruments, "bass", true, check);
      if (check.Ok()) score.pad = ReadInstrument(*instruments, "pad", false, check);
      if (check.Ok()) score.counter = ReadInstrument(*instruments, "counter", false, check);
    }
  }
  if (check.Ok()) {
    std::string styleError;
    // Runs last because it judges the whole score, including the styles of the instruments just
    // read.
    if (!ScoreStylesKnown(score, styleError)) check.Fail(styleError);
  }
  if (!check.Ok()) {
    error = check.error;
    return std::nullopt;
  }
  return score;
}

}  // namespace songcomposer
