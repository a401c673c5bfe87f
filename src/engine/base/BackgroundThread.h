#pragma once
// Work that must not slow the frames down (an MP3's analysis) runs on a thread of its own; on a busy machine the
// scheduler still shares the cores evenly between it and the frame loop. Called on such a thread, this asks the
// system to run it only when the frame loop and the renderer leave a core free. Where threads have no priority
// of their own it does nothing.

namespace engine {

void MakeThisThreadBackground();

}  // namespace engine
