#pragma once
// Declares a table record and its column order in one place. Inside a struct,
//
//   PAWBEAT_CSV_RECORD(SongList, (int, id), (std::string, name), (float, speed))
//
// declares the public fields `int id{}; std::string name{}; float speed{};` and, from the same list, the static
// description the reader walks: the record's name, the field count and ForEachCsvField(visitor), which calls
// visitor(fieldName, typeName, &Record::field) for every field in declaration order. Each field is therefore named
// exactly once, and column i always lands in field i. Field types are int, float, double or std::string.

#include <string>
#include <string_view>

namespace pawbeat::csv {

template <typename T>
struct FieldTypeName;
template <>
struct FieldTypeName<int> {
  static constexpr std::string_view value = "int";
};
template <>
struct FieldTypeName<float> {
  static constexpr std::string_view value = "float";
};
template <>
struct FieldTypeName<double> {
  static constexpr std::string_view value = "double";
};
template <>
struct FieldTypeName<std::string> {
  static constexpr std::string_view value = "string";
};

}  // namespace pawbeat::csv

// Preprocessor loop over up to 64 arguments (C++20 __VA_OPT__).
#define PAWBEAT_PP_PARENS ()
#define PAWBEAT_PP_EXPAND(...) PAWBEAT_PP_EXPAND3(PAWBEAT_PP_EXPAND3(PAWBEAT_PP_EXPAND3(__VA_ARGS__)))
#define PAWBEAT_PP_EXPAND3(...) PAWBEAT_PP_EXPAND2(PAWBEAT_PP_EXPAND2(PAWBEAT_PP_EXPAND2(__VA_ARGS__)))
#define PAWBEAT_PP_EXPAND2(...) PAWBEAT_PP_EXPAND1(PAWBEAT_PP_EXPAND1(PAWBEAT_PP_EXPAND1(__VA_ARGS__)))
#define PAWBEAT_PP_EXPAND1(...) __VA_ARGS__
#define PAWBEAT_PP_FOR_EACH(macro, ...) __VA_OPT__(PAWBEAT_PP_EXPAND(PAWBEAT_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define PAWBEAT_PP_FOR_EACH_STEP(macro, first, ...) \
  macro first __VA_OPT__(PAWBEAT_PP_FOR_EACH_AGAIN PAWBEAT_PP_PARENS(macro, __VA_ARGS__))
#define PAWBEAT_PP_FOR_EACH_AGAIN() PAWBEAT_PP_FOR_EACH_STEP

// Each field arrives as the parenthesised pair (type, name); `macro first` applies the macro to the pair.
#define PAWBEAT_CSV_DECLARE_FIELD(type, name) type name{};
#define PAWBEAT_CSV_COUNT_FIELD(type, name) +1
#define PAWBEAT_CSV_VISIT_FIELD(type, name) \
  visitor(std::string_view(#name), ::pawbeat::csv::FieldTypeName<type>::value, &CsvSelf::name);

#define PAWBEAT_CSV_RECORD(Record, ...)                                                             \
  PAWBEAT_PP_FOR_EACH(PAWBEAT_CSV_DECLARE_FIELD, __VA_ARGS__)                                       \
  static constexpr std::string_view CsvRecordName = #Record;                                        \
  static constexpr int CsvFieldCount = 0 PAWBEAT_PP_FOR_EACH(PAWBEAT_CSV_COUNT_FIELD, __VA_ARGS__); \
  template <typename Visitor>                                                                       \
  static void ForEachCsvField(Visitor&& visitor) {                                                  \
    using CsvSelf = Record;                                                                         \
    PAWBEAT_PP_FOR_EACH(PAWBEAT_CSV_VISIT_FIELD, __VA_ARGS__)                                       \
  }
