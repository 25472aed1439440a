#pragma once

#include <memory>

#include "platform/formfactory.h"
#include "platform/machine.h"
#include "platform/qt/qtmainwindow.h"
#include "presenters/vlc/libvlc.h"

namespace orvessa::qt {

// Builds the real window and its child widgets; later children lie above earlier ones.
class QtFormFactory : public FormFactory {
  public:
    MainWindow& CreateMainWindow(std::function<bool()> onClose) override;
    std::unique_ptr<PictureControl> CreatePicture() override;
    std::unique_ptr<StatusLabel> CreateStatusLabel(const std::string& caption) override;
    std::unique_ptr<TextControl> CreateHiddenTextField(const std::string& text) override;
    std::unique_ptr<MediaPlayer> CreateMediaPlayer() override;
    std::unique_ptr<Panel> CreatePanel(const PanelDesign& design) override;
    std::unique_ptr<Control> CreateHiddenChild(const std::string& name) override;
    std::unique_ptr<WebBrowser> CreateWebBrowser() override;
    std::unique_ptr<Timer> CreateTimer(int32_t interval, bool enabled) override;
    bool VLCFound() override { return vlc_.Load(); }
    std::unique_ptr<VLCPlayer> CreateVLCPlayer() override;

    QtMainWindow& Window() { return *window_; }

  private:
    // Declared first: every VLC player made from it goes before it.
    LibVlc vlc_;
    std::unique_ptr<QtMainWindow> window_;
};

class QtMonitors : public Monitors {
  public:
    std::vector<Bounds> List() const override;
};

}  // namespace orvessa::qt
