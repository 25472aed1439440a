#include "presenters/vlc/qtvlcplayer.h"

#include <QMetaObject>

#include "platform/boarderror.h"

namespace orvessa {

namespace {

constexpr libvlc_event_type_t kEndEvents[] = {libvlc_MediaPlayerEndReached,
                                              libvlc_MediaPlayerEncounteredError};

}  // namespace

VLCSurface::VLCSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QtVLCPlayer::QtVLCPlayer(QWidget* window, const LibVlc& vlc, std::unique_ptr<Timer> watchTimer)
    : QtChild(window),
      api_(vlc.Api()),
      instance_(vlc.Instance()),
      player_(api_.playerNew(instance_)),
      watch_(
          std::move(watchTimer),
          [this] { return static_cast<int64_t>(api_.playerGetTime(player_)); },
          // Reported like an end, by a posted message: the handler never runs inside the
          // watch's own timer tick.
          [this] { PostEnd(playback_); }) {
    if (player_ == nullptr) {
        throw BoardError("VLC cannot make a player.");
    }
    hide();
    api_.playerSetXWindow(player_, static_cast<uint32_t>(winId()));
    // The board takes no input: keys and clicks never reach VLC.
    api_.videoSetKeyInput(player_, 0);
    api_.videoSetMouseInput(player_, 0);
    libvlc_event_manager_t* events = api_.playerEventManager(player_);
    for (const libvlc_event_type_t type : kEndEvents) {
        api_.eventAttach(events, type, &QtVLCPlayer::OnPlayerEvent, this);
    }
}

QtVLCPlayer::~QtVLCPlayer() {
    watch_.Stop();
    libvlc_event_manager_t* events = api_.playerEventManager(player_);
    for (const libvlc_event_type_t type : kEndEvents) {
        api_.eventDetach(events, type, &QtVLCPlayer::OnPlayerEvent, this);
    }
    // Stopped while its window still exists.
    api_.playerStop(player_);
    api_.playerRelease(player_);
}

void QtVLCPlayer::SetBounds(const Bounds& bounds) {
    QtChild::SetBounds(bounds);
    StretchToWindow();
}

void QtVLCPlayer::PlaylistStop() {
    ++playback_;
    watch_.Stop();
    if (playing_) {
        // On the window's thread, never inside VLC's event: stopping there would deadlock.
        api_.playerStop(player_);
        playing_ = false;
    }
}

int QtVLCPlayer::PlaylistAdd(const std::string& url) {
    playlist_.push_back(url);
    return static_cast<int>(playlist_.size()) - 1;
}

void QtVLCPlayer::PlaylistPlay() {
    if (playlist_.empty()) {
        return;
    }
    libvlc_media_t* media = api_.mediaNewLocation(instance_, playlist_.front().c_str());
    if (media == nullptr) {
        throw BoardError("VLC cannot open " + playlist_.front());
    }
    api_.playerSetMedia(player_, media);
    api_.mediaRelease(media);
    StretchToWindow();
    ++playback_;
    if (api_.playerPlay(player_) != 0) {
        throw BoardError("VLC cannot play " + playlist_.front());
    }
    playing_ = true;
    watch_.Start();
}

void QtVLCPlayer::OnPlayerEvent(const libvlc_event_t*, void* player) {
    auto* self = static_cast<QtVLCPlayer*>(player);
    self->PostEnd(self->playback_);
}

void QtVLCPlayer::PostEnd(uint64_t playback) {
    QMetaObject::invokeMethod(
        &endReceiver_, [this, playback] { DeliverEnd(playback); }, Qt::QueuedConnection);
}

void QtVLCPlayer::DeliverEnd(uint64_t playback) {
    if (playback != playback_ || !playing_) {
        return;
    }
    // The clip is over for the board; the player itself is stopped by the next clip's stop.
    ++playback_;
    watch_.Stop();
    const std::function<void()> handler = onEndReached_;
    if (handler) {
        handler();
    }
}

void QtVLCPlayer::StretchToWindow() {
    // VLC fills the window when told the picture has the window's own proportions.
    const std::string ratio = std::to_string(width()) + ":" + std::to_string(height());
    api_.videoSetAspectRatio(player_, ratio.c_str());
}

}  // namespace orvessa
