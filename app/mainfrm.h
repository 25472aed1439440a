#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "app/boardservices.h"
#include "platform/config/inifile.h"
#include "platform/filelisting.h"
#include "platform/formfactory.h"

namespace orvessa {

// The board's one window: its children, its timers and every handler that runs on them.
// Each concern lives in its own file: startup.cpp, slidecycle.cpp, errorlog.cpp,
// folderpolling.cpp, mediaentries.cpp, webpage.cpp, playlist.cpp, schedule.cpp.
class TMainFrm {
  public:
    // Creates every child and timer in stacking order, then runs FormCreate.
    TMainFrm(FormFactory& factory, BoardServices& services);
    TMainFrm(const TMainFrm&) = delete;
    TMainFrm& operator=(const TMainFrm&) = delete;

    void FormCreate();
    void FormClose();
    // The slide tick.
    void NextImageTimerTimer();
    // Re-reads the folder and acts on the control files.
    void NewFilesTimerTimer();
    // Decides from the clock and config.ini whether the board is on or dark.
    void ScheduleTimer();
    // The built-in player's clip is over: the next item follows at once.
    void MediaPlayer1Notify();
    // VLC's clip is over: the control goes and the next item follows at once.
    void OnMediaPlayerEndReached();
    // The browser's events, and the slow scroll of a shown page.
    void WebBrowser1DocumentComplete();
    void WebBrowser1NavigateError();
    void WBScrollTimer();
    // Appends one dated line to ERROR.LOG beside the program; throws when it cannot.
    void WriteLog(const std::string& text);

    MainWindow& MainFrm;
    std::unique_ptr<PictureControl> Image1;
    std::unique_ptr<StatusLabel> NoFilesLabel;
    FileListing FileListBox;
    std::unique_ptr<TextControl> filepath;
    std::unique_ptr<MediaPlayer> MediaPlayer1;
    std::unique_ptr<Panel> VideoPanel;
    std::unique_ptr<WebBrowser> WebBrowser1;
    std::unique_ptr<Control> TransparentRichEdit1;
    std::unique_ptr<Panel> BlankPanel;
    std::unique_ptr<Control> OleContainer1;
    TWexUtil& WexUtil;
    ScreenSaverSuppressor& ScreenSaveSuppressor1;

    std::unique_ptr<Timer> NewFilesTimer;
    std::unique_ptr<Timer> NextImageTimer;
    std::unique_ptr<Timer> WBScroll;
    std::unique_ptr<Timer> Schedule;

    // Empty until the first VLC clip, then kept for the run.
    std::unique_ptr<orvessa::VLCPlayer> VLCPlayer;
    std::unique_ptr<TIniFile> ConfigIni;
    std::unique_ptr<TIniFile> PlaylistIni;
    // Zero until start-up sets -1, as a program-wide integer starts.
    int32_t FileIndex = 0;
    int32_t PlaylistItem = 0;
    int32_t MonitorIndex = 0;
    float StartVolume = 0.0f;
    bool PlaylistMode = false;
    bool ShowFileNames = false;
    bool PollDrive = false;
    bool KeepAwake = false;

  private:
    // Start-up.
    void ReadImagesFolder();
    void PlaceOnMonitor();
    void RecordStartVolume();
    // The playlist.
    bool OpenPlaylist();
    bool SelectPlaylistItem();
    void PauseUntilScheduleCheck();
    // The schedule.
    bool TodayIsHoliday();
    void BlankBoard();
    // The slide tick.
    void PollSourceDrive();
    bool ShowEmptyListing();
    void ShowCurrentEntry();
    void ShowEntry(const std::string& entry);
    void OverlayStep();
    // Video and presentation items.
    void VideoEntry(const std::string& path);
    void PlayWithMediaPlayer(const std::string& path);
    void PlayVLC(int top, int left, int width, int height, const std::string& videofile);
    void ReportVLCNotFound();
    void PresentationEntry(const std::string& path);
    void WebPageEntry(const std::string& path);
    void SetSoundForItem();
    void HandleTickError(const std::exception& error);
    void ReportLogFailure(const std::exception_ptr& failure);

    // Runs a handler other than the slide tick while the board runs: what escapes goes to the
    // standard error report.
    void Guarded(const std::function<void()>& handler);
    // The standard error report, or the standard error stream once the program is ending.
    void ReportError(const std::string& text);
    bool CloseQuery();

    FormFactory& factory_;
    BoardServices& services_;
    Application& application_;
    // False when the master volume could not be read at start-up: the board then runs
    // without touching the volume.
    bool volumeControlled_ = false;
    bool playlistOpened_ = false;
};

}  // namespace orvessa
