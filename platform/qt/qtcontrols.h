/*
 * Adapts Qt widgets to the board's control interfaces. A template base supplies Show, Hide,
 * visibility and bounds for every child by forwarding to the widget it derives from. Each concrete
 * class pairs one Qt widget type with one interface and adds only that interface's text, picture
 * or alignment calls.
 */
#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "platform/controls.h"
#include "platform/formfactory.h"
#include "platform/picture/picture.h"

namespace orvessa::qt {

// Show, hide and bounds, shared by every child widget.
template <typename Widget, typename Interface>
class QtChild : public Widget, public Interface {
  public:
    explicit QtChild(QWidget* parent) : Widget(parent) {}
    void Show() override { Widget::show(); }
    void Hide() override { Widget::hide(); }
    // isHidden reports only the widget's own hidden flag. A child that was not hidden therefore
    // counts as visible even while its window is not yet shown.
    bool Visible() const override { return !Widget::isHidden(); }
    // For a child widget, the coordinates are relative to the parent window's client area.
    void SetBounds(const Bounds& b) override {
        Widget::setGeometry(b.left, b.top, b.width, b.height);
    }
    Bounds GetBounds() const override {
        const QRect r = Widget::geometry();
        return {r.x(), r.y(), r.width(), r.height()};
    }
};

class QtHiddenChild : public QtChild<QWidget, Control> {
  public:
    QtHiddenChild(QWidget* parent, const QString& name);
};

class QtTextField : public QtChild<QLineEdit, TextControl> {
  public:
    QtTextField(QWidget* parent, const std::string& text);
    void SetText(const std::string& text) override;
    std::string Text() const override;
};

class QtStatusLabel : public QtChild<QLabel, StatusLabel> {
  public:
    QtStatusLabel(QWidget* parent, const std::string& caption);
    void SetText(const std::string& text) override;
    std::string Text() const override;
    void MakeTransparent() override;
};

class QtPanel : public QtChild<QLabel, Panel> {
  public:
    // alignToClient keeps a widget as large as the window's client area from then on.
    QtPanel(QWidget* parent, const PanelDesign& design,
            std::function<void(QWidget&)> alignToClient);
    void SetText(const std::string& text) override;
    std::string Text() const override;
    // The callback is supplied by the factory. After this call, the panel keeps following the
    // window's size.
    void AlignToClient() override { alignToClient_(*this); }

  private:
    std::function<void(QWidget&)> alignToClient_;
};

// Fills the window and paints its picture at the fitted place; the window's black shows
// around it and through transparent parts.
class QtPicture : public QtChild<QWidget, PictureControl> {
  public:
    explicit QtPicture(QWidget* parent);
    void SetFitting(bool stretch, bool proportional) override;
    void SetAutoRotate(bool autoRotate) override;
    void LoadPicture(const std::string& path, PictureFormat format) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // By default, a picture is shown at its own size, shrinking only in proportion, and
    // auto-rotated.
    bool stretch_ = false;
    bool proportional_ = true;
    bool autoRotate_ = true;
    // Owns the pixels that image_ points into; the two are always replaced together.
    FittedPicture picture_;
    QImage image_;
};

}  // namespace orvessa::qt
