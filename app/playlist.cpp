// Playlist mode: playlist.ini in the images folder gives the items, their order, their display
// times and their date windows. Each tick's walk reads the file afresh, so edits take effect
// at the next tick.
#include <string>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/fileexists.h"

namespace orvessa {

namespace {

// The sixth miss of one walk fails it.
constexpr int kMostMissesPerWalk = 5;

std::string ItemSection(int32_t item) {
    return keys::kPlaylistItemPrefix + std::to_string(item);
}

// Without a bound the walk goes round for ever when no item may be shown now and no file is
// missing: every window has closed or not opened yet, or Item1 is gone. A round runs from one
// start-again at Item1 to the next; a round that selects nothing and misses nothing would be
// repeated exactly by every further round, so the walk ends there. A round that misses goes
// on, since six misses end the walk within six rounds.
class IdleRoundWatch {
  public:
    // Called each time the walk starts again at Item1; true when the round that ends here
    // counted no miss.
    bool RoundEndsIdle(int misses) {
        const bool idle = roundStarted_ && misses == missesAtRoundStart_;
        roundStarted_ = true;
        missesAtRoundStart_ = misses;
        return idle;
    }

  private:
    bool roundStarted_ = false;
    int missesAtRoundStart_ = 0;
};

}  // namespace

bool TMainFrm::OpenPlaylist() {
    const std::string path = filepath->Text() + texts::kPlaylistFileName;
    if (!IsRegularFile(path)) {
        NoFilesLabel->SetText(texts::kPlaylistMissingBefore + path + texts::kPlaylistMissingAfter);
        NoFilesLabel->Show();
        return false;
    }
    PlaylistIni = std::make_unique<TIniFile>(path, RegionalSettings::FromLocale(),
                                             [this] { return services_.clock.Now(); });
    if (PlaylistIni->SectionExists(ItemSection(1))) {
        PlaylistItem = 1;
        NextImageTimer->SetEnabled(true);
        NewFilesTimer->SetEnabled(true);
        return true;
    }
    NoFilesLabel->SetText(texts::kPlaylistEmptyBefore + path + texts::kPlaylistEmptyAfter);
    NoFilesLabel->Show();
    return false;
}

bool TMainFrm::SelectPlaylistItem() {
    bool found = false;
    int misses = 0;
    int listedIndex = -1;
    IdleRoundWatch rounds;
    // One reading of the file for the whole walk: a long playlist is read once, not once for
    // every key of every item; an edit counts from the next walk.
    const TIniFile playlist = PlaylistIni->Snapshot();
    do {
        const std::string section = ItemSection(PlaylistItem);
        // A missing section is not a miss: the playlist ends there and starts again.
        if (!playlist.SectionExists(section)) {
            PlaylistItem = 1;
            if (rounds.RoundEndsIdle(misses)) {
                PauseUntilScheduleCheck();
                return false;
            }
            continue;
        }
        const TDateTime start =
            playlist.ReadDateTime(section, keys::kStartDateTime, services_.clock.Now().AddDays(-1));
        const TDateTime end =
            playlist.ReadDateTime(section, keys::kEndDateTime, services_.clock.Now().AddDays(1));
        // Set for every examined item, so it ends as the selected item's duration.
        NextImageTimer->SetInterval(
            playlist.ReadInteger(section, keys::kDuration,
                                 ConfigIni->ReadInteger(keys::kMain, keys::kNextImageTimer,
                                                        keys::kDefaultNextImageTimer)));
        const std::string fileName =
            playlist.ReadString(section, keys::kFileName, keys::kDefaultPlaylistFileName);
        listedIndex = FileListBox.IndexOfIgnoreCase(fileName);
        // The window is looked at only for a listed file.
        if (listedIndex < 0) {
            ++misses;
        } else {
            const TDateTime now = services_.clock.Now();
            found = !(now < start) && !(now > end);
        }
        if (!found) {
            ++PlaylistItem;
        }
    } while (!found && misses <= kMostMissesPerWalk);

    if (misses > kMostMissesPerWalk) {
        NoFilesLabel->SetText(texts::kPlaylistBroken);
        NoFilesLabel->Show();
        PauseUntilScheduleCheck();
        return false;
    }
    FileIndex = listedIndex;
    return true;
}

void TMainFrm::PauseUntilScheduleCheck() {
    NextImageTimer->SetEnabled(false);
    // The schedule check switches the timer on to search again; the duration of the last item
    // examined may be 0, an interval that would never fire.
    if (NextImageTimer->Interval() <= 0) {
        NextImageTimer->SetInterval(Schedule->Interval());
    }
}

}  // namespace orvessa
