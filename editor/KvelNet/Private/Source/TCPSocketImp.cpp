/*
 * Runs the platform-neutral part of a TCP socket: it keeps the state flags, timeouts and retry
 * loops, and leaves the system calls to the Do... hooks. Operations first call CloseIfAborted,
 * then set the blocking mode they need, then call the hook. Connect, send and receive run
 * non-blocking and wait in DoSelect, while bind, listen and accept run blocking. Abort can come
 * from another thread; it sets fAborted and shuts the connection down, and the interrupted
 * connect, accept, send or receive then reports SocketUserAbortedException.
 */
#include <memory>

#include "Clock.h"
#include "TCPSocket.h"

namespace KvelNet {

void TCPSocketImp::SetBlockingMode(bool blocking) {
    // fBlocking mirrors the mode of the handle to save system calls; it changes only after
    // DoSetBlocking succeeded, so a throw leaves it at the old mode.
    if (fBlocking == blocking) return;
    DoSetBlocking(blocking);
    fBlocking = blocking;
}

void TCPSocketImp::CloseIfAborted() {
    if (fAborted) {
        try {
            DoClose();
        } catch (const Exception&) {
        }
        fConnected = false;
        fBound = false;
        fListening = false;
    }
}

void TCPSocketImp::ConnectPair(TCPSocket& other) {
    if (!IsBound()) Bind(InternetAddress::Loopback(0), true);
    Listen(1);
    InternetAddress local;
    GetLocalAddress(local);
    // A zero timeout starts the connection without waiting for it, which lets one thread play both
    // ends: the accept comes only afterwards.
    other.Connect(local, 0);
    AcceptReplace();
    if (!other.WaitWritable(0)) throw SocketException("time-out in select() for write", kSocketTimedOut);
}

void TCPSocketImp::Connect(const InternetAddress& address, uint32_t timeout) {
    CloseIfAborted();
    try {
        SetBlockingMode(false);
        try {
            DoConnect(address);
        } catch (const SocketConnectAsyncException&) {
            if (timeout != 0) {
                DoSelect(kSelectWrite, timeout, true);
                // Writable only means that the attempt has ended; the pending socket error tells
                // whether it succeeded.
                DoCheckConnected();
            }
        }
    } catch (const Exception&) {
        // After an abort the original error is dropped and the check below reports the abort, also
        // when the connection itself went through.
        if (!fAborted) throw;
    }
    if (fAborted) throw SocketUserAbortedException();
    fConnected = true;
}

void TCPSocketImp::Bind(const InternetAddress& address, bool reuseAddress) {
    CloseIfAborted();
    SetBlockingMode(true);
    DoBind(address, reuseAddress);
    fBound = true;
}

int32_t TCPSocketImp::TryBind(const InternetAddress& address, bool reuseAddress) {
    CloseIfAborted();
    SetBlockingMode(true);
    const int32_t result = DoTryBind(address, reuseAddress);
    if (result == 0) fBound = true;
    return result;
}

void TCPSocketImp::Listen(int32_t backlog) {
    CloseIfAborted();
    SetBlockingMode(true);
    DoListen(backlog);
    fListening = true;
}

TCPSocket* TCPSocketImp::Accept() {
    CloseIfAborted();
    std::unique_ptr<TCPSocketImpWin> accepted(new TCPSocketImpWin());
    try {
        SetBlockingMode(true);
        DoAccept(*accepted);
    } catch (const Exception&) {
        if (fAborted) throw SocketUserAbortedException();
        throw;
    }
    accepted->SetConnected(true);
    return accepted.release();
}

void TCPSocketImp::AcceptReplace() {
    std::unique_ptr<TCPSocket> accepted(Accept());
    TCPSocketImp& other = static_cast<TCPSocketImp&>(*accepted);
    // The listening handle has to go first, because DoTakeHandle overwrites fHandle without
    // closing it. The blocking mode belongs to the accepted handle and moves along with it.
    Close(false);
    DoTakeHandle(other);
    fBlocking = other.fBlocking;
    fConnected = other.IsConnected();
}

uint32_t TCPSocketImp::Wait(uint32_t start, uint32_t timeout, uint32_t cap) const {
    uint32_t wait = kInfiniteTimeout;
    if (timeout != kInfiniteTimeout) {
        // Unsigned subtraction survives a wrap of the millisecond counter: start 0xFFFFFFF0 and
        // now 0x10 give 32 elapsed.
        const uint32_t elapsed = KvelSys::GetMilliseconds() - start;
        wait = elapsed < timeout ? timeout - elapsed : 0;
    }
    // With timeout 5000, 1200 ms elapsed and a cap of 1000, the wait is 1000, not 3800; the loops
    // treat the end of such a capped wait as a time-out.
    return wait < cap ? wait : cap;
}

uint32_t TCPSocketImp::SendLoop(const void* data, uint32_t size, uint32_t timeout, bool failOnTimeout) {
    CloseIfAborted();
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t sent = 0;
    try {
        SetBlockingMode(false);
        const uint32_t start = KvelSys::GetMilliseconds();
        while (sent < size) {
            try {
                sent += DoSend(bytes + sent, size - sent);
            } catch (const SocketWouldBlockException&) {
                // Select runs only after a send would block. On time-out Send returns the count so
                // far, whereas SendOrFail gets an exception from DoSelect.
                if (!DoSelect(kSelectWrite, Wait(start, timeout, fSendTimeoutCap), failOnTimeout)) return sent;
            }
        }
    } catch (const Exception&) {
        if (fAborted) throw SocketUserAbortedException();
        throw;
    }
    return sent;
}

uint32_t TCPSocketImp::Send(const void* data, uint32_t size, uint32_t timeout) {
    return SendLoop(data, size, timeout, false);
}

uint32_t TCPSocketImp::SendOrFail(const void* data, uint32_t size, uint32_t timeout) {
    return SendLoop(data, size, timeout, true);
}

uint32_t TCPSocketImp::ReceiveLoop(void* buffer, uint32_t size, uint32_t timeout, bool peek, bool readAll) {
    CloseIfAborted();
    auto* bytes = static_cast<unsigned char*>(buffer);
    uint32_t received = 0;
    try {
        SetBlockingMode(false);
        const uint32_t start = KvelSys::GetMilliseconds();
        while (received < size) {
            try {
                const uint32_t n = DoReceive(bytes + received, size - received, peek);
                // The requested length is above 0 here, so a 0 means that the stream has ended.
                if (n == 0) {
                    Close(false);
                    throw SocketPeerDisconnectedException();
                }
                received += n;
                // A second peek would read the same bytes again, so peeking stops after one read
                // even for ReceiveAll.
                if (peek || !readAll) break;
            } catch (const SocketWouldBlockException&) {
                if (!DoSelect(kSelectRead, Wait(start, timeout, fReceiveTimeoutCap), readAll)) return received;
            }
        }
    } catch (const Exception&) {
        if (fAborted) throw SocketUserAbortedException();
        throw;
    }
    return received;
}

uint32_t TCPSocketImp::Receive(void* buffer, uint32_t size, uint32_t timeout, bool peek) {
    return ReceiveLoop(buffer, size, timeout, peek, false);
}

uint32_t TCPSocketImp::ReceiveAll(void* buffer, uint32_t size, uint32_t timeout, bool peek) {
    return ReceiveLoop(buffer, size, timeout, peek, true);
}

void TCPSocketImp::WaitWithin(uint32_t timeout) {
    CloseIfAborted();
    try {
        // Throws on time-out, so the callers can go on with a zero timeout and take what has
        // arrived.
        DoSelect(kSelectRead, timeout, true);
    } catch (const Exception&) {
        if (fAborted) throw SocketUserAbortedException();
        throw;
    }
}

uint32_t TCPSocketImp::ReceiveWithin(void* buffer, uint32_t size, uint32_t timeout, bool peek) {
    WaitWithin(timeout);
    return Receive(buffer, size, 0, peek);
}

TCPSocket::UntilResult TCPSocketImp::ReceiveUntil(void* buffer, uint32_t size, uint8_t delimiter, uint32_t timeout,
                                                  bool leaveInSocket) {
    UntilResult result;
    // Peeks first, so that bytes after the delimiter stay in the socket: with "ab;cd" queued and
    // ';' as delimiter, n is 5, result.bytes becomes 3 and "cd" is left for the next call.
    const uint32_t n = Receive(buffer, size, timeout, true);
    if (n == 0) return result;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    result.bytes = n;
    for (uint32_t i = 0; i < n; ++i) {
        if (bytes[i] == delimiter) {
            result.bytes = i + 1;
            result.found = true;
            break;
        }
    }
    if (!leaveInSocket) ReceiveAll(buffer, result.bytes, 0, false);
    return result;
}

TCPSocket::UntilResult TCPSocketImp::ReceiveUntilWithin(void* buffer, uint32_t size, uint8_t delimiter,
                                                        uint32_t timeout, bool leaveInSocket) {
    WaitWithin(timeout);
    return ReceiveUntil(buffer, size, delimiter, 0, leaveInSocket);
}

void TCPSocketImp::GetLocalAddress(InternetAddress& address) {
    CloseIfAborted();
    DoGetLocalAddress(address);
}

void TCPSocketImp::GetPeerAddress(InternetAddress& address) {
    CloseIfAborted();
    DoGetPeerAddress(address);
}

bool TCPSocketImp::WaitReadable(uint32_t timeout) {
    CloseIfAborted();
    return DoSelect(kSelectRead, timeout, false);
}

bool TCPSocketImp::WaitWritable(uint32_t timeout) {
    CloseIfAborted();
    return DoSelect(kSelectWrite, timeout, false);
}

void TCPSocketImp::Abort() {
    bool expected = false;
    if (!fAborted.compare_exchange_strong(expected, true)) return;
    // The handle stays open: a call blocked on it wakes on the shutdown and
    // the owner closes it.
    DoShutdownForAbort();
    fConnected = false;
}

void TCPSocketImp::Close(bool graceful) {
    if (graceful && fConnected && !fAborted) {
        try {
            // Ends the sending side, then waits for one read, so the peer can answer or close
            // before the handle goes; errors here do not stop the close.
            DoShutdown(1);
            SetBlockingMode(true);
            unsigned char scratch[256];
            DoReceive(scratch, sizeof(scratch), false);
        } catch (const Exception&) {
        }
    }
    DoClose();
    fConnected = false;
    fBound = false;
    fListening = false;
}

}  // namespace KvelNet
