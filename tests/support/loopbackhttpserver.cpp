/*
 * Runs a small HTTP server on the loopback interface for tests. The constructor binds a socket at
 * a port the system picks, listens, opens a stop pipe and starts the accept thread. Each accepted
 * connection gets its own thread, which reads the request line, records the path and time, and
 * replies from responses_ or with 404. mutex_ guards the maps, connections_ and stopping_. The
 * destructor raises stopping_ and wakes delayed answers and the accept loop, then joins every
 * thread before closing the descriptors.
 */
#include "tests/support/loopbackhttpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace orvessa::testing {

namespace {

// Caps how much of a request is read while looking for the blank line that ends the headers.
constexpr size_t kMostRequestBytes = 64 * 1024;

// A socket bound to 127.0.0.1 at a port the system picks; its port goes to `port`.
int BoundLoopbackSocket(uint16_t& port) {
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address keeps port 0, so bind picks a free port and getsockname reads the chosen one
    // back into address.
    if (socketFd < 0 || bind(socketFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot bind a loopback socket");
    }
    port = ntohs(address.sin_port);
    return socketFd;
}

// The path of the request's first line ("GET /path HTTP/1.1"), empty when there is none.
std::string RequestPath(int connection) {
    std::string request;
    char buffer[4096];
    // Stops at the end of the headers, at the size cap, at end of stream or on an error; a request
    // body is never read.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMostRequestBytes) {
        const ssize_t got = read(connection, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<size_t>(got));
    }
    // For "GET /a.png HTTP/1.1", start is 3 and end is 10, giving substr(4, 6) = "/a.png".
    const size_t start = request.find(' ');
    const size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos) {
        return "";
    }
    return request.substr(start + 1, end - start - 1);
}

void WriteAll(int connection, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t done =
            send(connection, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (done <= 0) {
            return;
        }
        written += static_cast<size_t>(done);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = BoundLoopbackSocket(port_);
    if (listen(listener_, 16) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
        close(listener_);
        throw std::runtime_error("cannot listen on a loopback socket");
    }
    // Started last, because AcceptLoop polls both listener_ and stopPipe_.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // Setting stopping_ under the lock means a Wait cannot check the flag and then sleep past
        // this notify.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    (void)write(stopPipe_[1], "x", 1);
    // The acceptor is joined first, so connections_ no longer grows while its threads are joined.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    close(listener_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

void LoopbackHttpServer::Serve(const std::string& path, Response response) {
    const std::lock_guard lock(mutex_);
    // A later Serve for the same path replaces the earlier response for requests answered after
    // it.
    responses_[path] = std::move(response);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::Requests(const std::string& path) {
    const std::lock_guard lock(mutex_);
    // operator[] inserts an empty list for a path never asked for, so the answer is 0; this is
    // also why the method is not const.
    return static_cast<int>(requests_[path].size());
}

std::optional<std::chrono::steady_clock::time_point> LoopbackHttpServer::FirstRequest(
    const std::string& path) {
    const std::lock_guard lock(mutex_);
    const std::vector<std::chrono::steady_clock::time_point>& times = requests_[path];
    if (times.empty()) {
        return std::nullopt;
    }
    return times.front();
}

void LoopbackHttpServer::AcceptLoop() {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // The loop ends when poll fails or the stop pipe turns readable. The stop check comes first,
    // so no connection is accepted once stopping has begun.
    while (poll(watched, 2, -1) >= 0 && (watched[1].revents & POLLIN) == 0) {
        if ((watched[0].revents & POLLIN) == 0) {
            continue;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            continue;
        }
        const std::lock_guard lock(mutex_);
        connections_.emplace_back([this, connection] {
            Answer(connection);
            close(connection);
        });
    }
}

void LoopbackHttpServer::Answer(int connection) {
    const std::string path = RequestPath(connection);
    // The response is copied out under the lock, so the delay and the write run without holding
    // mutex_.
    std::optional<Response> response;
    {
        const std::lock_guard lock(mutex_);
        // Every request is recorded, including those answered with 404 and those with an empty
        // path.
        requests_[path].push_back(std::chrono::steady_clock::now());
        if (const auto found = responses_.find(path); found != responses_.end()) {
            response = found->second;
        }
    }
    if (!response) {
        WriteAll(connection,
                 "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // When the server stops during the delay, the connection is closed with no reply at all.
    if (!Wait(response->delay)) {
        return;
    }
    WriteAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + response->contentType +
                             "\r\nContent-Length: " + std::to_string(response->body.size()) +
                             "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" +
                             response->body);
}

bool LoopbackHttpServer::Wait(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    // wait_for returns true once stopping_ is set. Its negation is therefore true only after the
    // full time, which is at once for a zero delay unless the server is already stopping.
    return !stopped_.wait_for(lock, time, [this] { return stopping_; });
}

uint16_t RefusingLoopbackPort() {
    uint16_t port = 0;
    // Bound but never listening: connections to it are refused while it stays bound, and the
    // socket is left open for the rest of the process so that nothing else takes the port.
    static std::vector<int> keptOpen;
    // Each call binds a new socket, so repeated calls give different ports.
    keptOpen.push_back(BoundLoopbackSocket(port));
    return port;
}

}  // namespace orvessa::testing
