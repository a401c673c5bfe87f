/*
 * Holds one process-wide flag that stops saving, together with the notice given by the first stop.
 */
#include "engine/storage/Saving.h"

namespace engine {
namespace {

struct State {
  bool stopped = false;
  std::string notice;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

bool Saving::Allowed() { return !S().stopped; }

void Saving::Stop(const std::string& notice) {
  if (S().stopped) return;
  S().stopped = true;
  S().notice = notice;
}

const std::string& Saving::Notice() { return S().notice; }

// Clears flag and notice together, so a later Stop records its own reason.
void Saving::Reset() { S() = State{}; }

}  // namespace engine
