#pragma once
// What the import tests measure on a map's text: the moments its landings are heard and how many of them fall on
// onsets another map uses.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace importfigures {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The moments a map's tiles and slide points are heard: tile rows 0.2 s after their time, slide points at it; the
// start tile, the ends of long and slide tiles and the vibration points are no landings.
inline std::vector<double> HeardTimes(const std::string& map) {
  std::vector<double> times;
  std::istringstream lines(map);
  std::string line;
  std::getline(lines, line);  // the header
  bool first = true;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string id, time, x, type;
    if (!std::getline(cells, id, ',') || !std::getline(cells, time, ',') || !std::getline(cells, x, ',') ||
        !std::getline(cells, type, ',')) {
      continue;
    }
    if (first) {
      first = false;
      continue;
    }
    if (type == "d2" || type == "e2" || type == "d3") continue;
    times.push_back(std::stod(time) + (type == "e3" ? 0.0 : 0.2));
  }
  return times;
}

inline double Agreement(const std::vector<double>& times, std::vector<double> reference) {
  std::sort(reference.begin(), reference.end());
  int near = 0;
  for (double t : times) {
    auto it = std::lower_bound(reference.begin(), reference.end(), t - 0.030);
    near += it != reference.end() && *it <= t + 0.030;
  }
  return times.empty() ? 0.0 : static_cast<double>(near) / static_cast<double>(times.size());
}

}  // namespace importfigures
