/*
 * Copies decoded frames into one tightly packed image and puts it on an X window, with every
 * public call holding one mutex. SetWindow connects again when needed, checks the window's pixel
 * format and makes a graphics context. Paint copies a frame row by row into the image that
 * ImageOfSize provides and calls Put, and Repaint calls Put again with the stored frame. The image
 * is a System V shared segment attached on both sides when the server has the shared-memory
 * extension; otherwise it is a local buffer sent in strips of plain put requests, and sharing
 * stays off until a reconnect. Put waits for the server each time, so the image is free again when
 * it returns.
 */
#include "presenters/video/framepainter.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/boarderror.h"

namespace orvessa {

namespace {

constexpr int kBytesPerPixel = 4;

// The reply of an xcb request, freed with it.
template <typename Reply>
struct ReplyOf {
    // Owns a reply that may be null; freeing null does nothing.
    explicit ReplyOf(Reply* reply) : value(reply) {}
    ~ReplyOf() { std::free(value); }
    ReplyOf(const ReplyOf&) = delete;
    ReplyOf& operator=(const ReplyOf&) = delete;
    Reply* value;
};

// Searches every screen's allowed depths for the visual with this id; null when none has it.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem > 0;
             xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem > 0;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id) {
                    return visual.data;
                }
            }
        }
    }
    return nullptr;
}

// Bits a pixel takes in memory at this depth, from the server's pixmap formats; 0 for a depth the
// server does not list.
uint8_t BitsPerPixelOfDepth(const xcb_setup_t* setup, uint8_t depth) {
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0;
         xcb_format_next(&format)) {
        if (format.data->depth == depth) {
            return format.data->bits_per_pixel;
        }
    }
    return 0;
}

}  // namespace

FramePainter::~FramePainter() {
    if (connection_ == nullptr) {
        return;
    }
    // The segment is released before disconnecting, since the detach request needs the connection.
    ReleaseSharedImage();
    xcb_disconnect(connection_);
}

void FramePainter::SetWindow(uint32_t window) {
    const std::lock_guard lock(mutex_);
    Connect();
    CheckPixelFormat(window);
    // A context made for an earlier window is freed; after a reconnect graphicsContext_ is 0,
    // because the old context went with the server.
    if (graphicsContext_ != 0) {
        xcb_free_gc(connection_, graphicsContext_);
    }
    graphicsContext_ = xcb_generate_id(connection_);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, graphicsContext_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    window_ = window;
    // The stored frame belonged to the old window, so Repaint draws nothing until the next Paint.
    frameWidth_ = 0;
    frameHeight_ = 0;
}

void FramePainter::Detach() {
    const std::lock_guard lock(mutex_);
    // The connection, context and image stay for the next SetWindow; only drawing stops.
    window_ = 0;
    frameWidth_ = 0;
    frameHeight_ = 0;
}

void FramePainter::Paint(const uint8_t* pixels, int stride, int width, int height) {
    const std::lock_guard lock(mutex_);
    // Frames before SetWindow or after Detach, and empty frames, are dropped.
    if (window_ == 0 || width <= 0 || height <= 0) {
        return;
    }
    // The copy drops the source's row padding: a 1280-pixel frame with a stride of 5184 is stored
    // at 5120 bytes a row.
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    uint8_t* image = ImageOfSize(rowBytes * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::memcpy(image + rowBytes * static_cast<size_t>(row),
                    pixels + static_cast<ptrdiff_t>(stride) * row, rowBytes);
    }
    frameWidth_ = width;
    frameHeight_ = height;
    Put();
}

void FramePainter::Repaint() {
    const std::lock_guard lock(mutex_);
    if (window_ != 0 && frameWidth_ > 0) {
        Put();
    }
}

void FramePainter::Connect() {
    // A live connection is kept; one with an error is replaced.
    if (connection_ != nullptr && xcb_connection_has_error(connection_) == 0) {
        return;
    }
    if (connection_ != nullptr) {
        // The server went away, and what it shared and held for us with it.
        xcb_disconnect(connection_);
        if (sharedImage_ != nullptr) {
            shmdt(sharedImage_);
        }
        sharedImage_ = nullptr;
        sharedCapacity_ = 0;
        // The new server is offered shared memory again.
        sharingFailed_ = false;
        graphicsContext_ = 0;
    }
    // A null display name means the display named in the DISPLAY environment variable.
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection in an error state rather than null, so its error state is
    // checked; it stays in connection_ and the next Connect replaces it.
    if (xcb_connection_has_error(connection_) != 0) {
        throw BoardError("The video output cannot reach the display.");
    }
}

void FramePainter::CheckPixelFormat(uint32_t window) {
    const ReplyOf attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    const ReplyOf geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // Either request failing leaves its reply null.
    if (attributes.value == nullptr || geometry.value == nullptr) {
        throw BoardError("The video window is gone.");
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes.value->visual);
    // BGRx in memory is 0x00RRGGBB read least significant byte first.
    const bool bgrx = visual != nullptr && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                      visual->red_mask == 0xFF0000 && visual->green_mask == 0x00FF00 &&
                      visual->blue_mask == 0x0000FF &&
                      BitsPerPixelOfDepth(setup, geometry.value->depth) == 32 &&
                      setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (!bgrx) {
        throw BoardError("The display's pixel format is not one the video output can draw.");
    }
    // Kept for the put requests, which must name the window's depth.
    depth_ = geometry.value->depth;
}

uint8_t* FramePainter::ImageOfSize(size_t bytes) {
    // A frame that fits reuses the segment, and a larger one gets a new segment. Once sharing has
    // failed, every frame goes to ownImage_.
    if (!sharingFailed_ && (bytes <= sharedCapacity_ || ShareImage(bytes))) {
        return sharedImage_;
    }
    sharingFailed_ = true;
    ownImage_.resize(bytes);
    return ownImage_.data();
}

bool FramePainter::ShareImage(size_t bytes) {
    // The old segment goes first, so a failed attempt leaves none and ImageOfSize falls back to
    // ownImage_.
    ReleaseSharedImage();
    // A request of an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) {
        return false;
    }
    // IPC_PRIVATE makes a fresh segment, readable and writable by this user only.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    // shmat reports failure as (void*)-1, not null.
    void* address = shmat(id, nullptr, 0);
    const uint32_t segment = xcb_generate_id(connection_);
    // The checked attach waits for the server's answer; the final 1 attaches it read-only, as the
    // server only reads frames.
    xcb_generic_error_t* error =
        address == reinterpret_cast<void*>(-1)
            ? nullptr
            : xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment,
                                                                    static_cast<uint32_t>(id), 1));
    // Once both sides are attached, or one failed, the segment goes with the last detach.
    shmctl(id, IPC_RMID, nullptr);
    if (address == reinterpret_cast<void*>(-1)) {
        return false;
    }
    if (error != nullptr) {
        // A server on another machine, or one that may not open our memory.
        std::free(error);
        shmdt(address);
        return false;
    }
    // segment_ names the segment in later put and detach requests.
    sharedImage_ = static_cast<uint8_t*>(address);
    sharedCapacity_ = bytes;
    segment_ = segment;
    return true;
}

void FramePainter::ReleaseSharedImage() {
    if (sharedImage_ == nullptr) {
        return;
    }
    // The server detaches and is waited for before the memory is unmapped here.
    xcb_shm_detach(connection_, segment_);
    WaitForServer();
    shmdt(sharedImage_);
    sharedImage_ = nullptr;
    sharedCapacity_ = 0;
}

void FramePainter::Put() {
    // Sharing failed here means the frame sits in ownImage_, not in the segment.
    if (sharingFailed_) {
        PutInStrips();
    } else {
        // The shared put names the segment at offset 0 instead of carrying the pixels; sizes go as
        // 16-bit X values.
        const auto width = static_cast<uint16_t>(frameWidth_);
        const auto height = static_cast<uint16_t>(frameHeight_);
        xcb_shm_put_image(connection_, window_, graphicsContext_, width, height, 0, 0, width,
                          height, 0, 0, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    }
    // The next frame overwrites the image: the server must have read this one first.
    WaitForServer();
}

void FramePainter::PutInStrips() {
    const size_t rowBytes = static_cast<size_t>(frameWidth_) * kBytesPerPixel;
    // The request's length is counted in 4-byte units, its header included.
    const size_t room = static_cast<size_t>(xcb_get_maximum_request_length(connection_)) * 4;
    // 64 bytes leave room for the request header. With a maximum of 262144 units (1048576 bytes)
    // and a 1920-pixel frame (7680 bytes a row), (1048576 - 64) / 7680 gives 136 rows a strip; at
    // least one row is sent and at most the whole frame.
    const size_t fitting =
        std::clamp<size_t>((room - 64) / rowBytes, 1, static_cast<size_t>(frameHeight_));
    const int rowsPerStrip = static_cast<int>(fitting);
    for (int top = 0; top < frameHeight_; top += rowsPerStrip) {
        // The last strip takes only the rows that remain: a 300-row frame in strips of 136 ends
        // with 28.
        const int rows = std::min(rowsPerStrip, frameHeight_ - top);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, graphicsContext_,
                      static_cast<uint16_t>(frameWidth_), static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(top), 0, depth_,
                      static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                      ownImage_.data() + rowBytes * static_cast<size_t>(top));
    }
}

void FramePainter::WaitForServer() {
    // A reply comes only after every request before it has been carried out.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

}  // namespace orvessa
