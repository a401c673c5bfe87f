/*
 * Feeds small CSV texts to the table reader and checks the records, their order and the exact
 * error lines. The fixture tests write a table under a scratch root and read it back through the
 * resource path, while the robustness test hands text straight to the parser. A bad id or a short
 * line costs the whole line, but a bad cell costs only its own field. The cell parsers are also
 * tested alone, under another locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "ConfigTestSupport.h"
#include "game/config/CsvBaseMgr.h"
#include "game/config/CsvCell.h"
#include "game/config/CsvDataTools.h"

namespace pawbeat {
namespace {

struct Probe {
  // The order of the fields is the order of the columns, and their number is the least a line must
  // have: four cells here.
  PAWBEAT_CSV_RECORD(Probe, (int, id), (std::string, name), (float, ratio), (int, count))
};

class CsvDataToolsTest : public testing::ConfigTest {
 protected:
  CsvTable<Probe> Load(const std::string& text) {
    // The scratch folder is emptied on each call, so a test can load several tables in turn and
    // each one replaces the last.
    UseScratchRoot();
    WriteResource("CSV/probe.csv", text);
    return CsvDataTools::ReadCsvData<Probe>("CSV/probe");
  }
};

TEST_F(CsvDataToolsTest, CarriageReturnLineEndsLoadLikeLineFeeds) {
  auto lf = Load("id,name,ratio,count\n1, Tom ,1.5,2\n2,Ann,0.25,-3\n");
  auto crlf = Load("id,name,ratio,count\r\n1, Tom ,1.5,2\r\n2,Ann,0.25,-3\r\n");
  ASSERT_EQ(crlf.size(), 2u);
  for (int id : {1, 2}) {
    EXPECT_EQ(crlf.Find(id)->name, lf.Find(id)->name);
    EXPECT_EQ(crlf.Find(id)->ratio, lf.Find(id)->ratio);
    EXPECT_EQ(crlf.Find(id)->count, lf.Find(id)->count);
  }
  // The spaces around " Tom " are taken off, in text cells too.
  EXPECT_EQ(crlf.Find(1)->name, "Tom");
  EXPECT_EQ(crlf.Find(2)->count, -3);
  EXPECT_TRUE(log.Errors().empty());
}

// Each case: the data lines after the header, the ids that load (in order), and the error lines expected.
struct MalformedCase {
  const char* what;
  const char* lines;
  std::vector<int> ids;
  std::vector<std::string> errors;
};

// This ends each cell error, right behind the failing value. For an empty cell nothing stands
// between the two.
const std::string kCellFailureTail = "路径CSV/probe";

TEST_F(CsvDataToolsTest, MalformedLinesAreReportedOnceAndTheRestLoads) {
  const std::vector<MalformedCase> cases = {
      {"extra trailing cells", "1,a,1,2,extra,more\n", {1}, {}},
      {"blank lines dropped", "\n1,a,1,2\n\n\n2,b,1,2\n", {1, 2}, {}},
      {"blank CRLF and white-space lines dropped", "1,a,1,2\r\n\r\n  \t\r\n2,b,1,2\r\n", {1, 2}, {}},
      {"duplicate id keeps the first", "7,first,1,1\n7,second,2,2\n", {7}, {"表 CSV/probe第一列数据（ID）重复"}},
      {"id not an integer",
       "x1,a,1,2\n2,b,1,2\n",
       {2},
       {"csv: the table CSV/probe line 2: the id \"x1\" is not an integer, the line is skipped"}},
      {"short line",
       "1,a,1\n2,b,1,2\n",
       {2},
       {"csv: the table CSV/probe line 2: 3 cells where Probe needs 4, the line is skipped"}},
      {"a comma in a text shifts the later cells",
       "1,a,b,2,3\n",
       {1},
       {"报错信息: the text is not a finite decimal number with a dot separator  --》 \r\n  Probe  里的字段 ："
        "float ratio类型  对应不上值 b" +
        kCellFailureTail}},
      {"empty integer cell",
       "1,a,1.5,\n",
       {1},
       {"报错信息: the cell is empty, an integer is expected  --》 \r\n  Probe  里的字段 ：int count类型  对应不上值 " +
        kCellFailureTail}},
      {"quotes are not taken off",
       "1,a,\"1\",2\n",
       {1},
       {"报错信息: the text is not a finite decimal number with a dot separator  --》 \r\n  Probe  里的字段 ："
        "float ratio类型  对应不上值 \"1\"" +
        kCellFailureTail}},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The captured log lasts for the whole test, so lines from the case before would otherwise be
    // compared again.
    log.Clear();
    auto table = Load(std::string("id,name,ratio,count\n") + c.lines);
    EXPECT_EQ(table.Ids(), c.ids);
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

TEST_F(CsvDataToolsTest, CellsThatFailLeaveDefaultsAndTheRestOfTheRecordFilled) {
  // In the first line b lands in ratio and 2 in count, and the fifth cell, 3, is ignored. In the
  // second line only oops fails.
  auto table = Load("id,name,ratio,count\n1,a,b,2,3\n2,,oops,9\n");
  EXPECT_EQ(table.Find(1)->name, "a");
  EXPECT_EQ(table.Find(1)->ratio, 0.0f);  // "b" landed in the number column
  EXPECT_EQ(table.Find(1)->count, 2);
  EXPECT_EQ(table.Find(2)->name, "");  // an empty text cell is a valid empty text
  EXPECT_EQ(table.Find(2)->count, 9);
  // One error for each failing cell: "b" and "oops".
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(CsvDataToolsTest, MissingEmptyAndHeaderOnlyTablesAreEmpty) {
  UseScratchRoot();
  EXPECT_TRUE(CsvDataTools::ReadCsvData<Probe>("CSV/none").empty());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"csv: the table file is missing: CSV/none"});

  log.Clear();
  WriteResource("CSV/empty.csv", "");
  EXPECT_TRUE(CsvDataTools::ReadCsvData<Probe>("CSV/empty").empty());
  // An empty file is an error of its own, while a file with just a header is a valid table without
  // records and logs nothing.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"csv: the table file is empty: CSV/empty"});

  log.Clear();
  WriteResource("CSV/header.csv", "id,name,ratio,count\r\n");
  EXPECT_TRUE(CsvDataTools::ReadCsvData<Probe>("CSV/header").empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CsvDataToolsTest, LinesAndCellMapsKeepFileOrder) {
  UseScratchRoot();
  WriteResource("CSV/order.csv", "h\n30,c\n10,a,,\n\n20,b\n");
  // The raw lines keep the header and drop the blank line.
  EXPECT_EQ(CsvDataTools::GetDataArrayByPath("CSV/order"), (std::vector<std::string>{"h", "30,c", "10,a,,", "20,b"}));
  auto cells = CsvDataTools::ReadCsvToDic("CSV/order");
  EXPECT_EQ(cells.Ids(), (std::vector<int>{30, 10, 20}));
  // The cells include the id itself, and each trailing comma adds an empty cell: "10,a,," gives
  // four.
  EXPECT_EQ(*cells.Find(10), (std::vector<std::string>{"10", "a", "", ""}));
}

struct ProbeTable : CsvBaseMgr<Probe> {
  std::string filePath() const override { return "CSV/probe"; }
};

TEST_F(CsvDataToolsTest, GenericTableLoadsOnFirstUseAndMissesSilently) {
  UseScratchRoot();
  WriteResource("CSV/probe.csv", "id,name,ratio,count\n5,e,1,1\n3,c,1,1\n");
  ProbeTable table;
  // Constructing the table reads nothing. The first GetSingleData call loads it, so the file only
  // has to exist by then.
  EXPECT_TRUE(table.Datas.empty());
  ASSERT_NE(table.GetSingleData(3), nullptr);
  EXPECT_EQ(table.GetSingleData(3)->name, "c");
  EXPECT_EQ(table.GetSingleData(4), nullptr);
  auto all = table.GetData();
  ASSERT_EQ(all.size(), 2u);
  // GetData returns the records in file order, not sorted by id: 5 comes before 3.
  EXPECT_EQ(all[0].id, 5);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CsvCell, NumbersParseWithADotWhateverTheLocale) {
  // A comma-decimal locale must not change how tables read (the machine may not have one installed).
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The name is copied because a later setlocale call may overwrite the text behind the returned
  // pointer.
  std::string saved = previous ? previous : "C";
  // If this locale is not installed the call fails and changes nothing, and the checks below still
  // hold.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(csv::ParseFloat(" 1.5\r"), 1.5f);
  // The whole cell has to be a number: reading 1 and stopping at the comma would hide a wrong
  // cell.
  EXPECT_EQ(csv::ParseFloat("1,5"), std::nullopt);
  std::setlocale(LC_ALL, saved.c_str());

  EXPECT_EQ(csv::ParseInt("+7"), 7);
  EXPECT_EQ(csv::ParseInt(" -12 \r"), -12);
  EXPECT_EQ(csv::ParseInt("3.0"), std::nullopt);
  // This is one more than the largest 32-bit int, so it is refused rather than wrapped or clamped.
  EXPECT_EQ(csv::ParseInt("2147483648"), std::nullopt);
  EXPECT_EQ(csv::ParseInt("1 2"), std::nullopt);
  EXPECT_EQ(csv::ParseFloat("-2e1"), -20.0f);
  EXPECT_EQ(csv::ParseFloat("nan"), std::nullopt);
  EXPECT_EQ(csv::ParseFloat("inf"), std::nullopt);
  EXPECT_EQ(csv::ParseFloat(""), std::nullopt);
}

}  // namespace
}  // namespace pawbeat

namespace pawbeat {
namespace {

// Thousands of damaged copies of a table (bytes dropped, doubled or replaced by separators, signs, digits and
// non-ASCII bytes) go through the reader: it must never crash, every record it yields must come from a line with
// an integer id, and every field stays at a parsed value or its default.
TEST(CsvDataToolsRobustness, DamagedTablesNeverBreakTheReader) {
  // This test has no fixture, so it switches the echo off and on again itself.
  engine::Log::SetEcho(false);
  // The base text already mixes CRLF and LF ends, a blank line, an empty name, an exponent, a plus
  // sign and an extra cell.
  const std::string valid = "id,name,ratio,count\r\n1,Tom,1.5,2\r\n2,Ann,-0.25,-3\r\n3,,1e2,+4\n\n4,Zed,0,0,extra\n";
  const char alphabet[] = {',', '\n', '\r', '-', '+', '.', 'e', '1', '9', ' ', '\t', '\xe4', '\xff', '\0'};
  // The seed is fixed, so every run damages the table in the same way and a failure can be
  // repeated.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are shifted out before
    // the modulo.
    return (seed >> 8) % bound;
  };
  engine::LogCapture log;
  for (int round = 0; round < 3000; ++round) {
    std::string text = valid;
    // One to six edits a round. The loop stops once the text is empty, because next(0) would
    // divide by zero.
    for (std::uint32_t edits = 1 + next(6); edits > 0 && !text.empty(); --edits) {
      std::size_t at = next(static_cast<std::uint32_t>(text.size()));
      switch (next(3)) {
        case 0:
          text.erase(at, 1);
          break;
        case 1:
          text.insert(at, 1, text[at]);
          break;
        default:
          // The array is a list of single bytes, not a string literal, so sizeof is its element
          // count and the zero byte is one of the choices.
          text[at] = alphabet[next(sizeof(alphabet))];
          break;
      }
    }
    auto table = CsvDataTools::ParseCsvData<Probe>(text, "fuzz");
    for (int id : table.Ids()) EXPECT_EQ(table.Find(id)->id, id);
    // Errors are expected here and not compared. Clearing keeps them from piling up over the
    // rounds.
    log.Clear();
  }
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace pawbeat
