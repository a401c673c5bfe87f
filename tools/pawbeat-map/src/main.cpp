// pawbeat-map: author tool for beat maps (see MapCommands.h for the commands).

#include <iostream>
#include <string>
#include <vector>

#include "MapCommands.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
  // The game reader's own log lines would repeat the problems this tool prints with their lines.
  engine::Log::SetEcho(false);
  std::vector<std::string> args(argv, argv + argc);
  return pawbeatmap::RunMapTool(args, std::cout, std::cerr);
}
