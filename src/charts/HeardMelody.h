#pragma once
// The melody a chart is written on, as heard in a recording: the confident note onsets on the tempo grid
// (strong attacks in the melody's register on the beats and off-beats, not every onset aubio reports), each with its
// pitch (the contour the sideways shape follows), how long it is held, whether it is on a main beat or syncopated and
// whether it is part of a fast run; phrases from rests and two-bar lines, sections where the loudness changes.

#include "charts/AudioFeatures.h"
#include "charts/ChartNotes.h"
#include "charts/TempoGrid.h"

namespace pawbeat::charts {

// The notes a map of `difficulty` is written on: harder maps are written on more of them.
ChartSong HearMelody(const AudioFeatures& features, const TempoGrid& grid, Difficulty difficulty);

}  // namespace pawbeat::charts
