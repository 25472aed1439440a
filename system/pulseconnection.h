#pragma once

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/volume.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace orvessa {

// The default output as the sound server describes it at the moment of asking.
struct PulseSink {
    std::string name;
    pa_cvolume volume;
};

// One short-lived connection to the sound server, driven on the caller's thread against a
// deadline: the window's thread must never wait for a missing or stuck server. Everything it
// obtained is released with the object, also after a failure.
class PulseConnection {
  public:
    // server: a server string such as "unix:/run/user/1000/pulse/native"; empty: the server
    // that the session's clients find. Throws BoardError when the server cannot be reached.
    PulseConnection(const std::string& server, std::chrono::milliseconds answerTime);

    PulseSink DefaultSink();
    void SetSinkVolume(const std::string& sinkName, const pa_cvolume& volume);

  private:
    // Runs the loop until finished() holds; throws when the connection fails or time is up.
    void RunUntil(const std::function<bool()>& finished, const std::string& doing);
    // Runs the loop until the operation has called back, then releases it.
    void Await(pa_operation* operation, const std::string& doing);
    std::string LastError() const;

    struct LoopFree {
        void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
    };
    struct ContextRelease {
        void operator()(pa_context* context) const {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
    };

    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds answerTime_;
    std::unique_ptr<pa_mainloop, LoopFree> loop_;
    // Declared after the loop: the context goes first.
    std::unique_ptr<pa_context, ContextRelease> context_;
};

}  // namespace orvessa
