/*
 * Supplies the system calls behind the TCP socket, for IPv4 over POSIX descriptors. A failed call
 * leaves its reason in errno; TakeLastError maps and records it, and ThrowError turns it into a
 * would-block or a general exception, so TakeLastError has to run before anything else can change
 * errno. fHandle is -1 while there is no descriptor. It changes under fHandleLock, so that a
 * shutdown from another thread cannot hit a number that was closed and given out again.
 */
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Clock.h"
#include "TCPSocket.h"
#include "platform/PlatformSockets.h"

namespace KvelNet {

namespace {

sockaddr_in ToSockaddr(uint32_t number, uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(number);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

TCPSocket* TCPSocket::Create() {
    std::unique_ptr<TCPSocketImpWin> socket(new TCPSocketImpWin());
    socket->CreateHandle();
    return socket.release();
}

TCPSocketImpWin::~TCPSocketImpWin() {
    try {
        // Closing has to happen here: in the base destructor the hooks of this class would no
        // longer be reachable. Exceptions must not leave a destructor.
        Close(false);
    } catch (...) {
    }
}

int32_t TCPSocketImpWin::TakeLastError() {
    const int err = errno;
    const int code = ovplatform_SocketErrorCode(err);
    // An errno without a mapping is kept as its raw number.
    fLastError = code != 0 ? code : err;
    return fLastError;
}

void TCPSocketImpWin::ThrowError(int32_t code, const char* text) {
    if (code == -1) code = fLastError;
    // Would-block tells the send and receive loops to wait in DoSelect; on a blocking socket the
    // same codes are plain errors.
    if (!IsBlocking() && (code == kSocketWouldBlock || code == kSocketInProgress)) throw SocketWouldBlockException(code);
    throw SocketException(text, code);
}

void TCPSocketImpWin::DoConnect(const InternetAddress& address) {
    InternetAddress peer(address);
    const sockaddr_in target = ToSockaddr(peer.GetIP(), peer.GetPort());
    if (::connect(fHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) return;
    const int32_t code = TakeLastError();
    if (!IsBlocking() && (code == kSocketWouldBlock || code == kSocketInProgress || code == kSocketAlreadyInProgress))
        throw SocketConnectAsyncException(code);
    throw SocketException("connect()", code);
}

void TCPSocketImpWin::DoCheckConnected() {
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fHandle, SOL_SOCKET, SO_ERROR, &error, &length) != 0) ThrowError(TakeLastError(), "connect()");
    if (error != 0) {
        // SO_ERROR hands over the error by value, so it is put into errno for TakeLastError to map
        // and record.
        errno = error;
        throw SocketException("connect()", TakeLastError());
    }
}

void TCPSocketImpWin::DoBind(const InternetAddress& address, bool reuseAddress) {
    if (reuseAddress) {
        // The option has to be set before bind to have an effect on it.
        const int one = 1;
        if (::setsockopt(fHandle, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one)) != 0)
            ThrowError(TakeLastError(), "setsockopt()");
    }
    InternetAddress local(address);
    const sockaddr_in target = ToSockaddr(local.GetIP(), local.GetPort());
    if (::bind(fHandle, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0)
        ThrowError(TakeLastError(), "bind()");
}

int32_t TCPSocketImpWin::DoTryBind(const InternetAddress& address, bool reuseAddress) {
    try {
        DoBind(address, reuseAddress);
        return 0;
    } catch (const Exception&) {
        // The code of the failure remains in fLastError.
        return -1;
    }
}

void TCPSocketImpWin::DoListen(int32_t backlog) {
    if (::listen(fHandle, backlog) != 0) ThrowError(TakeLastError(), "listen()");
}

uint32_t TCPSocketImpWin::DoSend(const void* data, uint32_t size) {
    // Sends at most 4096 bytes a call, so the caller has to loop: 10000 bytes need at least three
    // calls.
    const size_t chunk = size < 4096u ? size : 4096u;
    // MSG_NOSIGNAL: a peer that went away is a failed send, not a signal.
    const ssize_t sent = ::send(fHandle, data, chunk, MSG_NOSIGNAL);
    if (sent < 0) ThrowError(TakeLastError(), "send()");
    return static_cast<uint32_t>(sent);
}

uint32_t TCPSocketImpWin::DoReceive(void* buffer, uint32_t size, bool peek) {
    const ssize_t received = ::recv(fHandle, buffer, size, peek ? MSG_PEEK : 0);
    if (received < 0) ThrowError(TakeLastError(), "recv()");
    return static_cast<uint32_t>(received);
}

void TCPSocketImpWin::DoGetLocalAddress(InternetAddress& address) {
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (::getsockname(fHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        ThrowError(TakeLastError(), "getsockname()");
    address = InternetAddress(ntohl(local.sin_addr.s_addr), ntohs(local.sin_port));
}

void TCPSocketImpWin::DoGetPeerAddress(InternetAddress& address) {
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    if (::getpeername(fHandle, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
        ThrowError(TakeLastError(), "getpeername()");
    address = InternetAddress(ntohl(peer.sin_addr.s_addr), ntohs(peer.sin_port));
}

void TCPSocketImpWin::DoShutdown(int32_t how) {
    if (!IsConnected()) return;
    const int system = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(fHandle, system) != 0) ThrowError(TakeLastError(), "shutdown()");
}

void TCPSocketImpWin::DoShutdownForAbort() {
    // The lock keeps DoClose from closing the descriptor between the read of fHandle and the
    // shutdown.
    std::lock_guard<std::mutex> lock(fHandleLock);
    const int handle = fHandle;
    if (handle >= 0) ::shutdown(handle, SHUT_RDWR);
}

void TCPSocketImpWin::DoCreate() {
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0) ThrowError(TakeLastError(), "socket()");
    std::lock_guard<std::mutex> lock(fHandleLock);
    fHandle = handle;
}

void TCPSocketImpWin::DoClose() {
    int handle = -1;
    {
        std::lock_guard<std::mutex> lock(fHandleLock);
        // The number is given up before close, so a second call returns early even when close
        // failed.
        handle = fHandle.exchange(-1);
        if (handle < 0) return;
        // On EINTR Linux has already released the descriptor; closing again could hit a number
        // that another thread just received.
        if (::close(handle) != 0 && errno != EINTR) ThrowError(TakeLastError(), "close()");
    }
}

void TCPSocketImpWin::DoAccept(TCPSocketImp& into) {
    int handle = -1;
    do {
        // Waits without fHandleLock, so that an abort can take the lock and wake it.
        handle = ::accept4(fHandle, nullptr, nullptr, SOCK_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0) ThrowError(TakeLastError(), "accept()");
    auto& other = static_cast<TCPSocketImpWin&>(into);
    std::lock_guard<std::mutex> lock(other.fHandleLock);
    other.fHandle = handle;
}

void TCPSocketImpWin::DoTakeHandle(TCPSocketImp& from) {
    auto& other = static_cast<TCPSocketImpWin&>(from);
    int handle = -1;
    {
        // The two locks are held one after the other, not together, so two sockets cannot deadlock
        // over them.
        std::lock_guard<std::mutex> lock(other.fHandleLock);
        handle = other.fHandle.exchange(-1);
    }
    std::lock_guard<std::mutex> lock(fHandleLock);
    fHandle = handle;
}

bool TCPSocketImpWin::DoSelect(int32_t kind, uint32_t timeout, bool failOnTimeout) {
    static const char* const kTexts[] = {"select() for read", "select() for write", "select() for urgent"};
    static const char* const kTimeoutTexts[] = {"time-out in select() for read", "time-out in select() for write",
                                                "time-out in select() for urgent"};
    static const short kEvents[] = {POLLIN, POLLOUT, POLLPRI};
    if (kind < 0 || kind > 2) return false;
    // poll ignores a negative descriptor and would just wait out the timeout, so a closed socket
    // is reported here.
    if (fHandle < 0) {
        errno = EBADF;
        ThrowError(TakeLastError(), kTexts[kind]);
    }
    // poll, not select: any descriptor number works.
    pollfd entry{};
    entry.fd = fHandle;
    entry.events = kEvents[kind];
    const uint32_t start = KvelSys::GetMilliseconds();
    int result = 0;
    for (;;) {
        int wait = -1;
        if (timeout != kInfiniteTimeout) {
            const uint32_t elapsed = KvelSys::GetMilliseconds() - start;
            const uint32_t left = elapsed < timeout ? timeout - elapsed : 0;
            // poll takes an int: 3000000000 ms is passed as 2147483647. After a signal the loop
            // comes back with only the time that is left.
            wait = left > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(left);
        }
        result = ::poll(&entry, 1, wait);
        if (result >= 0 || errno != EINTR) break;
    }
    if (result < 0) ThrowError(TakeLastError(), kTexts[kind]);
    if (result == 0 && failOnTimeout) ThrowError(kSocketTimedOut, kTimeoutTexts[kind]);
    // Errors and hang-ups count as ready too, so true does not promise that the next call will
    // succeed.
    return result > 0;
}

void TCPSocketImpWin::DoSetBlocking(bool blocking) {
    const int flags = ::fcntl(fHandle, F_GETFL);
    // The other flags are read first and kept.
    if (flags < 0 || ::fcntl(fHandle, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) != 0)
        ThrowError(TakeLastError(), "ioctlsocket()");
}

}  // namespace KvelNet
