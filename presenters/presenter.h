#pragma once

#include <string>

namespace orvessa {

// Starts showing one item of a kind (video, presentation, web page) and returns at once;
// the presenter moves the cycle on when the item is over. Failures throw BoardError.
class ItemPresenter {
  public:
    virtual ~ItemPresenter() = default;
    virtual void Present(const std::string& path) = 0;
};

// Lays a playlist item's rich text over the window, or hides the overlay.
class OverlayPresenter {
  public:
    virtual ~OverlayPresenter() = default;
    virtual void ShowForItem(int playlistItem) = 0;
};

// Stands in for a presenter this build does not have: showing fails with a clear text, which
// the slide tick handles like any other error of an item.
class PresenterNotAvailable : public ItemPresenter, public OverlayPresenter {
  public:
    explicit PresenterNotAvailable(std::string message) : message_(std::move(message)) {}
    void Present(const std::string& path) override;
    void ShowForItem(int playlistItem) override;

  private:
    std::string message_;
};

}  // namespace orvessa
