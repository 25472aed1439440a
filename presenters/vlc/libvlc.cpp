/*
 * Loads libVLC at run time with dlopen, looks up each function the players use into a table typed
 * by VLC's header, and starts one VLC instance with fixed arguments. Load may be called again
 * after any failure and retries only the step that failed. The instance is released when this
 * object goes, but the library stays mapped.
 */
#include "presenters/vlc/libvlc.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>

namespace orvessa {

namespace {

// What suits a board: video into the window we give it through its own X connection, nothing
// drawn over the clip, the screen saver left to the board, and no messages on the console.
constexpr std::array kArguments = {"--no-xlib", "--vout=xcb_x11",           "--no-video-title-show",
                                   "--no-osd",  "--no-disable-screensaver", "--quiet"};

// Casts dlsym's result to the header's pointer type; a missing symbol gives a null pointer and
// false.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

}  // namespace

std::string LibVlc::LibraryName() {
    // An unset or empty variable falls back to the default name.
    const char* named = std::getenv("ORVESSA_LIBVLC");
    return named != nullptr && *named != '\0' ? named : "libvlc.so.5";
}

LibVlc::~LibVlc() {
    if (instance_ != nullptr) {
        functions_.release(instance_);
    }
    // The library stays loaded: its plug-ins may still have threads winding down.
}

bool LibVlc::Load() {
    if (instance_ != nullptr) {
        return true;
    }
    if (library_ == nullptr) {
        // RTLD_NOW resolves VLC's own symbols right away, so a broken install fails here;
        // RTLD_LOCAL keeps them out of later symbol lookups.
        library_ = dlopen(LibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library_ == nullptr) {
            return false;
        }
        // One missing function makes the library unusable: it is closed and library_ cleared, so
        // the next Load tries dlopen again.
        if (!ResolveFunctions()) {
            dlclose(library_);
            library_ = nullptr;
            return false;
        }
    }
    // Also reached when the library loaded on an earlier call but the instance failed; only the
    // instance is tried again then.
    instance_ = functions_.newInstance(static_cast<int>(kArguments.size()), kArguments.data());
    return instance_ != nullptr;
}

bool LibVlc::ResolveFunctions() {
    Functions& f = functions_;
    // The && chain stops at the first missing name, leaving the later entries unset.
    return Resolve(library_, "libvlc_new", f.newInstance) &&
           Resolve(library_, "libvlc_release", f.release) &&
           Resolve(library_, "libvlc_media_player_new", f.playerNew) &&
           Resolve(library_, "libvlc_media_player_release", f.playerRelease) &&
           Resolve(library_, "libvlc_media_player_set_xwindow", f.playerSetXWindow) &&
           Resolve(library_, "libvlc_media_player_set_media", f.playerSetMedia) &&
           Resolve(library_, "libvlc_media_player_play", f.playerPlay) &&
           Resolve(library_, "libvlc_media_player_stop", f.playerStop) &&
           Resolve(library_, "libvlc_media_player_get_time", f.playerGetTime) &&
           Resolve(library_, "libvlc_media_player_event_manager", f.playerEventManager) &&
           Resolve(library_, "libvlc_event_attach", f.eventAttach) &&
           Resolve(library_, "libvlc_event_detach", f.eventDetach) &&
           Resolve(library_, "libvlc_media_new_location", f.mediaNewLocation) &&
           Resolve(library_, "libvlc_media_release", f.mediaRelease) &&
           Resolve(library_, "libvlc_video_set_key_input", f.videoSetKeyInput) &&
           Resolve(library_, "libvlc_video_set_mouse_input", f.videoSetMouseInput) &&
           Resolve(library_, "libvlc_video_set_aspect_ratio", f.videoSetAspectRatio);
}

}  // namespace orvessa
