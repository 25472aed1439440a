#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/mediaplayer.h"
#include "platform/timer.h"
#include "platform/vlcplayer.h"
#include "platform/webbrowser.h"

namespace orvessa {

struct PanelDesign {
    std::string caption;
    bool raisedBevel = false;
    // Caption in red, centred; otherwise the panel shows no text.
    bool redCaption = false;
};

// Builds the main window and its children. The board calls the Create functions in the order
// the children are to be stacked: each child lies above those created before it, and the
// picture and the status label lie below every other child.
class FormFactory {
  public:
    virtual ~FormFactory() = default;

    // The one window, as designed: caption "Orvessa", client area 819 by 536. onClose runs the
    // close handling when the window is asked to close; when it returns false the close does
    // not complete and the window stays.
    virtual MainWindow& CreateMainWindow(std::function<bool()> onClose) = 0;
    virtual std::unique_ptr<PictureControl> CreatePicture() = 0;
    virtual std::unique_ptr<StatusLabel> CreateStatusLabel(const std::string& caption) = 0;
    virtual std::unique_ptr<TextControl> CreateHiddenTextField(const std::string& text) = 0;
    virtual std::unique_ptr<MediaPlayer> CreateMediaPlayer() = 0;
    virtual std::unique_ptr<Panel> CreatePanel(const PanelDesign& design) = 0;
    // A hidden child that stands where a presenter's surface goes.
    virtual std::unique_ptr<Control> CreateHiddenChild(const std::string& name) = 0;
    // The hidden browser control for web pages.
    virtual std::unique_ptr<WebBrowser> CreateWebBrowser() = 0;
    virtual std::unique_ptr<Timer> CreateTimer(int32_t interval, bool enabled) = 0;
    // True when VLC's library loads and starts on this machine; tried again at each call
    // until it does.
    virtual bool VLCFound() = 0;
    // VLC's player control, created after the window's designed children and above them all.
    virtual std::unique_ptr<VLCPlayer> CreateVLCPlayer() = 0;
};

}  // namespace orvessa
