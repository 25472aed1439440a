#pragma once

#include <string>

#include "wexutil.h"

namespace orvessa {

// The application object: the message loop the board's handlers run in.
class Application : public TWexUtil::MessagePump {
  public:
    // Handles every waiting message; other handlers may run inside, re-entrantly.
    void ProcessMessages() override = 0;
    // Ends the message loop without running the window's close handling.
    virtual void Terminate() = 0;
    bool Terminated() const override = 0;
    // Brings the program's window in front of other programs.
    virtual void BringToFront() = 0;
    // The standard error report for an error that escaped a handler.
    virtual void ShowException(const std::string& text) = 0;
};

}  // namespace orvessa
