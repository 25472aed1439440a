// Playlist mode.
#include "app/mainfrm.h"

namespace orvessa {

// This build does not read playlist.ini yet (issue #4): in playlist mode the cycle stays
// stopped with the loading caption on screen.
bool TMainFrm::OpenPlaylist() {
    return false;
}

}  // namespace orvessa
