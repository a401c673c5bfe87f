/*
 * Converts between UTC instants and UTC+8 stamps by shifting eight hours and leaving the calendar
 * arithmetic to std::chrono, so the machine's own time zone plays no part.
 */
#include "engine/time/MinuteStamp.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr std::chrono::hours kUtc8{8};

int Digits(std::string_view text) {
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::string Utc8MinuteStamp(UtcMilliseconds when) {
  using namespace std::chrono;
  // Shifting before splitting lets the date roll over: 16:05:59 UTC on 31 January 2024 becomes
  // 00:05 on 1 February, stamped 202402010005.
  const auto local = floor<minutes>(when + kUtc8);
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<minutes> time{local - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
  return text;
}

std::optional<UtcMinutes> ParseUtc8MinuteStamp(std::string_view stamp) {
  using namespace std::chrono;
  // Digits checks nothing itself, so signs, spaces and wrong lengths have to be turned away before
  // it runs; its longest field, four digits, cannot overflow an int.
  if (stamp.size() != 12 || !std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const year_month_day date{year{Digits(stamp.substr(0, 4))}, month{static_cast<unsigned>(Digits(stamp.substr(4, 2)))},
                            day{static_cast<unsigned>(Digits(stamp.substr(6, 2)))}};
  const int hour = Digits(stamp.substr(8, 2));
  const int minute = Digits(stamp.substr(10, 2));
  // 31 February or 24:00 is not a time the server ever stamps.
  if (!date.ok() || hour > 23 || minute > 59) return std::nullopt;
  return sys_days{date} + hours{hour} + minutes{minute} - kUtc8;
}

}  // namespace engine
