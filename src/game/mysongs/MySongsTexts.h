#pragma once
// The player-facing sentences of My songs, in one place until they join the string tables.

namespace pawbeat::mysongs_text {

inline constexpr const char* kTab = "Mine";
inline constexpr const char* kNotAudio = "This file is not a song we can play.";
inline constexpr const char* kTooShort = "This song is too short (under 30 seconds).";
inline constexpr const char* kTooLong = "This song is too long (over 10 minutes).";
inline constexpr const char* kNoSteadyBeat = "We could not find a steady beat in this song.";
inline constexpr const char* kImporting = "Making the tiles for this song…";
inline constexpr const char* kEmpty = "Drop an MP3 on the window to play it here.";
inline constexpr const char* kLevels[3] = {"Normal", "Hard", "Expert"};

}  // namespace pawbeat::mysongs_text
