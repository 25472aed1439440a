#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvessa::testing {

// An HTTP server on 127.0.0.1 at a free port, for one test. Each path answers with its content
// type and body, after its delay; any other path gets 404. Every connection is served on a
// thread of its own, so a slow answer holds up no other; all stop with the server.
class LoopbackHttpServer {
  public:
    struct Response {
        std::string contentType;
        std::string body;
        std::chrono::milliseconds delay{0};
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void Serve(const std::string& path, Response response);
    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& path) const;
    // How often the path was asked for, and when first.
    int Requests(const std::string& path);
    std::optional<std::chrono::steady_clock::time_point> FirstRequest(const std::string& path);

  private:
    void AcceptLoop();
    void Answer(int connection);
    // Waits for the time, or less when the server stops; false when it stopped.
    bool Wait(std::chrono::milliseconds time);

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Response> responses_;
    std::map<std::string, std::vector<std::chrono::steady_clock::time_point>> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 where nothing listens: a connection to it is refused.
uint16_t RefusingLoopbackPort();

}  // namespace orvessa::testing
