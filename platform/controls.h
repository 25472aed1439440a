#pragma once

#include <string>

#include "platform/picture/picture.h"

namespace orvessa {

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// A child of the main window, held by the board under its designer name.
class Control {
  public:
    virtual ~Control() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void SetBounds(const Bounds& bounds) = 0;
    virtual Bounds GetBounds() const = 0;
};

// A control that shows or holds one text: a label, a panel caption, a hidden text field.
class TextControl : public virtual Control {
  public:
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

// The status line: bold red text drawn over the picture.
class StatusLabel : public virtual TextControl {
  public:
    // The picture shows through everywhere but under the letters.
    virtual void MakeTransparent() = 0;
};

// The full-window picture control. It always fills the window and centres its picture.
class PictureControl : public virtual Control {
  public:
    virtual void SetFitting(bool stretch, bool proportional) = 0;
    // On, a photo's orientation tag turns it upright; off, pictures show as stored.
    virtual void SetAutoRotate(bool autoRotate) = 0;
    // Replaces the shown picture only when the file decodes completely; throws BoardError
    // otherwise and keeps the old picture on screen.
    virtual void LoadPicture(const std::string& path, PictureFormat format) = 0;
};

// A panel that can fill the client area (VideoPanel) and keeps its children's alignment.
class Panel : public virtual TextControl {
  public:
    virtual void AlignToClient() = 0;
};

// The one top-level window.
class MainWindow {
  public:
    virtual ~MainWindow() = default;
    virtual void SetDoubleBuffered() = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual Bounds GetBounds() const = 0;
    // Black, without border or caption, above every window that is not itself top-most.
    virtual void MakeBorderlessBlackOnTop() = 0;
    virtual void HideCursor() = 0;
    // Throws BoardError when the window cannot take the focus (hidden or disabled).
    virtual void SetFocus() = 0;
    // Runs the close handling; when it lets the close complete the application ends.
    virtual void Close() = 0;
};

}  // namespace orvessa
