#pragma once
// Title and artist of an MP3's ID3 tag (version 2 preferred over 1), as UTF-8; empty where the tag has none.

#include <string>

namespace pawbeat::charts {

struct Mp3Tags {
  std::string title;
  std::string artist;
};

Mp3Tags ReadMp3Tags(const std::string& path);

}  // namespace pawbeat::charts
