/*
 * Builds the board's child controls on Qt widgets. Each one gets the design's fixed 11-pixel font,
 * red-on-black colours and plain-text display. The picture control loads a picture already fitted
 * to its own current size and paints it unscaled at the fitted place.
 */
#include "platform/qt/qtcontrols.h"

#include <QPainter>

#include "platform/picture/pictureloader.h"

namespace orvessa::qt {

namespace {

QFont DesignFont(bool bold) {
    // Tahoma 8 point at the design's 96 dots per inch is 11 pixels; the system's sans-serif
    // stands in where Tahoma is not installed.
    QFont font("Tahoma");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

// The palette is changed on a copy and set back as a whole. The background colour shows only where
// autoFillBackground is on.
void SetColours(QWidget& widget, Qt::GlobalColor background, Qt::GlobalColor text) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
}

QString ToQt(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// Created hidden, and it stays hidden until Show is called.
QtHiddenChild::QtHiddenChild(QWidget* parent, const QString& name) : QtChild(parent) {
    setObjectName(name);
    hide();
}

// Starts hidden, so its text lives in the widget without ever being displayed.
QtTextField::QtTextField(QWidget* parent, const std::string& text) : QtChild(parent) {
    setText(ToQt(text));
    hide();
}

void QtTextField::SetText(const std::string& text) {
    setText(ToQt(text));
}

std::string QtTextField::Text() const {
    return text().toStdString();
}

QtStatusLabel::QtStatusLabel(QWidget* parent, const std::string& caption) : QtChild(parent) {
    setFont(DesignFont(true));
    SetColours(*this, Qt::black, Qt::red);
    setAutoFillBackground(true);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setText(ToQt(caption));
}

void QtStatusLabel::SetText(const std::string& text) {
    setText(ToQt(text));
}

std::string QtStatusLabel::Text() const {
    return text().toStdString();
}

// With autoFillBackground off, the window beneath shows through around the glyphs.
void QtStatusLabel::MakeTransparent() {
    setAutoFillBackground(false);
    // Clicks and the cursor belong to the window, not to the text lying over it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Starts hidden. The bevel appears only when raisedBevel is set, and the caption is shown only
// when redCaption is set; otherwise the panel starts with no text.
QtPanel::QtPanel(QWidget* parent, const PanelDesign& design,
                 std::function<void(QWidget&)> alignToClient)
    : QtChild(parent), alignToClient_(std::move(alignToClient)) {
    SetColours(*this, Qt::black, Qt::red);
    setAutoFillBackground(true);
    setFont(DesignFont(false));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    if (design.raisedBevel) {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    if (design.redCaption) {
        setText(ToQt(design.caption));
    }
    hide();
}

void QtPanel::SetText(const std::string& text) {
    setText(ToQt(text));
}

std::string QtPanel::Text() const {
    return text().toStdString();
}

// The picture never takes mouse input, so clicks reach the window beneath it.
QtPicture::QtPicture(QWidget* parent) : QtChild(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QtPicture::SetFitting(bool stretch, bool proportional) {
    stretch_ = stretch;
    proportional_ = proportional;
}

void QtPicture::SetAutoRotate(bool autoRotate) {
    autoRotate_ = autoRotate;
}

// The fitting uses the widget's size at the moment of loading; a later resize does not refit. If
// loading throws, picture_ and image_ are left as they were.
void QtPicture::LoadPicture(const std::string& path, PictureFormat format) {
    // The old picture stays until the new one has decoded completely.
    FittedPicture loaded =
        LoadFittedPicture(path, format, width(), height(), stretch_, proportional_, autoRotate_);
    picture_ = std::move(loaded);
    // QImage wraps these pixels without copying them, so picture_ must stay alive and unchanged
    // for as long as image_ uses them. That is why image_ is rebuilt right after every assignment
    // to picture_.
    image_ =
        QImage(reinterpret_cast<const uchar*>(picture_.image.pixels.data()), picture_.image.width,
               picture_.image.height, QImage::Format_ARGB32_Premultiplied);
    update();
}

// Nothing is painted before the first successful load. The image already has its fitted size, so
// it is drawn without scaling, offset by the placement.
void QtPicture::paintEvent(QPaintEvent*) {
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(picture_.placement.left, picture_.placement.top, image_);
}

}  // namespace orvessa::qt
