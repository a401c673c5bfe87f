#pragma once
// Maps a signed path to a file inside the served folders, refusing anything that could leave them.

#include <optional>
#include <string>

namespace pawbeat::cdn {

// "/vorlip/mp3/ID.mp3" -> songsFolder/ID.mp3 when ID is a plain name and the file exists.
std::optional<std::string> SongFile(const std::string& songsFolder, const std::string& path);
// "/a/b.txt" -> filesFolder/a/b.txt when no segment is empty, "." or "..", and the file exists inside the folder.
std::optional<std::string> FolderFile(const std::string& filesFolder, const std::string& path);
// The Content-Type for a file name.
const char* ContentTypeOf(const std::string& file);

}  // namespace pawbeat::cdn
