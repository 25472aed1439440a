/*
 * Each PulseConnection drives a private PulseAudio main loop by hand on the calling thread. The
 * constructor connects and loops until the context settles. DefaultSink and SetSinkVolume each
 * send one request and hand it to Await, which loops through RunUntil until the request has called
 * back. The callbacks write into answer structs that live on the caller's stack, and the caller
 * then checks them. One deadline, fixed in the constructor, bounds the connection and every later
 * request together, so it is not a limit per call. Every failure throws BoardError, with the
 * server's last error text where there is one.
 */
#include "system/pulseconnection.h"

#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>

#include <sstream>

#include "platform/boarderror.h"

namespace orvessa {

namespace {

// This is the client name that the server lists for this connection.
constexpr const char* kClientName = "Orvessa";

// The time is written as decimal seconds for messages; for example, 500 ms gives "0.5".
std::string Seconds(std::chrono::milliseconds time) {
    std::ostringstream text;
    text << static_cast<double>(time.count()) / 1000.0;
    return text.str();
}

// Waiting ends on READY or on any state the library does not count as good, such as failed or
// terminated. Intermediate connecting states keep the loop running.
bool Settled(pa_context_state_t state) {
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

// Callbacks fill these answer structs. A callback that never fires, or that gets no usable info,
// leaves the defaults, and the caller reads that as failure.
struct ServerInfoAnswer {
    bool hasDefaultSink = false;
    std::string defaultSink;
};

struct SinkInfoAnswer {
    bool found = false;
    PulseSink sink{};
};

struct SuccessAnswer {
    bool succeeded = false;
};

}  // namespace

// The deadline is set once, so a slow connect leaves less time for later requests on the same
// object.
PulseConnection::PulseConnection(const std::string& server, std::chrono::milliseconds answerTime)
    : deadline_(std::chrono::steady_clock::now() + answerTime),
      answerTime_(answerTime),
      loop_(pa_mainloop_new()) {
    // pa_mainloop_new can fail; the context is only made when the loop exists.
    if (loop_) {
        context_.reset(pa_context_new(pa_mainloop_get_api(loop_.get()), kClientName));
    }
    // This one check covers a failed loop allocation and a failed context allocation.
    if (!context_) {
        throw BoardError("Cannot prepare a connection to the sound server");
    }
    // No autospawn: a board without a sound server must not start one behind its back.
    if (pa_context_connect(context_.get(), server.empty() ? nullptr : server.c_str(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        throw BoardError("Cannot reach the sound server: " + LastError());
    }
    // Connecting is asynchronous; the loop runs until the context is ready or has failed, and
    // throws if the deadline passes first.
    RunUntil([this] { return Settled(pa_context_get_state(context_.get())); }, "connecting to it");
    // The context settled, but on failure rather than READY.
    if (pa_context_get_state(context_.get()) != PA_CONTEXT_READY) {
        throw BoardError("Cannot reach the sound server: " + LastError());
    }
}

PulseSink PulseConnection::DefaultSink() {
    ServerInfoAnswer server;
    // The callback writes into server; Await returns only after the callback ran or the operation
    // was cancelled, so the stack object outlives every write.
    Await(pa_context_get_server_info(
              context_.get(),
              [](pa_context*, const pa_server_info* info, void* userdata) {
                  auto& answer = *static_cast<ServerInfoAnswer*>(userdata);
                  if (info != nullptr && info->default_sink_name != nullptr &&
                      *info->default_sink_name != '\0') {
                      answer.hasDefaultSink = true;
                      answer.defaultSink = info->default_sink_name;
                  }
              },
              &server),
          "asking for the default audio output");
    // A missing or empty default sink name both end up here.
    if (!server.hasDefaultSink) {
        throw BoardError("The sound server has no default audio output");
    }

    SinkInfoAnswer sink;
    Await(pa_context_get_sink_info_by_name(
              context_.get(), server.defaultSink.c_str(),
              [](pa_context*, const pa_sink_info* info, int endOfList, void* userdata) {
                  // The entry comes first; the end of the list (or an error) has a call of
                  // its own.
                  if (endOfList != 0) {
                      return;
                  }
                  auto& answer = *static_cast<SinkInfoAnswer*>(userdata);
                  answer.found = true;
                  answer.sink.name = info->name;
                  answer.sink.volume = info->volume;
              },
              &sink),
          "reading the default audio output");
    // For an unknown sink name, only the closing call arrives, so found stays false and the
    // server's error text says why.
    if (!sink.found) {
        throw BoardError("The default audio output \"" + server.defaultSink +
                         "\" was not found: " + LastError());
    }
    return sink.sink;
}

void PulseConnection::SetSinkVolume(const std::string& sinkName, const pa_cvolume& volume) {
    SuccessAnswer result;
    Await(pa_context_set_sink_volume_by_name(
              context_.get(), sinkName.c_str(), &volume,
              [](pa_context*, int success, void* userdata) {
                  // A nonzero success value from the server means the volume was applied.
                  static_cast<SuccessAnswer*>(userdata)->succeeded = success != 0;
              },
              &result),
          "setting the volume");
    if (!result.succeeded) {
        throw BoardError("Cannot set the volume of the audio output \"" + sinkName +
                         "\": " + LastError());
    }
}

// Each round recomputes the time left until the shared deadline and passes it, in microseconds, as
// the poll timeout. For example, with 500 ms in all and a connect that took 300 ms, a later
// request has at most 200 ms.
void PulseConnection::RunUntil(const std::function<bool()>& finished, const std::string& doing) {
    while (!finished()) {
        const auto remaining = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline_ - std::chrono::steady_clock::now());
        // The deadline has already passed, so the loop does not poll again.
        if (remaining.count() <= 0) {
            throw BoardError("The sound server did not answer within " + Seconds(answerTime_) +
                             " seconds while " + doing);
        }
        // A failure in any of the three loop steps means the connection is broken, so the request
        // cannot finish.
        if (pa_mainloop_prepare(loop_.get(), static_cast<int>(remaining.count())) < 0 ||
            pa_mainloop_poll(loop_.get()) < 0 || pa_mainloop_dispatch(loop_.get()) < 0) {
            throw BoardError("The connection to the sound server broke down while " + doing);
        }
    }
}

void PulseConnection::Await(pa_operation* operation, const std::string& doing) {
    // A null operation means the request was never sent, usually because the context has failed.
    if (operation == nullptr) {
        throw BoardError("The sound server refused a request while " + doing + ": " + LastError());
    }
    try {
        // The wait ends on DONE or on CANCELLED, because both leave RUNNING.
        RunUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                 doing);
    } catch (...) {
        // Cancelled, the operation never calls back into the caller's answer, which is gone.
        pa_operation_cancel(operation);
        // This drops our reference after cancelling, so the operation is freed before the
        // exception leaves.
        pa_operation_unref(operation);
        throw;
    }
    // A connection that fails cancels its operations without calling back.
    const bool cancelled = pa_operation_get_state(operation) == PA_OPERATION_CANCELLED;
    pa_operation_unref(operation);
    // The state was read before the unref, because the operation may be gone after it.
    if (cancelled) {
        throw BoardError("Lost the connection to the sound server while " + doing + ": " +
                         LastError());
    }
}

// This is the text of the context's most recent error code, as pa_strerror gives it.
std::string PulseConnection::LastError() const {
    return pa_strerror(pa_context_errno(context_.get()));
}

}  // namespace orvessa
