#pragma once

#include <memory>
#include <string>

namespace orvessa::e2e {

// A small window of the test's own holding the keyboard focus, as another program that a
// person works in would hold it beside the board.
class FocusHolder {
  public:
    explicit FocusHolder(const std::string& display);
    ~FocusHolder();
    FocusHolder(const FocusHolder&) = delete;
    FocusHolder& operator=(const FocusHolder&) = delete;

    // Shows the window and gives it the input focus; true once the server says it has it.
    bool TakeFocus();
    bool HasFocus();

  private:
    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace orvessa::e2e
