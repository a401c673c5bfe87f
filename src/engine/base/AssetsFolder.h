#pragma once
// Where the packaged assets are. An installed game keeps them beside its executable (bin/../share/pawbeat), a
// build tree in its own assets folder; the --assets option and $PAWBEAT_ASSETS win over both.

#include <string>

namespace engine {

// The first of: `option`, $PAWBEAT_ASSETS, the folder `installedRelative` from the running executable's folder
// when it holds assets, `buildTreeFolder`.
std::string FindAssetsFolder(const std::string& option, const std::string& installedRelative,
                             const std::string& buildTreeFolder);

// The folder of the running executable (/proc/self/exe), empty when it cannot be read.
std::string ExecutableFolder();

}  // namespace engine
