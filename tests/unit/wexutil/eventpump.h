#pragma once

// A message pump for the waits: its "window messages" are posts to an eventfd, which any thread
// may make; each one runs the handler that the test installs.

#include <cstdint>
#include <functional>

#include "libs/wexutil2/wexutil.h"

namespace wexutil_test {

class EventPump : public TWexUtil::MessagePump {
  public:
    EventPump();
    ~EventPump() override;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Queues one message; safe from any thread.
    void Post();
    void Terminate() { FTerminated = true; }

    void ProcessMessages() override;
    bool Terminated() const override { return FTerminated; }
    void WaitForMessageOr(int fd) override;

    std::function<void()> OnMessage;
    int MessagesHandled() const { return FMessagesHandled; }
    int ProcessCalls() const { return FProcessCalls; }
    int WaitCalls() const { return FWaitCalls; }

  private:
    int FEvent;
    bool FTerminated = false;
    int FMessagesHandled = 0;
    int FProcessCalls = 0;
    int FWaitCalls = 0;
};

}  // namespace wexutil_test
