#pragma once
// Where a call was written: file and line, for debug builds' log lines. std::source_location is not there on
// every compiler the tree builds with (clang 14 over libstdc++ 12, the fuzz build), so this takes the builtins
// both GCC and clang fill in as default arguments.

namespace engine {

struct SourcePlace {
  const char* file = "";
  unsigned line = 0;

  static constexpr SourcePlace Here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return SourcePlace{file, line};
  }
};

}  // namespace engine
