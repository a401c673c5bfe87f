/*
 * Loads the colour schemes into `dic` for lookup by id and copies them into ReadData as a plain
 * list; lookups need Init first.
 */
#include "game/config/ColorListManager.h"

#include "engine/base/Log.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {

void ColorListManager::Init() {
  dic = CsvDataTools::ReadCsvData<ColorList>(colorListPath);
  ReadData = dic.Values();
}

const ColorList* ColorListManager::GetColorListByID(int id) const {
  const ColorList* colors = dic.Find(id);
  if (!colors) engine::Log::Error("the id is not in the bgcolor");
  return colors;
}

void ColorListManager::Dispose() { dic.Clear(); }

}  // namespace pawbeat
