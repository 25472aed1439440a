// Start-up and close of the main window.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/boarderror.h"

namespace orvessa {

namespace {

// Adds in 64 bits and clamps to the int32 range, so a monitor edge plus a large offset cannot wrap
// around. For example, 2147483000 + 1000 gives 2147483647.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ConfigIni must exist before every later step, because each one reads settings from it.
// MonitorIndex is set before PlaceOnMonitor uses it, and the window size is read only after
// placement.
void TMainFrm::FormCreate() {
    // 1-2
    MainFrm.SetDoubleBuffered();
    // Stays hidden until WebPageEntry sizes and shows it for a web-page item.
    WebBrowser1->Hide();
    // 3
    ConfigIni = std::make_unique<TIniFile>(services_.startDir() + texts::kConfigFileName,
                                           RegionalSettings::FromLocale(),
                                           [this] { return services_.clock.Now(); });
    // 4-6
    FileListBox.SetMask(
        ConfigIni->ReadString(keys::kMain, keys::kImagesFileMask, keys::kDefaultImagesFileMask));
    // Depends on ConfigIni, so it cannot move above the ini creation.
    ReadImagesFolder();
    // 7
    NewFilesTimer->SetInterval(
        ConfigIni->ReadInteger(keys::kMain, keys::kNewFilesTimer, keys::kDefaultNewFilesTimer));
    NextImageTimer->SetInterval(
        ConfigIni->ReadInteger(keys::kMain, keys::kNextImageTimer, keys::kDefaultNextImageTimer));
    // 8-9
    MonitorIndex = ConfigIni->ReadInteger(keys::kMain, keys::kShowOnMonitor, 0);
    // Stretch is read from the kMain section, but keep-aspect-ratio is read from kMainLower.
    Image1->SetFitting(ConfigIni->ReadBool(keys::kMain, keys::kStretchImage, false),
                       ConfigIni->ReadBool(keys::kMainLower, keys::kKeepAspectRatio, true));
    Image1->SetAutoRotate(ConfigIni->ReadBool(keys::kMain, keys::kAutoRotate, true));
    // 10-11
    if (ConfigIni->ReadBool(keys::kMain, keys::kPollSourceDrive, false)) {
        PollDrive = true;
    }
    // Reset first, so KeepAwake is true only when the suppressor was actually activated.
    KeepAwake = false;
    if (ConfigIni->ReadBool(keys::kMain, keys::kStopScreenSaver, false)) {
        ScreenSaveSuppressor1.Activate();
        KeepAwake = true;
    }
    // 12
    RecordStartVolume();
    // 13-16
    PlaceOnMonitor();
    MainFrm.MakeBorderlessBlackOnTop();
    // 17
    const Bounds window = MainFrm.GetBounds();
    // The bounds were taken after PlaceOnMonitor, so the panel covers the placed window from its
    // own origin (0, 0).
    VideoPanel->AlignToClient();
    VideoPanel->SetBounds({0, 0, window.width, window.height});
    // 18-19: the listing is never a visible control here.
    MainFrm.HideCursor();
    // 20-21
    ShowFileNames = ConfigIni->ReadBool(keys::kMain, keys::kShowFileName, false);
    NoFilesLabel->SetBounds({0, 0, window.width, window.height});
    NoFilesLabel->MakeTransparent();
    // 22-23
    FileIndex = -1;
    // Also read from kMainLower, not kMain.
    PlaylistMode = ConfigIni->ReadBool(keys::kMainLower, keys::kUsePlaylist, false);
    // 24-25
    if (!PlaylistMode) {
        // Without a playlist, the schedule and both timers start here and the method ends. In
        // playlist mode they are not enabled here, and only the OpenPlaylist result is kept.
        Schedule->SetEnabled(true);
        NewFilesTimer->SetEnabled(true);
        NextImageTimer->SetEnabled(true);
        return;
    }
    playlistOpened_ = OpenPlaylist();
}

void TMainFrm::ReadImagesFolder() {
    const std::string startDir = services_.startDir();
    // The same key is read twice with the start folder as default, so the file list and the path
    // text always show the same folder.
    FileListBox.SetDirectory(ConfigIni->ReadString(keys::kMain, keys::kImagesFolder, startDir));
    filepath->SetText(ConfigIni->ReadString(keys::kMain, keys::kImagesFolder, startDir));
}

void TMainFrm::RecordStartVolume() {
    // A board without a sound output must still show its content: the failure is logged once
    // and the board leaves the volume alone for the rest of the run instead of stopping here.
    try {
        StartVolume = services_.volume.GetMasterVolume();
        // Set only after the read succeeds, so FormClose restores a volume that was really read.
        volumeControlled_ = true;
    } catch (const BoardError& error) {
        volumeControlled_ = false;
        try {
            WriteLog(error.what());
        } catch (const BoardError&) {
            // Start-up goes on all the same; there is nowhere else to say it.
        }
    }
}

void TMainFrm::PlaceOnMonitor() {
    const std::vector<Bounds> monitors = services_.monitors.List();
    // This is -1 for an empty monitor list. MonitorIndex then drops to -1 and the throw below
    // fires. A configured index of 5 with two monitors becomes 1.
    const int lastMonitor = static_cast<int>(monitors.size()) - 1;
    if (MonitorIndex > lastMonitor) {
        MonitorIndex = lastMonitor;
    }
    const int32_t offsetX = ConfigIni->ReadInteger(keys::kMain, keys::kOffsetX, 0);
    const int32_t offsetY = ConfigIni->ReadInteger(keys::kMain, keys::kOffsetY, 0);
    const int32_t maxWidth = ConfigIni->ReadInteger(keys::kMain, keys::kMaxWidth, 0);
    const int32_t maxHeight = ConfigIni->ReadInteger(keys::kMain, keys::kMaxHeight, 0);
    // A negative configured index is not raised to 0 and also ends here.
    if (MonitorIndex < 0) {
        throw BoardError("List index out of bounds (" + std::to_string(MonitorIndex) + ")");
    }
    const Bounds& monitor = monitors[static_cast<size_t>(MonitorIndex)];
    MainFrm.SetLeft(ClampToInt(int64_t{monitor.left} + offsetX));
    MainFrm.SetTop(ClampToInt(int64_t{monitor.top} + offsetY));
    // A max of 0 means the window uses the full monitor size.
    MainFrm.SetWidth(maxWidth != 0 ? maxWidth : monitor.width);
    MainFrm.SetHeight(maxHeight != 0 ? maxHeight : monitor.height);
}

void TMainFrm::FormClose() {
    // If the start volume could not be read, the volume is left alone at close too.
    if (volumeControlled_) {
        services_.volume.SetMasterVolume(StartVolume);
    }
    MediaPlayer1->Close();
}

}  // namespace orvessa
