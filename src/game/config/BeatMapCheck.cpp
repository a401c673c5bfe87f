/*
 * Checks the text of a beat map and collects sentences about what breaks its rules. The text is
 * split into numbered data lines, the game's CSV reader parses the same text separately, and the
 * two results are matched by id so that each accepted row regains its line number. Lines without a
 * match are reported as skipped; the matched rows are then walked once in file order for times,
 * tile codes and the opening and closing of tiles. The steps share one problem list, which is
 * sorted by line at the end.
 */
#include "game/config/BeatMapCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "game/config/CsvDataTools.h"
#include "game/config/SongConfig.h"

namespace pawbeat {
namespace {

struct NumberedLine {
  int number = 0;
  std::string text;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The loop runs one step past the last character so that the final cell is pushed too; even an
// empty line gives one cell, which makes front() valid for callers. The cells are views into the
// line and must not outlive it.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ',') {
      cells.push_back(Trim(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return cells;
}

std::optional<int> ParseInt(std::string_view s) {
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// from_chars stops at the first character it cannot use and still succeeds, so "1.5x" is refused
// only by the end test; it also reads "inf" and "nan", which isfinite refuses.
bool IsPlainNumber(std::string_view s) {
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty() && std::isfinite(value);
}

// Every non-blank line after the header, with its 1-based number counting blank lines too.
std::vector<NumberedLine> DataLines(std::string_view text) {
  std::vector<NumberedLine> lines;
  int number = 0;
  bool header = true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view line = text.substr(start, end - start);
    // As the reader: the first non-empty piece is the header, blank lines after it are no rows.
    if (header && !line.empty())
      header = false;
    else if (!header && !Trim(line).empty())
      lines.push_back({number, std::string(line)});
    start = end + 1;
  }
  return lines;
}

// The game reader's rows, each paired with the line it came from; lines it skipped become problems.
struct ReadRow {
  int line = 0;
  pawbeat::SongConfig row;
  // Views into NumberedLine::text, so the vector of lines must outlive the rows and stay
  // unchanged.
  std::vector<std::string_view> cells;
};

std::vector<ReadRow> ReadRows(const std::vector<NumberedLine>& lines, std::string_view text, std::string_view name,
                              std::vector<MapProblem>& problems) {
  // The reader logs its own lines too; the caller decides whether they are shown.
  auto table = pawbeat::CsvDataTools::ParseCsvData<pawbeat::SongConfig>(text, name);

  std::vector<ReadRow> rows;
  const auto& ids = table.Ids();
  const auto& values = table.Values();
  std::set<int> seenIds;
  size_t next = 0;
  for (const NumberedLine& line : lines) {
    auto cells = Cells(line.text);
    auto id = ParseInt(cells.front());
    bool complete = cells.size() >= static_cast<size_t>(pawbeat::SongConfig::CsvFieldCount);
    // Accepted ids come in file order, so one cursor pairs them with the lines. For lines with ids
    // 1, 2, 2, 3 the table holds 1, 2, 3: the second 2 meets the expected 3, does not match, and
    // is reported as a duplicate while the cursor waits for the 3.
    if (next < ids.size() && id && complete && *id == ids[next]) {
      rows.push_back({line.number, values[next], cells});
      seenIds.insert(*id);
      ++next;
      continue;
    }
    // The reader skipped this line; say why, as the track builder will never see it.
    if (!id) {
      problems.push_back(
          {line.number, "the id \"" + std::string(cells.front()) + "\" is not an integer, the game skips this line"});
    } else if (!complete) {
      problems.push_back({line.number, std::to_string(cells.size()) + " cells where a row needs " +
                                           std::to_string(pawbeat::SongConfig::CsvFieldCount) +
                                           ", the game skips this line"});
    } else if (seenIds.count(*id)) {
      problems.push_back(
          {line.number, "the id " + std::to_string(*id) + " is used by an earlier line, the game skips this line"});
    } else {
      problems.push_back({line.number, "the game's reader skips this line"});
    }
  }
  if (lines.empty()) problems.push_back({0, "no rows"});
  return rows;
}

bool IsShortTile(const std::string& type) {
  return type == "c1" || type == "c2" || type == "c3" || type == "c4" || type == "c5";
}

bool IsKnownCode(const std::string& type) {
  static const std::set<std::string> kCodes = {"c1", "c2", "c3", "c4", "c5", "d1", "d2", "d3", "e1", "e2", "e3"};
  return kCodes.count(type) != 0;
}

// Long ("d1" … "d2") and slide ("e1" … "e2") tiles: which one is open, and where it opened.
struct OpenTile {
  char kind = 0;  // 'd' or 'e', 0 when none is open
  int line = 0;
};

std::string Describe(char kind) { return kind == 'd' ? "long tile" : "slide tile"; }

void CheckRows(const std::vector<ReadRow>& rows, std::vector<MapProblem>& problems) {
  OpenTile open;
  int tiles = 0;
  double previousTime = 0.0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ReadRow& r = rows[i];
    const std::string& type = r.row.type;
    auto add = [&](std::string text) { problems.push_back({r.line, std::move(text)}); };

    // The raw cell is tested because the parsed row holds a number whatever the text was.
    if (!IsPlainNumber(r.cells[1])) add("time \"" + std::string(r.cells[1]) + "\" is not a decimal number");
    if (!IsPlainNumber(r.cells[2])) add("pos_x \"" + std::string(r.cells[2]) + "\" is not a decimal number");
    if (i == 0) {
      // The ball stands on the first tile when the run starts; only a short tile at 0 keeps its beat at 0.
      if (!IsShortTile(type) || r.row.time != 0.0f) {
        add("the first row must be a short tile (c1..c5) at time 0, found \"" + type + "\" at " +
            std::string(r.cells[1]));
      }
    } else if (IsPlainNumber(r.cells[1]) && r.row.time < previousTime) {
      add("time " + std::string(r.cells[1]) + " is earlier than the row before");
    }
    // The latest time so far is kept, so after times 5 and 3 a following 4 is still measured
    // against 5.
    previousTime = std::max(previousTime, r.row.time);

    // An unknown code leaves the open tile and the count untouched; past this point the type has
    // two characters, a kind and a role.
    if (!IsKnownCode(type)) {
      add("unknown tile code \"" + type + "\" (known: c1..c5, d1..d3, e1..e3)");
      continue;
    }
    const char kind = type[0];
    const char role = type[1];
    if (kind == 'c') {
      if (open.kind)
        add("short tile inside the " + Describe(open.kind) + " opened on line " + std::to_string(open.line));
      ++tiles;
      if (type == "c2") {
        auto sign = ParseInt(Trim(r.row.other));
        if (!sign || (*sign != -1 && *sign != 1)) {
          add("a moving tile (c2) needs other -1 or 1, found \"" + r.row.other + "\"");
        }
      }
    } else if (role == '1') {
      // A nested opening is reported but neither counted nor tracked, so the outer tile stays
      // open. With d1, e1, e2, d2 the e1 and the e2 are each reported, and the d2 still closes the
      // d1.
      if (open.kind) {
        add(Describe(kind) + " opened inside the " + Describe(open.kind) + " opened on line " +
            std::to_string(open.line));
      } else {
        open = {kind, r.line};
        ++tiles;
      }
    } else if (role == '2') {
      if (open.kind == kind) {
        open = {};
      } else if (open.kind) {
        add(std::string(type) + " closes a " + Describe(kind) + " but the " + Describe(open.kind) + " opened on line " +
            std::to_string(open.line) + " is open");
      } else {
        add(std::string(type) + " closes a " + Describe(kind) + " that was never opened");
      }
    } else {  // role '3': a point that belongs to the open tile of its kind
      if (open.kind != kind) {
        add(std::string(type) + (kind == 'd' ? " vibration point" : " slide point") + " outside a " + Describe(kind));
      }
    }
  }
  if (open.kind) {
    problems.push_back({open.line, Describe(open.kind) + " opened here is never closed"});
  }
  // A long or slide tile counts once, at its opening, so c1, d1, d3, d2 make two tiles.
  if (!rows.empty() && tiles < kMinimumTiles) {
    problems.push_back({rows.back().line, "only " + std::to_string(tiles) + " tiles, a run needs at least " +
                                              std::to_string(kMinimumTiles)});
  }
}

}  // namespace

std::vector<MapProblem> CheckBeatMap(std::string_view text, std::string_view name) {
  std::vector<MapProblem> problems;
  std::vector<NumberedLine> lines = DataLines(text);
  std::vector<ReadRow> rows = ReadRows(lines, text, name, problems);
  CheckRows(rows, problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const MapProblem& a, const MapProblem& b) { return a.line < b.line; });
  return problems;
}

}  // namespace pawbeat
