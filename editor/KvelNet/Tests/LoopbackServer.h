/*
 * Wraps blocking IPv4 stream sockets in owning handles, so that a test that ends early still
 * closes them. A test takes the port number from a listener, lets a client connect to it, accepts
 * the connection and moves bytes with WriteAll and ReadExactly, which borrow the descriptor and
 * leave it open. The listener and ConnectTo throw std::runtime_error when a call they check fails.
 */
#pragma once
// Real servers on 127.0.0.1 for the socket tests, made with the system's
// calls directly so that the sockets under test meet an independent peer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kvelnettest {

// Sole owner of a descriptor, with -1 for none. It moves but does not copy, since two owners would
// close the same number twice, and by then the system may have given it to another socket.
class Fd {
public:
    explicit Fd(int fd = -1) : fFd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fFd(other.fFd) { other.fFd = -1; }
    Fd& operator=(Fd&& other) noexcept {
        // Without this test a self-move would close the descriptor it is meant to keep.
        if (this != &other) {
            Reset();
            fFd = other.fFd;
            other.fFd = -1;
        }
        return *this;
    }
    int Get() const { return fFd; }
    void Reset() {
        if (fFd >= 0) ::close(fFd);
        // Forgetting the number makes a second Reset, or the destructor after it, do nothing.
        fFd = -1;
    }

private:
    int fFd;
};

// A listening socket on 127.0.0.1 and a free port.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 8) : fFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // A throw from here on still closes the socket, because fFd is already built and is
        // destroyed with the failed object.
        if (fFd.Get() < 0) throw std::runtime_error("socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 from the zeroed address, which makes the system choose a free one;
        // getsockname below finds out which.
        if (::bind(fFd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            throw std::runtime_error("bind");
        if (::listen(fFd.Get(), backlog) != 0) throw std::runtime_error("listen");
        socklen_t length = sizeof(address);
        ::getsockname(fFd.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
    }
    uint16_t Port() const { return fPort; }
    int Get() const { return fFd.Get(); }
    // Blocks until a client connects. On failure it does not throw, and the Fd returned holds a
    // negative number.
    Fd Accept() { return Fd(::accept(fFd.Get(), nullptr, nullptr)); }

private:
    Fd fFd;
    uint16_t fPort = 0;
};

// A port on 127.0.0.1 that nothing listens on: bound, never listening.
class ClosedPort {
public:
    ClosedPort() : fFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fFd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        ::getsockname(fFd.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
    }
    uint16_t Port() const { return fPort; }

private:
    // Held as long as the object lives, so that the system does not hand the port to another
    // program that might listen on it.
    Fd fFd;
    uint16_t fPort = 0;
};

// A blocking client connected to 127.0.0.1:port.
inline Fd ConnectTo(uint16_t port) {
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        throw std::runtime_error("connect");
    return fd;
}

inline void WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only some of the bytes, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a closed peer into an error return, where SIGPIPE would end the whole
        // test program.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send");
        done += static_cast<size_t>(n);
    }
}

inline std::string ReadExactly(int fd, size_t count) {
    std::string bytes(count, '\0');
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::recv(fd, &bytes[done], count - done, 0);
        // A closed connection or an error ends the read without a throw: with 10 bytes asked for
        // and 4 received, the result is 4 bytes long, so the caller sees the loss in the size.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

}  // namespace kvelnettest
