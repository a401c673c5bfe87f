/*
 * Loads table files, splits them into lines and cells, and converts cells into record fields,
 * logging what it has to drop. LoadRows fetches the text and ParseRows filters its lines, so text
 * that is already in memory can enter at ParseRows. Damage is kept local: a bad line costs that
 * line, and a bad cell costs only its field. Missing and empty files both end as empty results
 * after a log line.
 */
#include "game/config/CsvDataTools.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Resources.h"
#include "game/config/CsvCell.h"

namespace pawbeat {
namespace csv::detail {
namespace {

struct NumberedLine {
  int number = 0;  // 1-based line number in the file, counting empty lines too
  std::string text;
};

// Lines of the text without the empty ones, numbered as in the file; an empty text is reported.
std::vector<NumberedLine> SplitLines(std::string_view text, std::string_view path) {
  std::vector<NumberedLine> lines;
  int number = 0;
  for (auto& piece : Split(text, '\n')) {
    ++number;
    if (!piece.empty()) lines.push_back({number, std::move(piece)});
  }
  if (lines.empty()) engine::Log::Error("csv: the table file is empty: " + std::string(path));
  return lines;
}

std::optional<std::string> LoadTable(std::string_view path) {
  auto text = engine::Resources::LoadText(path);
  if (!text) engine::Log::Error("csv: the table file is missing: " + std::string(path));
  return text;
}

std::string LinePrefix(std::string_view path, int number) {
  return "csv: the table " + std::string(path) + " line " + std::to_string(number) + ": ";
}

// "报错信息: <why>  --》 \r\n  <Record>  里的字段 ：<type> <field>类型  对应不上值 <cell>路径<path>"
void LogCellFailure(const std::string& why, const std::string& cell, const CellSite& site) {
  std::string line = "报错信息: " + why + "  --》 \r\n  " + std::string(site.record) + "  里的字段 ：" +
                     std::string(site.typeName) + " " + std::string(site.fieldName) + "类型  对应不上值 " + cell +
                     "路径" + std::string(site.path);
  engine::Log::Error(line);
}

}  // namespace

// The field's type selects the overload. On failure the field keeps the value it had, and one line
// naming the record, field, cell and path is logged.
void FillCell(int& field, const std::string& cell, const CellSite& site) {
  if (auto value = ParseInt(cell)) {
    field = *value;
  } else {
    LogCellFailure(DescribeIntFailure(cell), cell, site);
  }
}

void FillCell(float& field, const std::string& cell, const CellSite& site) {
  if (auto value = ParseFloat(cell)) {
    field = *value;
  } else {
    LogCellFailure(DescribeFloatFailure(cell), cell, site);
  }
}

void FillCell(double& field, const std::string& cell, const CellSite& site) {
  if (auto value = ParseDouble(cell)) {
    field = *value;
  } else {
    LogCellFailure(DescribeFloatFailure(cell), cell, site);
  }
}

void FillCell(std::string& field, const std::string& cell, const CellSite&) { field = std::string(Trim(cell)); }

std::vector<Row> LoadRows(std::string_view path, std::string_view record, int minCells) {
  auto text = LoadTable(path);
  return text ? ParseRows(*text, path, record, minCells) : std::vector<Row>{};
}

std::vector<Row> ParseRows(std::string_view text, std::string_view path, std::string_view record, int minCells) {
  std::vector<Row> rows;
  std::vector<NumberedLine> lines = SplitLines(text, path);
  if (lines.empty()) return rows;
  // Used as a set of accepted ids; Add returns false for an id that is already in it, so the first
  // row wins.
  CsvTable<bool> seen;
  // Index 0 is the header, the first non-empty line.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const NumberedLine& line = lines[i];
    if (Trim(line.text).empty()) continue;  // a blank line of a CRLF file ("\r") is no record either
    std::vector<std::string> cells = Split(line.text, ',');
    auto id = ParseInt(cells.front());
    if (!id) {
      engine::Log::Error(LinePrefix(path, line.number) + "the id \"" + std::string(Trim(cells.front())) +
                         "\" is not an integer, the line is skipped");
      continue;
    }
    // This test comes before the id is recorded, so a short line does not claim its id: after
    // "7,1" with three cells needed, a later complete line with id 7 is still accepted. Extra
    // cells are allowed.
    if (static_cast<int>(cells.size()) < minCells) {
      engine::Log::Error(LinePrefix(path, line.number) + std::to_string(cells.size()) + " cells where " +
                         std::string(record) + " needs " + std::to_string(minCells) + ", the line is skipped");
      continue;
    }
    if (!seen.Add(*id, true)) {
      engine::Log::Error("表 " + std::string(path) + "第一列数据（ID）重复");
      continue;
    }
    rows.push_back({*id, std::move(cells)});
  }
  return rows;
}

}  // namespace csv::detail

std::vector<std::string> CsvDataTools::GetDataArrayByPath(std::string_view path) {
  std::vector<std::string> out;
  if (auto text = csv::detail::LoadTable(path)) {
    // The header is included and the lines are not trimmed.
    for (auto& line : csv::detail::SplitLines(*text, path)) out.push_back(std::move(line.text));
  }
  return out;
}

CsvTable<std::vector<std::string>> CsvDataTools::ReadCsvToDic(std::string_view path) {
  CsvTable<std::vector<std::string>> table;
  // With a minimum of 1 the cell count never rejects a line, as Split gives at least one cell.
  for (auto& row : csv::detail::LoadRows(path, "record", 1)) table.Add(row.id, std::move(row.cells));
  return table;
}

}  // namespace pawbeat
