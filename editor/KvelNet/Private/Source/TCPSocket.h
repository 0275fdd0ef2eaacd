#pragma once
// TCP connections: an interface, the logic of time-outs, loops, abort and
// state over abstract primitives, and the primitives over the system's
// sockets.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "InternetAddress.h"
#include "NetException.h"

namespace KvelNet {

// Socket failures; every one answers 'scke' and "Socket error", and a clone
// of any of them is a plain SocketException with the same message and code.
class SocketException : public ErrorException {
public:
    explicit SocketException(std::string message = std::string(), int32_t errorCode = 0)
        : ErrorException(std::move(message), errorCode) {}
    Exception* Clone() const override { return new SocketException(OwnMessage(), GetErrorCode()); }
    uint32_t GetTypeCode() const override { return FourCharCode("scke"); }
    const char* GetTypeName() const override { return "Socket error"; }
};

class SocketUserAbortedException : public SocketException {
public:
    SocketUserAbortedException() : SocketException("User aborted socket", 0) {}
};

class SocketPeerDisconnectedException : public SocketException {
public:
    SocketPeerDisconnectedException() : SocketException("Socket peer disconnected", 0) {}
};

class SocketConnectAsyncException : public SocketException {
public:
    explicit SocketConnectAsyncException(int32_t errorCode)
        : SocketException("Socket will connect async", errorCode) {}
};

class SocketWouldBlockException : public SocketException {
public:
    explicit SocketWouldBlockException(int32_t errorCode) : SocketException("Socket would block", errorCode) {}
};

// Time-outs in milliseconds; this one waits without limit.
constexpr uint32_t kInfiniteTimeout = 0xFFFFFFFFu;

// The socket error numbers the loops and the connect test for.
constexpr int32_t kSocketWouldBlock = 10035;
constexpr int32_t kSocketInProgress = 10036;
constexpr int32_t kSocketAlreadyInProgress = 10037;
constexpr int32_t kSocketTimedOut = 10060;

class TCPSocket {
public:
    struct UntilResult {
        uint32_t bytes = 0;
        bool found = false;
    };

    // A new socket with its handle, owned by the caller.
    static TCPSocket* Create();

    virtual ~TCPSocket() = default;
    // This socket and the other become the two ends of a loopback connection.
    virtual void ConnectPair(TCPSocket& other) = 0;
    virtual void Connect(const InternetAddress& address, uint32_t timeout) = 0;
    virtual void Bind(const InternetAddress& address, bool reuseAddress) = 0;
    virtual int32_t TryBind(const InternetAddress& address, bool reuseAddress) = 0;
    virtual void Listen(int32_t backlog) = 0;
    virtual void AcceptReplace() = 0;
    virtual TCPSocket* Accept() = 0;
    virtual void SetSendTimeout(uint32_t milliseconds) = 0;
    virtual uint32_t Send(const void* data, uint32_t size, uint32_t timeout) = 0;
    virtual uint32_t SendOrFail(const void* data, uint32_t size, uint32_t timeout) = 0;
    virtual void SetReceiveTimeout(uint32_t milliseconds) = 0;
    virtual uint32_t Receive(void* buffer, uint32_t size, uint32_t timeout, bool peek) = 0;
    virtual uint32_t ReceiveWithin(void* buffer, uint32_t size, uint32_t timeout, bool peek) = 0;
    virtual uint32_t ReceiveAll(void* buffer, uint32_t size, uint32_t timeout, bool peek) = 0;
    virtual UntilResult ReceiveUntil(void* buffer, uint32_t size, uint8_t delimiter, uint32_t timeout,
                                     bool leaveInSocket) = 0;
    virtual UntilResult ReceiveUntilWithin(void* buffer, uint32_t size, uint8_t delimiter, uint32_t timeout,
                                           bool leaveInSocket) = 0;
    virtual void GetLocalAddress(InternetAddress& address) = 0;
    virtual void GetPeerAddress(InternetAddress& address) = 0;
    virtual bool IsConnected() const = 0;
    virtual bool IsBound() const = 0;
    virtual bool IsListening() const = 0;
    virtual bool WaitReadable(uint32_t timeout) = 0;
    virtual bool WaitWritable(uint32_t timeout) = 0;
    // May be called from another thread while an operation blocks: the
    // connection is shut down, which ends the blocked call.
    virtual void Abort() = 0;
    virtual bool IsAborted() const = 0;
    virtual void Close(bool graceful) = 0;
    virtual int32_t GetLastError() = 0;
};

class TCPSocketImp : public TCPSocket {
public:
    enum SelectKind { kSelectRead = 0, kSelectWrite = 1, kSelectUrgent = 2 };

    void ConnectPair(TCPSocket& other) override;
    void Connect(const InternetAddress& address, uint32_t timeout) override;
    void Bind(const InternetAddress& address, bool reuseAddress) override;
    int32_t TryBind(const InternetAddress& address, bool reuseAddress) override;
    void Listen(int32_t backlog) override;
    void AcceptReplace() override;
    TCPSocket* Accept() override;
    void SetSendTimeout(uint32_t milliseconds) override { fSendTimeoutCap = milliseconds; }
    uint32_t Send(const void* data, uint32_t size, uint32_t timeout) override;
    uint32_t SendOrFail(const void* data, uint32_t size, uint32_t timeout) override;
    void SetReceiveTimeout(uint32_t milliseconds) override { fReceiveTimeoutCap = milliseconds; }
    uint32_t Receive(void* buffer, uint32_t size, uint32_t timeout, bool peek) override;
    uint32_t ReceiveWithin(void* buffer, uint32_t size, uint32_t timeout, bool peek) override;
    uint32_t ReceiveAll(void* buffer, uint32_t size, uint32_t timeout, bool peek) override;
    UntilResult ReceiveUntil(void* buffer, uint32_t size, uint8_t delimiter, uint32_t timeout,
                             bool leaveInSocket) override;
    UntilResult ReceiveUntilWithin(void* buffer, uint32_t size, uint8_t delimiter, uint32_t timeout,
                                   bool leaveInSocket) override;
    void GetLocalAddress(InternetAddress& address) override;
    void GetPeerAddress(InternetAddress& address) override;
    bool IsConnected() const override { return fConnected; }
    bool IsBound() const override { return fBound; }
    bool IsListening() const override { return fListening; }
    bool WaitReadable(uint32_t timeout) override;
    bool WaitWritable(uint32_t timeout) override;
    void Abort() override;
    bool IsAborted() const override { return fAborted; }
    void Close(bool graceful) override;
    int32_t GetLastError() override { return DoGetLastError(); }

protected:
    TCPSocketImp() = default;

    virtual void DoConnect(const InternetAddress& address) = 0;
    virtual void DoBind(const InternetAddress& address, bool reuseAddress) = 0;
    virtual int32_t DoTryBind(const InternetAddress& address, bool reuseAddress) = 0;
    virtual void DoListen(int32_t backlog) = 0;
    virtual uint32_t DoSend(const void* data, uint32_t size) = 0;
    virtual uint32_t DoReceive(void* buffer, uint32_t size, bool peek) = 0;
    virtual void DoGetLocalAddress(InternetAddress& address) = 0;
    virtual void DoGetPeerAddress(InternetAddress& address) = 0;
    virtual void DoShutdown(int32_t how) = 0;
    virtual int32_t DoGetLastError() = 0;
    virtual void DoCreate() = 0;
    virtual void DoClose() = 0;
    virtual void DoAccept(TCPSocketImp& into) = 0;
    virtual void DoTakeHandle(TCPSocketImp& from) = 0;
    virtual bool DoSelect(int32_t kind, uint32_t timeout, bool failOnTimeout) = 0;
    virtual void DoSetBlocking(bool blocking) = 0;
    // The failure of a connection that completed in the background: throws
    // through ThrowError with "connect()" when it failed.
    virtual void DoCheckConnected() = 0;
    // Shuts the connection down both ways without closing the handle; safe
    // from any thread.
    virtual void DoShutdownForAbort() = 0;
    [[noreturn]] virtual void ThrowError(int32_t code, const char* text) = 0;

    bool IsBlocking() const { return fBlocking; }
    void SetBlockingMode(bool blocking);
    // An aborted socket's handle is closed here, on the thread that uses
    // the socket, at the start of its next operation.
    void CloseIfAborted();
    void SetConnected(bool connected) { fConnected = connected; }

private:
    uint32_t SendLoop(const void* data, uint32_t size, uint32_t timeout, bool failOnTimeout);
    uint32_t ReceiveLoop(void* buffer, uint32_t size, uint32_t timeout, bool peek, bool readAll);
    uint32_t Wait(uint32_t start, uint32_t timeout, uint32_t cap) const;
    void WaitWithin(uint32_t timeout);

    uint32_t fSendTimeoutCap = kInfiniteTimeout;
    uint32_t fReceiveTimeoutCap = kInfiniteTimeout;
    bool fBlocking = true;
    // Read by Abort's thread and by the owner.
    std::atomic<bool> fConnected{false};
    std::atomic<bool> fBound{false};
    std::atomic<bool> fListening{false};
    std::atomic<bool> fAborted{false};
};

// The primitives over POSIX sockets.
class TCPSocketImpWin : public TCPSocketImp {
public:
    TCPSocketImpWin() = default;
    ~TCPSocketImpWin() override;
    TCPSocketImpWin(const TCPSocketImpWin&) = delete;
    TCPSocketImpWin& operator=(const TCPSocketImpWin&) = delete;

    // Makes the handle (as Create does).
    void CreateHandle() { DoCreate(); }

protected:
    void DoConnect(const InternetAddress& address) override;
    void DoBind(const InternetAddress& address, bool reuseAddress) override;
    int32_t DoTryBind(const InternetAddress& address, bool reuseAddress) override;
    void DoListen(int32_t backlog) override;
    uint32_t DoSend(const void* data, uint32_t size) override;
    uint32_t DoReceive(void* buffer, uint32_t size, bool peek) override;
    void DoGetLocalAddress(InternetAddress& address) override;
    void DoGetPeerAddress(InternetAddress& address) override;
    void DoShutdown(int32_t how) override;
    int32_t DoGetLastError() override { return fLastError; }
    void DoCreate() override;
    void DoClose() override;
    void DoAccept(TCPSocketImp& into) override;
    void DoTakeHandle(TCPSocketImp& from) override;
    bool DoSelect(int32_t kind, uint32_t timeout, bool failOnTimeout) override;
    void DoSetBlocking(bool blocking) override;
    void DoCheckConnected() override;
    void DoShutdownForAbort() override;
    [[noreturn]] void ThrowError(int32_t code, const char* text) override;

private:
    // The socket number of the calling thread's errno, kept as the last
    // error.
    int32_t TakeLastError();

    // Written only by the owning thread; Abort's thread reads it to shut the
    // connection down.
    std::atomic<int> fHandle{-1};
    // Held while the handle is closed or handed over, and while Abort shuts
    // it down, so that Abort never reaches a number already reused.
    std::mutex fHandleLock;
    int32_t fLastError = 0;
};

}  // namespace KvelNet
