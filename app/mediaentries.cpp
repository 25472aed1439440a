// Video and presentation items: the steps before a player takes them, and the built-in
// player's end of clip.
#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/fileurl.h"

namespace orvessa {

void TMainFrm::VideoEntry(const std::string& path) {
    WebBrowser1->Hide();
    NextImageTimer->SetEnabled(false);
    // No schedule decision may interrupt a clip; the clip's end switches it on again.
    Schedule->SetEnabled(false);
    SetSoundForItem();
    if (ConfigIni->ReadBool(keys::kMain, keys::kUseVLC, false)) {
        const Bounds window = MainFrm.GetBounds();
        PlayVLC(0, 0, window.width, window.height, path);
        return;
    }
    PlayWithMediaPlayer(path);
}

void TMainFrm::PlayWithMediaPlayer(const std::string& path) {
    VideoPanel->Show();
    MediaPlayer1->SetDisplay(*VideoPanel);
    MediaPlayer1->Close();
    MediaPlayer1->SetFileName(path);
    MediaPlayer1->Open();
    // The panel fills the window from its corner, so the clip is stretched over all of it.
    MediaPlayer1->SetDisplayRect(VideoPanel->GetBounds());
    MediaPlayer1->Rewind();
    MediaPlayer1->SetNotify(true);
    MediaPlayer1->Play();
}

void TMainFrm::MediaPlayer1Notify() {
    MediaPlayer1->Close();
    Schedule->SetEnabled(true);
    NextImageTimer->SetEnabled(true);
    NextImageTimerTimer();
}

void TMainFrm::PlayVLC(int top, int left, int width, int height, const std::string& videofile) {
    if (!factory_.VLCFound()) {
        ReportVLCNotFound();
        return;
    }
    if (!VLCPlayer) {
        VLCPlayer = factory_.CreateVLCPlayer();
    }
    VLCPlayer->SetBranding(false);
    VLCPlayer->SetToolbar(false);
    VLCPlayer->SetBounds({left, top, width, height});
    VLCPlayer->Show();
    VLCPlayer->SetOnMediaPlayerEndReached(
        [this] { Guarded([this] { OnMediaPlayerEndReached(); }); });
    VLCPlayer->PlaylistStop();
    VLCPlayer->PlaylistClear();
    VLCPlayer->PlaylistAdd("file:///" + EncodeUrlPath(videofile));
    VLCPlayer->PlaylistPlay();
}

void TMainFrm::OnMediaPlayerEndReached() {
    VLCPlayer->Hide();
    Schedule->SetEnabled(true);
    NextImageTimer->SetEnabled(true);
    NextImageTimerTimer();
}

void TMainFrm::ReportVLCNotFound() {
    // The clip is skipped after one interval.
    NoFilesLabel->SetText(texts::kVLCNotFound);
    NoFilesLabel->Show();
    NextImageTimer->SetEnabled(true);
    Schedule->SetEnabled(true);
}

void TMainFrm::PresentationEntry(const std::string& path) {
    WebBrowser1->Hide();
    VideoPanel->Show();
    SetSoundForItem();
    services_.presentationPresenter.Present(path);
}

void TMainFrm::SetSoundForItem() {
    if (!volumeControlled_) {
        return;
    }
    const bool silent = ConfigIni->ReadBool(keys::kMain, keys::kNoSound, false);
    services_.volume.SetMasterVolume(silent ? 0.0f : StartVolume);
}

}  // namespace orvessa
