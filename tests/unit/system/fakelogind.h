#pragma once

#include <systemd/sd-bus.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/unit/system/busservice.h"

namespace orvessa::testing {

struct InhibitRequest {
    std::string what;
    std::string who;
    std::string why;
    std::string mode;
};

// Answers org.freedesktop.login1.Manager.Inhibit as logind does: with the write end of a pipe
// that stands for the inhibitor, which lasts until every copy of that end is closed.
class FakeLogind {
  public:
    explicit FakeLogind(const std::string& busAddress);
    ~FakeLogind();
    FakeLogind(const FakeLogind&) = delete;
    FakeLogind& operator=(const FakeLogind&) = delete;

    std::vector<InhibitRequest> Requests() const;
    // True while this process (the test, with the code under test) keeps the descriptor handed
    // out for that request open. The bus may hold a copy of its own for a while after it has
    // delivered the answer, so the other end of the pipe cannot tell.
    bool HeldHere(size_t request) const;
    // Waits for the last copy of that descriptor to be closed; true when it was.
    bool WaitUntilReleased(size_t request) const;

  private:
    static int Inhibit(sd_bus_message* call, void* self, sd_bus_error* error);
    int PipeEnd(size_t request) const;

    mutable std::mutex mutex_;
    std::vector<InhibitRequest> requests_;
    std::vector<int> inhibitorEnds_;
    // Requests whose answer has gone out, with every copy of ours of the descriptor closed.
    size_t answered_ = 0;
    mutable std::condition_variable answeredChanged_;
    std::unique_ptr<BusService> service_;
};

}  // namespace orvessa::testing
