#pragma once
// The calendar the progress record lives by. A stored timestamp is a 32-bit signed second count relative to the
// local epoch: 1970-01-01 00:00:00 UTC read as a local wall-clock time in the system's time zone (localtime_r,
// so TZ decides). The current timestamp is the local wall-clock time now minus that epoch, truncated toward zero;
// a timestamp turns back into a local date-time by adding its seconds to the epoch's wall-clock time.
//
// All arithmetic is done on "wall seconds": a local wall-clock time counted as if it were UTC, so dates, midnights
// and differences never go through the time zone a second time. Tests replace the source of "now".

#include <cstdint>
#include <functional>

namespace pawbeat {

// A local date and time without a zone: wall seconds since 1970-01-01 00:00 of the local calendar.
struct LocalDateTime {
  int64_t wallSeconds = 0;

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  // 00:00 of the same day.
  LocalDateTime Date() const;
  LocalDateTime AddDays(int days) const { return {wallSeconds + int64_t{days} * 86400}; }

  static LocalDateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  friend int64_t operator-(const LocalDateTime& a, const LocalDateTime& b) { return a.wallSeconds - b.wallSeconds; }
  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class ProgressClock {
 public:
  // Seconds since 1970-01-01 00:00 UTC; the system clock unless a test installed a source.
  static int64_t NowUtc();
  static void SetSource(std::function<int64_t()> nowUtc);
  // Fixes "now" at a UTC second count (tests).
  static void SetNowUtc(int64_t nowUtc);
  // Fixes "now" at a local wall-clock time of the current time zone (tests).
  static void SetNowLocal(int year, int month, int day, int hour, int minute, int second = 0);
  // Back to the system clock.
  static void Reset();

  // The current local wall-clock time.
  static LocalDateTime NowLocal();
  // The local epoch: 1970-01-01 00:00 UTC as a local wall-clock time.
  static LocalDateTime LocalEpoch();
  // The current timestamp.
  static int32_t Now();
  // A stored timestamp as a local date-time, and back (truncated to 32 bits).
  static LocalDateTime ToLocal(int32_t stamp);
  static int32_t ToStamp(const LocalDateTime& local);
};

// Whether `recordTime` lies on an earlier calendar day than now. Year, month and day are compared each on their
// own (any greater component counts), so a clock set back can still answer true: stored 5 March, now 10 February
// of the same year gives true because 10 > 5.
bool IsNewDay(int32_t recordTime);

}  // namespace pawbeat
