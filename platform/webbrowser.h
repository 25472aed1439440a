#pragma once

#include <functional>
#include <string>

#include "platform/controls.h"

namespace orvessa {

// The browser control that shows web pages over the whole window. Its events arrive on the
// window's thread from the message loop, never inside the call that caused them.
class WebBrowser : public virtual Control {
  public:
    // Starts loading the address, unchanged, and returns at once; a later Navigate supersedes
    // a pending one without an event for it.
    virtual void Navigate(const std::string& address) = 0;
    // Sets a style property of the shown document's body ("borderStyle", "none"). A document
    // without a body (a picture, a PDF) ignores it.
    virtual void SetBodyStyle(const std::string& property, const std::string& value) = 0;
    // Sets a property of the body itself ("scroll", "no"), ignored in the same way.
    virtual void SetBodyProperty(const std::string& property, const std::string& value) = 0;
    // Scrolls the document's window by x pixels across and y down; ignored without a window.
    virtual void ScrollBy(int x, int y) = 0;
    // A document (the page or one of its frames) has finished loading.
    virtual void SetOnDocumentComplete(std::function<void()> handler) = 0;
    // A navigation has failed.
    virtual void SetOnNavigateError(std::function<void()> handler) = 0;
};

}  // namespace orvessa
