#include "charts/Mp3Tags.h"

#include <mpg123.h>

#include <mutex>

namespace pawbeat::charts {
namespace {

std::string Text(const mpg123_string* s) {
  if (!s || !s->p || s->fill == 0) return "";
  return std::string(s->p, s->fill - 1);  // fill counts the terminating zero
}

// ID3v1 fields are fixed-width Latin-1 padded with zeros or spaces; keep the ASCII that survives.
std::string Field(const char* field, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size && field[i] != '\0'; ++i) {
    if (static_cast<unsigned char>(field[i]) < 0x80) text += field[i];
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

Mp3Tags ReadMp3Tags(const std::string& path) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  Mp3Tags tags;
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  if (!mh) return tags;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  if (mpg123_open(mh, path.c_str()) == MPG123_OK) {
    // The tag is parsed once the first frame is found.
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    mpg123_decode_frame(mh, &frame, &audio, &bytes);
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if ((mpg123_meta_check(mh) & MPG123_ID3) && mpg123_id3(mh, &v1, &v2) == MPG123_OK) {
      if (v2) {
        tags.title = Text(v2->title);
        tags.artist = Text(v2->artist);
      }
      if (v1 && tags.title.empty()) tags.title = Field(v1->title, sizeof v1->title);
      if (v1 && tags.artist.empty()) tags.artist = Field(v1->artist, sizeof v1->artist);
    }
    mpg123_close(mh);
  }
  mpg123_delete(mh);
  return tags;
}

}  // namespace pawbeat::charts
