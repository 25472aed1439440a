/*
 * Creates the board's window and every control on Qt. CreateMainWindow must come first, because
 * each other creator parents its widget to window_, and pictures and aligned panels also register
 * with it. The factory keeps ownership of the window; every control is returned to the caller.
 * Media players get their own timer, created disabled.
 */
#include "platform/qt/qtform.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/qtcontrols.h"
#include "platform/qt/qttimer.h"
#include "presenters/video/gstmediaplayer.h"
#include "presenters/vlc/qtvlcplayer.h"
#include "presenters/web/qtwebbrowser.h"

namespace orvessa::qt {

MainWindow& QtFormFactory::CreateMainWindow(std::function<bool()> onClose) {
    // Calling this again replaces the window that earlier controls were parented to.
    window_ = std::make_unique<QtMainWindow>(std::move(onClose));
    return *window_;
}

std::unique_ptr<PictureControl> QtFormFactory::CreatePicture() {
    auto picture = std::make_unique<QtPicture>(window_.get());
    // The window resizes the picture with itself from now on, so the picture always covers the
    // client area.
    window_->KeepFilled(*picture);
    return picture;
}

std::unique_ptr<StatusLabel> QtFormFactory::CreateStatusLabel(const std::string& caption) {
    return std::make_unique<QtStatusLabel>(window_.get(), caption);
}

std::unique_ptr<TextControl> QtFormFactory::CreateHiddenTextField(const std::string& text) {
    return std::make_unique<QtTextField>(window_.get(), text);
}

std::unique_ptr<MediaPlayer> QtFormFactory::CreateMediaPlayer() {
    // The timer starts disabled with interval 0, so the player decides when and how often it runs.
    return std::make_unique<GstMediaPlayer>(std::make_unique<QtTimer>(0, false));
}

std::unique_ptr<Panel> QtFormFactory::CreatePanel(const PanelDesign& design) {
    return std::make_unique<QtPanel>(window_.get(), design,
                                     [this](QWidget& child) { window_->KeepFilled(child); });
}

std::unique_ptr<Control> QtFormFactory::CreateHiddenChild(const std::string& name) {
    return std::make_unique<QtHiddenChild>(window_.get(), QString::fromStdString(name));
}

std::unique_ptr<WebBrowser> QtFormFactory::CreateWebBrowser() {
    return std::make_unique<QtWebBrowser>(window_.get());
}

std::unique_ptr<Timer> QtFormFactory::CreateTimer(int32_t interval, bool enabled) {
    return std::make_unique<QtTimer>(interval, enabled);
}

std::unique_ptr<VLCPlayer> QtFormFactory::CreateVLCPlayer() {
    // Every VLC player made by this factory shares the same vlc_ member.
    auto player =
        std::make_unique<QtVLCPlayer>(window_.get(), vlc_, std::make_unique<QtTimer>(0, false));
    // Above every child made before it.
    player->raise();
    return player;
}

// There is one entry per screen, in desktop coordinates. Each entry is the screen's full geometry,
// not only its available area.
std::vector<Bounds> QtMonitors::List() const {
    std::vector<Bounds> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect full = screen->geometry();
        monitors.push_back({full.x(), full.y(), full.width(), full.height()});
    }
    return monitors;
}

}  // namespace orvessa::qt
