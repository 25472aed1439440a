// The steps every video and every presentation goes through before its player takes it.
#include "app/boardtexts.h"
#include "app/mainfrm.h"

namespace orvessa {

void TMainFrm::VideoEntry(const std::string& path) {
    WebBrowser1->Hide();
    NextImageTimer->SetEnabled(false);
    // No schedule decision may interrupt a clip; the clip's end switches it on again.
    Schedule->SetEnabled(false);
    SetSoundForItem();
    services_.videoPresenter.Present(path);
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
