#include "app/ScriptClock.h"

#include <cstdio>
#include <ctime>

#include "engine/time/Time.h"
#include "game/progress/ProgressClock.h"

namespace pawbeat::app {

std::optional<CivilTime> ParseCivilTime(const std::string& text) {
  CivilTime t;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                  &tail) != 6) {
    return std::nullopt;
  }
  const LocalDateTime back = LocalDateTime::FromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second);
  // 31 February and 25 o'clock normalise to another time: refuse them rather than jump somewhere unexpected.
  if (t.year < 1970 || t.year > 2037 || back.Year() != t.year || back.Month() != t.month || back.Day() != t.day ||
      back.Hour() != t.hour || back.Minute() != t.minute || back.Second() != t.second) {
    return std::nullopt;
  }
  return t;
}

void StartProgressClockAt(const CivilTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;
  const auto startUtc = static_cast<int64_t>(std::mktime(&tm));
  // The game's clock starts again from 0 when the game is reset: count what passed on either side of that.
  ProgressClock::SetSource([startUtc, last = engine::Time::RealTime(), elapsed = 0.0]() mutable {
    const double now = engine::Time::RealTime();
    elapsed += now >= last ? now - last : now;
    last = now;
    return startUtc + static_cast<int64_t>(elapsed);
  });
}

}  // namespace pawbeat::app
