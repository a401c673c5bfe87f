#pragma once
// Signed download addresses carry the server's time in UTC+8 to the minute, as twelve digits "yyyyMMddHHmm".
// The game writes these stamps and the content server reads them back; both go through here.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using UtcMilliseconds = std::chrono::sys_time<std::chrono::milliseconds>;
using UtcMinutes = std::chrono::sys_time<std::chrono::minutes>;

// The stamp of the minute `when` falls in (seconds dropped, earlier instants rounded down).
std::string Utc8MinuteStamp(UtcMilliseconds when);
// The minute a stamp names, or nullopt when it is not twelve digits of a real date and time.
std::optional<UtcMinutes> ParseUtc8MinuteStamp(std::string_view stamp);

}  // namespace engine
