/*
 * Builds each simulated control on the shared virtual clock, keeping the window, plus raw pointers
 * to the media player and the latest VLC player, so tests can reach them after the caller takes
 * ownership.
 */
#include "platform/sim/simform.h"

namespace orvessa::sim {

MainWindow& SimFormFactory::CreateMainWindow(std::function<bool()> onClose) {
    // A second call replaces the window and destroys the one before it.
    window_ = std::make_unique<SimMainWindow>(std::move(onClose));
    return *window_;
}

std::unique_ptr<PictureControl> SimFormFactory::CreatePicture() {
    // The picture control is aligned to the client area: it is always as large as the window.
    return std::make_unique<SimPicture>([this] {
        // Reads window_ at each load, so CreateMainWindow must have run first, and the factory
        // must outlive the picture.
        const Bounds window = window_->GetBounds();
        // The origin is always 0,0: a window at 100,50 sized 1920x1080 gives 0,0,1920,1080.
        return Bounds{0, 0, window.width, window.height};
    });
}

std::unique_ptr<StatusLabel> SimFormFactory::CreateStatusLabel(const std::string& caption) {
    return std::make_unique<SimStatusLabel>(caption);
}

std::unique_ptr<TextControl> SimFormFactory::CreateHiddenTextField(const std::string& text) {
    return std::make_unique<SimTextControl>(text, false);
}

std::unique_ptr<orvessa::MediaPlayer> SimFormFactory::CreateMediaPlayer() {
    // The clips go by reference, so tests may script more after this.
    auto player = std::make_unique<SimMediaPlayer>(clock_, clips);
    mediaPlayer_ = player.get();
    return player;
}

std::unique_ptr<Panel> SimFormFactory::CreatePanel(const PanelDesign& design) {
    return std::make_unique<SimPanel>(design.caption);
}

std::unique_ptr<Control> SimFormFactory::CreateHiddenChild(const std::string&) {
    return std::make_unique<SimControl>(false);
}

std::unique_ptr<WebBrowser> SimFormFactory::CreateWebBrowser() {
    return std::make_unique<SimWebBrowser>(clock_, pages);
}

std::unique_ptr<Timer> SimFormFactory::CreateTimer(int32_t interval, bool enabled) {
    return std::make_unique<SimTimer>(clock_, interval, enabled);
}

std::unique_ptr<orvessa::VLCPlayer> SimFormFactory::CreateVLCPlayer() {
    auto player = std::make_unique<SimVLCPlayer>(clock_, vlcClips);
    vlcPlayer_ = player.get();
    ++vlcPlayersCreated_;
    return player;
}

}  // namespace orvessa::sim
