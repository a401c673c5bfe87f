#pragma once
// The beat where and at the level the drums count it. A grid from onsets alone can sit on the off-beats (it
// followed off-beat chords or hi-hats) or run at half the song's tempo: every onset of a song at 184 bpm also sits
// on a grid at 92. The kick and the bass's new notes land on the beats, and a backbeat (a snare between kicks)
// lands on beats too: a snare on the grid's off-beats, with the kick on its beats, means the grid counts half
// notes.

#include "charts/AudioFeatures.h"
#include "charts/TempoGrid.h"

namespace pawbeat::charts {

// `grid`, moved half a beat when its off-beats carry clearly more low attack than its beats, then at twice its
// tempo when the snare hits its off-beats (and the result is no faster than 200 bpm).
TempoGrid AtDrumLevel(const TempoGrid& grid, const AudioFeatures& features);

}  // namespace pawbeat::charts
