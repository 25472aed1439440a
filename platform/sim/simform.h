#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/formfactory.h"
#include "platform/sim/simcontrols.h"
#include "platform/sim/simmediaplayer.h"
#include "platform/sim/simvlcplayer.h"
#include "platform/sim/simwebbrowser.h"
#include "platform/sim/virtualclock.h"

namespace orvessa::sim {

// Builds the simulated window and keeps a typed view of each child for the tests.
class SimFormFactory : public FormFactory {
  public:
    explicit SimFormFactory(VirtualClock& clock) : clock_(clock) {}

    MainWindow& CreateMainWindow(std::function<bool()> onClose) override;
    std::unique_ptr<PictureControl> CreatePicture() override;
    std::unique_ptr<StatusLabel> CreateStatusLabel(const std::string& caption) override;
    std::unique_ptr<TextControl> CreateHiddenTextField(const std::string& text) override;
    std::unique_ptr<orvessa::MediaPlayer> CreateMediaPlayer() override;
    std::unique_ptr<Panel> CreatePanel(const PanelDesign& design) override;
    std::unique_ptr<Control> CreateHiddenChild(const std::string& name) override;
    std::unique_ptr<WebBrowser> CreateWebBrowser() override;
    std::unique_ptr<Timer> CreateTimer(int32_t interval, bool enabled) override;
    bool VLCFound() override { return vlcInstalled; }
    std::unique_ptr<orvessa::VLCPlayer> CreateVLCPlayer() override;

    SimMainWindow& Window() { return *window_; }
    SimMediaPlayer& MediaPlayer() { return *mediaPlayer_; }
    // The last VLC control made; nullptr before the first.
    SimVLCPlayer* VLCPlayer() { return vlcPlayer_; }
    int VLCPlayersCreated() const { return vlcPlayersCreated_; }
    // What the media player's clips do, by path, and VLC's, by URL.
    SimClips clips;
    SimClips vlcClips;
    // How each address loads in the browser.
    std::map<std::string, SimPage> pages;
    bool vlcInstalled = true;

  private:
    VirtualClock& clock_;
    std::unique_ptr<SimMainWindow> window_;
    SimMediaPlayer* mediaPlayer_ = nullptr;
    SimVLCPlayer* vlcPlayer_ = nullptr;
    int vlcPlayersCreated_ = 0;
};

}  // namespace orvessa::sim
