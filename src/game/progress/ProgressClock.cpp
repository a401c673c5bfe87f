/*
 * Converts between UTC seconds, local wall seconds and the 32-bit stamps the progress record
 * stores. NowUtc takes the time from a replaceable source or the system clock, NowLocal adds the
 * zone's offset once, and the rest is plain arithmetic on wall seconds. The local epoch is worked
 * out anew on each conversion, so a stamp gives back the same wall time only while the zone's 1970
 * offset stays the same.
 */
#include "game/progress/ProgressClock.h"

#include <chrono>
#include <ctime>

#include "game/core/GameReset.h"

namespace pawbeat {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  // Initialising a static runs this once, on first use, so the release callback that drops the
  // source is registered a single time.
  static bool registered = (GameReset::RegisterRelease([] { source = nullptr; }), true);
  (void)registered;
  return source;
}

// The zone's offset from UTC at the instant `utc`, in seconds (daylight saving included).
int64_t OffsetAt(int64_t utc) {
  std::time_t t = static_cast<std::time_t>(utc);
  std::tm local{};
  // A time that cannot be converted is treated as UTC.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// Wall seconds before 1970 belong to the day they fall in, so days are floored, not truncated.
sys_days DayOf(int64_t wallSeconds) {
  return std::chrono::floor<days>(std::chrono::sys_seconds{std::chrono::seconds{wallSeconds}});
}

year_month_day CivilDate(int64_t wallSeconds) { return year_month_day{DayOf(wallSeconds)}; }

int64_t SecondsOfDay(sys_days day) { return std::chrono::sys_seconds{day}.time_since_epoch().count(); }

// Stays within 0..86399 before 1970 too: -1 lies in the day starting at -86400, which gives 86399.
int64_t SecondOfDay(int64_t wallSeconds) { return wallSeconds - SecondsOfDay(DayOf(wallSeconds)); }

}  // namespace

int LocalDateTime::Year() const { return static_cast<int>(CivilDate(wallSeconds).year()); }
int LocalDateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(wallSeconds).month())); }
int LocalDateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(wallSeconds).day())); }
int LocalDateTime::Hour() const { return static_cast<int>(SecondOfDay(wallSeconds) / 3600); }
int LocalDateTime::Minute() const { return static_cast<int>(SecondOfDay(wallSeconds) / 60 % 60); }
int LocalDateTime::Second() const { return static_cast<int>(SecondOfDay(wallSeconds) % 60); }
LocalDateTime LocalDateTime::Date() const { return {SecondsOfDay(DayOf(wallSeconds))}; }

LocalDateTime LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // The month must be 1..12; a day past the month's end runs on, so 30 February 2023 becomes 2
  // March.
  sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
  return {SecondsOfDay(date) + hour * 3600 + minute * 60 + second};
}

int64_t ProgressClock::NowUtc() {
  auto& source = Source();
  if (source) return source();
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// An empty function brings back the system clock, as Reset does.
void ProgressClock::SetSource(std::function<int64_t()> nowUtc) { Source() = std::move(nowUtc); }

void ProgressClock::SetNowUtc(int64_t nowUtc) {
  SetSource([nowUtc] { return nowUtc; });
}

void ProgressClock::SetNowLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // Negative lets mktime decide whether daylight saving applies; 0 would claim standard time and
  // shift summer times by the saving.
  local.tm_isdst = -1;
  SetNowUtc(static_cast<int64_t>(std::mktime(&local)));
}

void ProgressClock::Reset() { Source() = nullptr; }

LocalDateTime ProgressClock::NowLocal() {
  int64_t utc = NowUtc();
  return {utc + OffsetAt(utc)};
}

LocalDateTime ProgressClock::LocalEpoch() { return {OffsetAt(0)}; }

int32_t ProgressClock::Now() { return ToStamp(NowLocal()); }

LocalDateTime ProgressClock::ToLocal(int32_t stamp) { return {LocalEpoch().wallSeconds + stamp}; }

int32_t ProgressClock::ToStamp(const LocalDateTime& local) {
  // The 1970 offset is subtracted, so with +3600 then and +7200 now a stamp is 3600 above the UTC
  // count.
  return static_cast<int32_t>(local.wallSeconds - LocalEpoch().wallSeconds);
}

bool IsNewDay(int32_t recordTime) {
  LocalDateTime record = ProgressClock::ToLocal(recordTime);
  LocalDateTime now = ProgressClock::NowLocal();
  // A later date passes whichever part changed, because its first differing part is the greater
  // one; the same day gives false.
  return now.Year() > record.Year() || now.Month() > record.Month() || now.Day() > record.Day();
}

}  // namespace pawbeat
