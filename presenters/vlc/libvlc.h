#pragma once

#include <vlc/vlc.h>

#include <string>

namespace orvessa {

// VLC's library, loaded when the first VLC clip asks for it: the program has no link to it and
// runs the same on a machine without VLC. Lives as long as anything made from it.
class LibVlc {
  public:
    // The functions used, typed by VLC's own header.
    struct Functions {
        decltype(&libvlc_new) newInstance;
        decltype(&libvlc_release) release;
        decltype(&libvlc_media_player_new) playerNew;
        decltype(&libvlc_media_player_release) playerRelease;
        decltype(&libvlc_media_player_set_xwindow) playerSetXWindow;
        decltype(&libvlc_media_player_set_media) playerSetMedia;
        decltype(&libvlc_media_player_play) playerPlay;
        decltype(&libvlc_media_player_stop) playerStop;
        decltype(&libvlc_media_player_get_time) playerGetTime;
        decltype(&libvlc_media_player_event_manager) playerEventManager;
        decltype(&libvlc_event_attach) eventAttach;
        decltype(&libvlc_event_detach) eventDetach;
        decltype(&libvlc_media_new_location) mediaNewLocation;
        decltype(&libvlc_media_release) mediaRelease;
        decltype(&libvlc_video_set_key_input) videoSetKeyInput;
        decltype(&libvlc_video_set_mouse_input) videoSetMouseInput;
        decltype(&libvlc_video_set_aspect_ratio) videoSetAspectRatio;
    };

    // The library file: "libvlc.so.5", or what ORVESSA_LIBVLC names.
    static std::string LibraryName();

    LibVlc() = default;
    ~LibVlc();
    LibVlc(const LibVlc&) = delete;
    LibVlc& operator=(const LibVlc&) = delete;

    // Loads the library and starts VLC; false while either fails, and tried again at the next
    // call, so that a VLC installed later is found.
    bool Load();
    // Only after Load succeeded.
    const Functions& Api() const { return functions_; }
    libvlc_instance_t* Instance() const { return instance_; }

  private:
    bool ResolveFunctions();

    void* library_ = nullptr;
    Functions functions_{};
    libvlc_instance_t* instance_ = nullptr;
};

}  // namespace orvessa
