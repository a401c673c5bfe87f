#pragma once
// The short smoke mode of the benchmarks (PAWBEAT_BENCH_SMOKE set, as `scripts/test` runs them): every benchmark
// runs once so none of them rots, and no figure means anything. Registrations take their long settings through
// these helpers, so the same line reads the same in both modes.

#include <cstdlib>

namespace benchsmoke {

inline bool Active() { return std::getenv("PAWBEAT_BENCH_SMOKE") != nullptr; }
// Minimum seconds of a measurement: a benchmark's own figure, or almost nothing in the smoke mode.
inline double Seconds(double seconds) { return Active() ? 1e-6 : seconds; }
// Iterations or repetitions: as given, or one in the smoke mode.
inline int Count(int count) { return Active() ? 1 : count; }

}  // namespace benchsmoke
