#pragma once
// A lazily loaded table: the first GetData or GetSingleData reads filePath() with the CSV reader; the records
// stay in memory afterwards. The concrete table supplies the resource path.

#include <string>
#include <vector>

#include "game/config/CsvDataTools.h"

namespace pawbeat {

template <typename T>
class CsvBaseMgr {
 public:
  virtual ~CsvBaseMgr() = default;

  // Resource path of the table, without extension ("CSV/song_list").
  virtual std::string filePath() const = 0;

  // Every record in file order.
  std::vector<T> GetData() {
    Load();
    return Datas.Values();
  }

  // The record with this id, or nullptr when the table has none (no log line).
  const T* GetSingleData(int id) {
    Load();
    return Datas.Find(id);
  }

  CsvTable<T> Datas;

 private:
  void Load() {
    if (loaded_) return;
    loaded_ = true;
    Datas = CsvDataTools::ReadCsvData<T>(filePath());
  }
  bool loaded_ = false;
};

}  // namespace pawbeat
