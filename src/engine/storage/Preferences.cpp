/*
 * Keeps the player's key-value settings as one ordered JSON object in memory and hands the whole
 * object to DurableWriter after a change. The accessors go through Opened, which loads the file on
 * first use, so callers need no set-up call. Setters compare with the stored value first, change
 * the object and then call Save, which submits the text or, while saving is stopped, marks the
 * store as unwritten. The store is one static object without a lock of its own.
 */
#include "engine/storage/Preferences.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/base/BoundedJson.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DurableWriter.h"
#include "engine/storage/PersistentFolder.h"
#include "engine/storage/Saving.h"

namespace engine {
namespace {

struct Store {
  bool open = false;
  std::string file;
  // The ordered type keeps insertion order, so the file and Keys() do not get sorted by name.
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // The writer has `values`; false while saving is stopped, so a set of an unchanged value then saves.
  bool written = true;
};

constexpr const char* kCannotSaveNotice = "Your saved settings cannot be read: this game will not be saved";

Store& S() {
  static Store store;
  return store;
}

// Open sets `open` before it reads, so even a failed load is tried once and later calls work on
// the empty store.
Store& Opened() {
  if (!S().open) Preferences::Open(PersistentFolder::Path() + "/prefs.json");
  return S();
}

void Save() {
  Store& s = Opened();
  if (!Saving::Allowed()) {
    s.written = false;  // saved once saving is allowed again
    return;
  }
  // A failed write stays with the writer, which tries it again with the next save.
  DurableWriter::Submit(s.file, s.values.dump(2));
  s.written = true;
}

}  // namespace

// The store is made empty and usable first, so each early return below leaves a valid object
// behind.
void Preferences::Open(const std::string& file) {
  Store& s = S();
  s.open = true;
  s.written = true;
  s.file = file;
  s.values = nlohmann::ordered_json::object();
  int readError = 0;
  // Read through the writer, not the disk: after a Reset, a text still queued for this file is
  // newer than the file.
  auto text = DurableWriter::Read(file, readError);
  if (!text) {
    // No file yet, as on a first run: the store stays empty and saving stays allowed.
    if (readError == ENOENT) return;
    Log::Error("preferences: cannot read " + file + ": " + std::strerror(readError) +
               "; the file is left as it is and this run will not save");
    // Without this stop, the next set would replace the unread file with a nearly empty store.
    Saving::Stop(kCannotSaveNotice);
    return;
  }
  nlohmann::ordered_json parsed;
  JsonReadError error;
  if (!ReadBoundedJson(*text, parsed, error) || !parsed.is_object()) {
    Log::Error("preferences: " + file + " is not a JSON object; starting empty, kept as " + file + ".broken");
    // The copy is written here directly, not queued, so it is attempted before any later save can
    // replace the original. Saving stays allowed.
    AtomicFile::Replace(file + ".broken", *text);
    return;
  }
  s.values = std::move(parsed);
}

const std::string& Preferences::File() { return Opened().file; }

bool Preferences::HasKey(const std::string& key) { return Opened().values.contains(key); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  auto& v = Opened().values;
  auto it = v.find(key);
  // A value of another type counts as absent: a stored 5 read as a string gives the fallback.
  if (it == v.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

int Preferences::GetInt(const std::string& key, int fallback) {
  auto& v = Opened().values;
  auto it = v.find(key);
  // A stored 3 passes, while 3.0 is a floating-point number in JSON and gives the fallback.
  if (it == v.end() || !it->is_number_integer()) return fallback;
  return it->get<int>();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  auto& v = Opened().values;
  auto it = v.find(key);
  // The type is checked before get_ref, which throws on a mismatch. A key holding the number 5 is
  // therefore overwritten by the string "5".
  if (S().written && it != v.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
  v[key] = value;
  Save();
}

void Preferences::SetInt(const std::string& key, int value) {
  auto& v = Opened().values;
  auto it = v.find(key);
  if (S().written && it != v.end() && it->is_number_integer() && it->get<int>() == value) return;
  v[key] = value;
  Save();
}

void Preferences::DeleteKey(const std::string& key) {
  // erase returns how many entries it removed, so deleting an absent key submits nothing.
  if (Opened().values.erase(key) > 0) Save();
}

std::vector<std::string> Preferences::Keys() {
  std::vector<std::string> keys;
  for (const auto& item : Opened().values.items()) keys.push_back(item.key());
  return keys;
}

// Texts already handed to the writer stay there, and a stop of saving lasts until Saving::Reset.
void Preferences::Reset() { S() = Store{}; }

}  // namespace engine
