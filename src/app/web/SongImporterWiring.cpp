// The page makes no charts of its own: the chart library decodes and analyses with mpg123 and aubio on a thread
// of its own, none of which the page has. Without an importer, My songs says so instead of importing.
#include "app/SongImporterWiring.h"

namespace pawbeat::app {

void InstallSongImporter() {}

}  // namespace pawbeat::app
