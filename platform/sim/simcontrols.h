/*
 * Simulated controls record each request as state that tests can read back, instead of drawing
 * anything. SimControl holds visibility and bounds; the text, label and panel variants layer text
 * and flags on it; the picture decodes for real through a client-area callback; the main window
 * keeps bounds, flags and counters, and decides closing through its callback.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/controls.h"
#include "platform/picture/picture.h"

namespace orvessa::sim {

// The recorded state of a child control.
class SimControl : public virtual Control {
  public:
    // Each variant passes its starting visibility: labels and pictures start shown, panels and
    // hidden fields start hidden.
    explicit SimControl(bool visible) : visible_(visible) {}
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    bool Visible() const override { return visible_; }
    // Stored as given, with no clamping or checks.
    void SetBounds(const Bounds& bounds) override { bounds_ = bounds; }
    Bounds GetBounds() const override { return bounds_; }

  private:
    bool visible_;
    Bounds bounds_;
};

class SimTextControl : public SimControl, public virtual TextControl {
  public:
    SimTextControl(std::string text, bool visible) : SimControl(visible), text_(std::move(text)) {}
    void SetText(const std::string& text) override { text_ = text; }
    std::string Text() const override { return text_; }

  private:
    std::string text_;
};

class SimStatusLabel : public SimTextControl, public StatusLabel {
  public:
    explicit SimStatusLabel(std::string caption) : SimTextControl(std::move(caption), true) {}
    // Only recorded; nothing turns it back.
    void MakeTransparent() override { transparent_ = true; }
    bool Transparent() const { return transparent_; }

  private:
    bool transparent_ = false;
};

class SimPanel : public SimTextControl, public Panel {
  public:
    // Panels start hidden, and the caption becomes the panel's text.
    explicit SimPanel(std::string caption) : SimTextControl(std::move(caption), false) {}
    // Recorded only; the bounds are not changed to match the window.
    void AlignToClient() override { alignedToClient_ = true; }
    bool AlignedToClient() const { return alignedToClient_; }

  private:
    bool alignedToClient_ = false;
};

// Decodes and fits for real, at the size of the window it fills, and records the outcome.
class SimPicture : public SimControl, public PictureControl {
  public:
    // The callback gives the area each load fits to; it is asked at every load, not once.
    explicit SimPicture(std::function<Bounds()> clientArea)
        : SimControl(true), clientArea_(std::move(clientArea)) {}
    void SetFitting(bool stretch, bool proportional) override;
    void SetAutoRotate(bool autoRotate) override;
    void LoadPicture(const std::string& path, PictureFormat format) override;

    bool Stretch() const { return stretch_; }
    bool Proportional() const { return proportional_; }
    const std::string& LoadedPath() const { return loadedPath_; }
    const FittedPicture& Shown() const { return shown_; }
    // The colour of the shown picture's middle pixel (0xAARRGGBB), 0 without a picture.
    uint32_t CentreColour() const;
    int LoadCount() const { return loadCount_; }

  private:
    std::function<Bounds()> clientArea_;
    // Until SetFitting: no stretch, proportional fitting, and automatic rotation on.
    bool stretch_ = false;
    bool proportional_ = true;
    bool autoRotate_ = true;
    std::string loadedPath_;
    // If LoadFittedPicture throws, the previous picture, path and count stay.
    FittedPicture shown_;
    int loadCount_ = 0;
};

// Hidden until the message loop starts, as the real window; a close that completes hides it.
class SimMainWindow : public MainWindow {
  public:
    // The callback decides each Close: true lets it finish.
    explicit SimMainWindow(std::function<bool()> onClose) : onClose_(std::move(onClose)) {}
    // What the program entry does as it starts the loop.
    void Show() { visible_ = true; }
    void SetDoubleBuffered() override { doubleBuffered_ = true; }
    // Stored as given, without the Qt window's clamping to 1..32767.
    void SetLeft(int left) override { bounds_.left = left; }
    void SetTop(int top) override { bounds_.top = top; }
    void SetWidth(int width) override { bounds_.width = width; }
    void SetHeight(int height) override { bounds_.height = height; }
    Bounds GetBounds() const override { return bounds_; }
    void MakeBorderlessBlackOnTop() override { borderlessBlackOnTop_ = true; }
    void HideCursor() override { cursorHidden_ = true; }
    void SetFocus() override;
    void Close() override;

    bool DoubleBuffered() const { return doubleBuffered_; }
    bool BorderlessBlackOnTop() const { return borderlessBlackOnTop_; }
    bool CursorHidden() const { return cursorHidden_; }
    bool Visible() const { return visible_; }
    bool Closed() const { return closed_; }
    int CloseRequests() const { return closeRequests_; }
    int FocusCount() const { return focusCount_; }
    // A window that cannot take the focus makes SetFocus fail.
    void SetFocusable(bool focusable) { focusable_ = focusable; }

  private:
    std::function<bool()> onClose_;
    // The same starting size as the Qt window, 819x536 at the origin.
    Bounds bounds_{0, 0, 819, 536};
    bool doubleBuffered_ = false;
    bool borderlessBlackOnTop_ = false;
    bool cursorHidden_ = false;
    // False until Show, so SetFocus before Show always throws.
    bool visible_ = false;
    bool closed_ = false;
    // SetFocus throws while this is false or the window is hidden.
    bool focusable_ = true;
    int focusCount_ = 0;
    // Counts refused closes too; Closed tells whether one succeeded.
    int closeRequests_ = 0;
};

}  // namespace orvessa::sim
