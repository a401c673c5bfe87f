#pragma once
// The one reader of the game's CSV tables. A table is UTF-8 text: a header line that is never interpreted, then one
// record per line, cells separated by commas, no quoting. The first cell is the record's integer id. Records are
// declared with PAWBEAT_CSV_RECORD (CsvRecord.h); field i receives cell i, cells beyond the last field are ignored.
//
// Bad data never stops a load: a duplicate id, a line whose id is not an integer, a line with fewer cells than the
// record has fields, a missing or empty file each log one error line; the line (or the table) is skipped and the
// rest still loads. A cell that does not parse logs one line and leaves its field at 0, 0.0 or "".

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/config/CsvRecord.h"
#include "game/config/CsvTable.h"

namespace pawbeat {

namespace csv::detail {

struct CellSite {
  std::string_view record;
  std::string_view typeName;
  std::string_view fieldName;
  std::string_view path;
};
void FillCell(int& field, const std::string& cell, const CellSite& site);
void FillCell(float& field, const std::string& cell, const CellSite& site);
void FillCell(double& field, const std::string& cell, const CellSite& site);
void FillCell(std::string& field, const std::string& cell, const CellSite& site);

struct Row {
  int id = 0;
  std::vector<std::string> cells;
};
// The data lines of the table at `path`, header skipped, in file order, one per id. Lines shorter than
// `minCells` are reported as lines of `record` and skipped.
std::vector<Row> LoadRows(std::string_view path, std::string_view record, int minCells);
// The same for a text already in memory; `path` only names it in the error lines.
std::vector<Row> ParseRows(std::string_view text, std::string_view path, std::string_view record, int minCells);

template <typename T>
CsvTable<T> FillRecords(const std::vector<Row>& rows, std::string_view path) {
  CsvTable<T> table;
  for (const Row& row : rows) {
    T record;
    std::size_t column = 0;
    T::ForEachCsvField([&](std::string_view name, std::string_view typeName, auto member) {
      FillCell(record.*member, row.cells[column++], {T::CsvRecordName, typeName, name, path});
    });
    table.Add(row.id, std::move(record));
  }
  return table;
}

}  // namespace csv::detail

class CsvDataTools {
 public:
  // The lines of the text resource at `path` ("CSV/song_list"), split at line feeds, empty lines dropped.
  static std::vector<std::string> GetDataArrayByPath(std::string_view path);
  // Id -> the line's cells, header skipped; the first line with an id wins.
  static CsvTable<std::vector<std::string>> ReadCsvToDic(std::string_view path);
  // Id -> a record filled from the line's cells in declaration order.
  template <typename T>
  static CsvTable<T> ReadCsvData(std::string_view path) {
    return csv::detail::FillRecords<T>(csv::detail::LoadRows(path, T::CsvRecordName, T::CsvFieldCount), path);
  }
  // As ReadCsvData for a table's text that is already in memory (author tools reading any file); `name` stands
  // for the path in the error lines.
  template <typename T>
  static CsvTable<T> ParseCsvData(std::string_view text, std::string_view name) {
    return csv::detail::FillRecords<T>(csv::detail::ParseRows(text, name, T::CsvRecordName, T::CsvFieldCount), name);
  }
};

}  // namespace pawbeat
