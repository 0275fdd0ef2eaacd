/*
 * Runs the socket class against real loopback connections: connecting, sending, receiving,
 * aborting, closing, binding and accepting. The tests mostly hold the client end as a TCPSocket
 * and the server end as a plain descriptor, so each side can be watched without the code under
 * test on both ends. Failures are told apart by exception class, message and error number. Abort
 * is kept apart from Close: it may come from another thread, it stays in force for later calls,
 * and the descriptor is closed only when the owning thread uses the socket again.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "LoopbackServer.h"
#include "TCPSocket.h"

using namespace KvelNet;
using kvelnettest::Fd;
using kvelnettest::LoopbackListener;

namespace {

std::unique_ptr<TCPSocket> NewSocket() { return std::unique_ptr<TCPSocket>(TCPSocket::Create()); }

// A client of ours connected to a listener, with the server's end.
struct Connection {
    // The listener comes first because members are built in order: it must be listening before the
    // constructor body connects, and it is destroyed last.
    LoopbackListener listener;
    std::unique_ptr<TCPSocket> client = NewSocket();
    Fd server;
    Connection() {
        // One thread can do both steps, since the system completes the handshake and queues the
        // connection before Accept is called.
        client->Connect(InternetAddress::Loopback(listener.Port()), 1000);
        server = listener.Accept();
    }
};

// Counts the system sends it passes on.
class CountingSocket : public TCPSocketImpWin {
public:
    int sends = 0;
    std::vector<uint32_t> sizes;

protected:
    // Notes the size offered, not the number of bytes the system took; the real send decides that
    // and its result is passed on unchanged.
    uint32_t DoSend(const void* data, uint32_t size) override {
        ++sends;
        sizes.push_back(size);
        return TCPSocketImpWin::DoSend(data, size);
    }
};

}  // namespace

TEST(TCPSocket, ConnectTimesOutAgainstAFullBacklog) {
    LoopbackListener listener(0);
    // The first client fills the accept queue; the second one's handshake is
    // then held back as well.
    Fd first = kvelnettest::ConnectTo(listener.Port());
    // Non-blocking, so that the connect below returns at once instead of hanging the test on the
    // full queue.
    Fd second(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(listener.Port());
    ::connect(second.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address));

    auto socket = NewSocket();
    const auto start = std::chrono::steady_clock::now();
    try {
        socket->Connect(InternetAddress::Loopback(listener.Port()), 1000);
        ADD_FAILURE() << "connected";
    } catch (const SocketException& failure) {
        EXPECT_EQ(failure.GetMessage(), "time-out in select() for write");
        EXPECT_EQ(failure.GetErrorCode(), 10060);
        // typeid compares the exact class, so a class derived from SocketException would fail here
        // although the catch accepts it.
        EXPECT_EQ(typeid(failure), typeid(SocketException));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower limit shows that the wait is not cut short; the upper one leaves half a second for
    // a busy machine.
    EXPECT_GE(seconds, 1.0);
    EXPECT_LE(seconds, 1.5);
    EXPECT_FALSE(socket->IsConnected());

    // Time-out 0 leaves the connection to complete in the background.
    auto background = NewSocket();
    background->Connect(InternetAddress::Loopback(listener.Port()), 0);
    // True although the queue is still full, so after a time-out of 0 IsConnected does not prove
    // that the peer has answered.
    EXPECT_TRUE(background->IsConnected());
}

TEST(TCPSocket, ConnectRefusedIsAConnectFailure) {
    kvelnettest::ClosedPort closed;
    auto socket = NewSocket();
    try {
        socket->Connect(InternetAddress::Loopback(closed.Port()), 1000);
        ADD_FAILURE() << "connected";
    } catch (const SocketException& failure) {
        // A refusal names connect() and carries 10061, which tells it from the time-out above,
        // with its select() message and 10060.
        EXPECT_EQ(failure.GetMessage(), "connect()");
        EXPECT_EQ(failure.GetErrorCode(), 10061);
    }
    EXPECT_FALSE(socket->IsConnected());
}

TEST(TCPSocket, ClosedPeerDisconnects) {
    Connection connection;
    EXPECT_TRUE(connection.client->IsConnected());
    connection.server.Reset();
    char buffer[8];
    // The end of the stream is thrown, not returned as 0 bytes, because Receive answers 0 when its
    // time-out passes. Meeting it also marks the client as no longer connected.
    EXPECT_THROW(connection.client->Receive(buffer, sizeof(buffer), 1000, false), SocketPeerDisconnectedException);
    EXPECT_FALSE(connection.client->IsConnected());
}

TEST(TCPSocket, ReceiveUntilTheDelimiter) {
    struct Case {
        std::string pending;
        uint32_t size;
        bool leave;
        uint32_t bytes;
        bool found;
        std::string rest;
    };
    // In "AB\nCD" the delimiter is the third byte and is counted, so bytes is 3 and "CD" remains.
    // With leave set the same 3 bytes are copied but stay in the stream, so all 5 are read again.
    // In the last case the size of 8 is reached without a delimiter, and "89" remains.
    const Case cases[] = {{"AB\nCD", 16, false, 3, true, "CD"},
                          {"AB\nCD", 16, true, 3, true, "AB\nCD"},
                          {"0123456789", 8, false, 8, false, "89"}};
    for (const Case& c : cases) {
        Connection connection;
        kvelnettest::WriteAll(connection.server.Get(), c.pending);
        // Waiting for the bytes first keeps a failed delivery from looking like a wrong split.
        ASSERT_TRUE(connection.client->WaitReadable(1000));
        char buffer[16] = {};
        const TCPSocket::UntilResult result = connection.client->ReceiveUntil(buffer, c.size, '\n', 1000, c.leave);
        EXPECT_EQ(result.bytes, c.bytes) << c.pending;
        EXPECT_EQ(result.found, c.found) << c.pending;
        EXPECT_EQ(std::string(buffer, result.bytes), c.pending.substr(0, c.bytes));
        char rest[16] = {};
        const uint32_t n = connection.client->ReceiveAll(rest, static_cast<uint32_t>(c.rest.size()), 1000, false);
        EXPECT_EQ(std::string(rest, n), c.rest) << c.pending;
        // A time-out of 0 only polls; nothing readable means that no byte was left over or handed
        // out twice.
        EXPECT_FALSE(connection.client->WaitReadable(0));
    }
}

TEST(TCPSocket, LargeSendGoesOutInChunks) {
    LoopbackListener listener;
    CountingSocket socket;
    // This socket is built directly and not through Create, so the test makes the handle itself
    // before connecting.
    socket.CreateHandle();
    socket.Connect(InternetAddress::Loopback(listener.Port()), 1000);
    Fd server = listener.Accept();
    std::string data(10000, '\0');
    // The pattern repeats every 256 bytes, so data shifted by any other distance differs from what
    // was sent.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    EXPECT_EQ(socket.SendOrFail(data.data(), 10000, 5000), 10000u);
    // The first call is offered all 10000 bytes, yet at least three calls are expected: a call
    // takes only part of its offer and SendOrFail comes back with the rest until the total is
    // reached.
    EXPECT_GE(socket.sends, 3);
    for (uint32_t size : socket.sizes) EXPECT_LE(size, 10000u);
    EXPECT_EQ(socket.sizes.front(), 10000u);
    EXPECT_EQ(kvelnettest::ReadExactly(server.Get(), 10000), data);
}

// A peer that went away makes a send fail with an exception; a signal would
// end the test program.
TEST(TCPSocket, SendToAPeerThatWentAwayThrows) {
    Connection connection;
    connection.server.Reset();
    const char data[512] = {};
    bool failed = false;
    // The first sends can still succeed, because the system learns that the peer is gone only when
    // its reset arrives. The pause gives that reset time, and the loop ends at the first failure.
    for (int i = 0; i < 2000 && !failed; ++i) {
        try {
            connection.client->SendOrFail(data, sizeof(data), 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } catch (const SocketException& failure) {
            failed = true;
            EXPECT_EQ(failure.GetMessage(), "send()");
            // Which number comes depends on what the system reports first: 10054 belongs to
            // ECONNRESET and 10058 to EPIPE.
            EXPECT_TRUE(failure.GetErrorCode() == 10054 || failure.GetErrorCode() == 10058) << failure.GetErrorCode();
        }
    }
    EXPECT_TRUE(failed);
}

TEST(TCPSocket, AbortFromAnotherThreadEndsReceiveAll) {
    Connection connection;
    // 0 means still running, 1 a normal return, 2 the abort with the expected message and code, 3
    // an abort with other contents, 4 any other exception. The thread must catch everything, since
    // an exception leaving its function would end the program.
    std::atomic<int> outcome{0};
    std::thread receiver([&] {
        char buffer[16];
        try {
            connection.client->ReceiveAll(buffer, sizeof(buffer), kInfiniteTimeout, false);
            outcome = 1;
        } catch (const SocketUserAbortedException& failure) {
            outcome = failure.GetMessage() == "User aborted socket" && failure.GetErrorCode() == 0 ? 2 : 3;
        } catch (...) {
            outcome = 4;
        }
    });
    // Gives the receiver time to block in its endless wait, so that the abort has to wake it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    connection.client->Abort();
    receiver.join();
    EXPECT_EQ(outcome, 2);
    EXPECT_TRUE(connection.client->IsAborted());
    EXPECT_NO_THROW(connection.client->Abort());
    EXPECT_TRUE(connection.client->IsAborted());
    EXPECT_FALSE(connection.client->IsConnected());
    // Every later operation reports the abort.
    char buffer[4];
    EXPECT_THROW(connection.client->Receive(buffer, 4, 0, false), SocketUserAbortedException);
    EXPECT_THROW(connection.client->Connect(InternetAddress::Loopback(connection.listener.Port()), 0),
                 SocketUserAbortedException);
}

TEST(TCPSocket, CloseTwiceIsHarmless) {
    auto socket = NewSocket();
    EXPECT_NO_THROW(socket->Close(true));
    EXPECT_NO_THROW(socket->Close(true));
    EXPECT_NO_THROW(socket->Close(false));
    EXPECT_FALSE(socket->IsConnected());
    Connection connection;
    // The client closes with three unread bytes pending and the peer already gone, and even that
    // must not throw.
    kvelnettest::WriteAll(connection.server.Get(), "bye");
    connection.server.Reset();
    EXPECT_NO_THROW(connection.client->Close(true));
    EXPECT_NO_THROW(connection.client->Close(true));
}

TEST(TCPSocket, ConnectPairJoinsTwoSockets) {
    auto accepted = NewSocket();
    auto other = NewSocket();
    accepted->ConnectPair(*other);
    EXPECT_TRUE(accepted->IsConnected());
    EXPECT_TRUE(other->IsConnected());
    // The accepting end must come out as an ordinary connected socket, with no listening state
    // left on it.
    EXPECT_FALSE(accepted->IsListening());
    InternetAddress acceptedLocal, otherPeer, otherLocal, acceptedPeer;
    accepted->GetLocalAddress(acceptedLocal);
    other->GetPeerAddress(otherPeer);
    other->GetLocalAddress(otherLocal);
    accepted->GetPeerAddress(acceptedPeer);
    EXPECT_TRUE(acceptedLocal == otherPeer);
    EXPECT_TRUE(otherLocal == acceptedPeer);
    EXPECT_EQ(acceptedLocal.GetIP(), 0x7F000001u);
    EXPECT_EQ(other->SendOrFail("ping", 4, 1000), 4u);
    char buffer[4];
    EXPECT_EQ(accepted->ReceiveAll(buffer, 4, 1000, false), 4u);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    EXPECT_EQ(accepted->SendOrFail("pong", 4, 1000), 4u);
    EXPECT_EQ(other->ReceiveAll(buffer, 4, 1000, false), 4u);
    EXPECT_EQ(std::string(buffer, 4), "pong");
}

TEST(TCPSocket, CloneOfPeerDisconnectedIsASocketException) {
    const SocketPeerDisconnectedException original;
    std::unique_ptr<Exception> clone(original.Clone());
    const Exception& cloned = *clone;
    // The copy loses the derived class: a handler for SocketPeerDisconnectedException would not
    // catch it. Only the message still tells what happened, since type code, type name and error
    // code are those of a plain socket error.
    EXPECT_EQ(typeid(cloned), typeid(SocketException));
    EXPECT_EQ(clone->GetMessage(), "Socket peer disconnected");
    EXPECT_EQ(clone->GetTypeCode(), FourCharCode("scke"));
    EXPECT_STREQ(clone->GetTypeName(), "Socket error");
    EXPECT_EQ(static_cast<SocketException&>(*clone).GetErrorCode(), 0);
}

// With 1,100 files open every socket's descriptor lies above 1023, beyond
// what a select() set can hold.
TEST(TCPSocket, WorksWithManyFilesOpen) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // 1,100 files and the sockets need room below the soft limit. It can be raised no further than
    // the hard limit, and the old values stay in limit to be put back at the end.
    if (limit.rlim_cur < 1200) {
        if (limit.rlim_max < 1200) GTEST_SKIP() << "the hard limit of open files is below 1200";
        rlimit raised = limit;
        raised.rlim_cur = 1200;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    }
    std::vector<Fd> files;
    for (int i = 0; i < 1100; ++i) files.emplace_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    // The system gives out the lowest free number, so once the last file has 1023 or more, the
    // sockets opened next start at 1024 or above.
    ASSERT_GE(files.back().Get(), 1023);
    {
        auto accepted = NewSocket();
        auto other = NewSocket();
        accepted->ConnectPair(*other);
        EXPECT_FALSE(accepted->WaitReadable(10));
        EXPECT_EQ(other->SendOrFail("0123456789", 10, 1000), 10u);
        char buffer[10];
        EXPECT_EQ(accepted->ReceiveAll(buffer, 10, 1000, false), 10u);
        EXPECT_EQ(std::string(buffer, 10), "0123456789");
        EXPECT_EQ(accepted->Receive(buffer, 10, 20, false), 0u);
        LoopbackListener listener;
        EXPECT_TRUE(InternetAddress::IsReachable(InternetAddress::Loopback(listener.Port()), 1000));
    }
    files.clear();
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// How a client probes a job server: connect, say "ConnectionTest", abort.
TEST(TCPSocket, ServerProbe) {
    LoopbackListener listener;
    auto socket = NewSocket();
    socket->Connect(InternetAddress::Loopback(listener.Port()), 1000);
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_EQ(socket->Send("ConnectionTest", 14, 1000), 14u);
    socket->Abort();
    EXPECT_TRUE(socket->IsAborted());
    // The server accepts only after the abort. The finished connection and its 14 bytes already
    // wait in the queue, so the probe can still be read.
    Fd server = listener.Accept();
    EXPECT_EQ(kvelnettest::ReadExactly(server.Get(), 14), "ConnectionTest");
}

TEST(TCPSocket, ReceiveTimeoutsAnswerOrThrow) {
    Connection connection;
    char buffer[4];
    // The three calls treat an elapsed time-out differently: Receive answers 0, while ReceiveAll
    // and ReceiveWithin throw when nothing came.
    EXPECT_EQ(connection.client->Receive(buffer, 4, 30, false), 0u);
    try {
        connection.client->ReceiveAll(buffer, 4, 30, false);
        ADD_FAILURE();
    } catch (const SocketException& failure) {
        EXPECT_EQ(failure.GetMessage(), "time-out in select() for read");
        EXPECT_EQ(failure.GetErrorCode(), 10060);
    }
    EXPECT_THROW(connection.client->ReceiveWithin(buffer, 4, 30, false), SocketException);
    kvelnettest::WriteAll(connection.server.Get(), "ab");
    // Two of the four bytes are enough for ReceiveWithin, which returns what has arrived and does
    // not wait for a full buffer.
    EXPECT_EQ(connection.client->ReceiveWithin(buffer, 4, 1000, false), 2u);
}

namespace {

// The listing opens a descriptor of its own, which is counted too. It adds the same to each count,
// so differences between two calls are exact.
size_t OpenDescriptors() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace

// Abort from another thread shuts the connection down but leaves closing the
// descriptor to the thread that owns the socket, so that a call woken by the
// abort never meets a number the system has given out again.
TEST(TCPSocket, AbortLeavesTheDescriptorToTheOwner) {
    Connection connection;
    const size_t before = OpenDescriptors();
    std::thread aborter([&] { connection.client->Abort(); });
    aborter.join();
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_TRUE(connection.client->IsAborted());
    char buffer[4];
    // This call on the owning thread notices the abort and closes the descriptor, so the count
    // falls by exactly one.
    EXPECT_THROW(connection.client->Receive(buffer, 4, 0, false), SocketUserAbortedException);
    EXPECT_EQ(OpenDescriptors(), before - 1);
    // The server sees the connection end.
    EXPECT_EQ(kvelnettest::ReadExactly(connection.server.Get(), 1), "");
}

TEST(TCPSocket, TryBindAnswersInsteadOfThrowing) {
    LoopbackListener listener;
    auto taken = NewSocket();
    // Both calls meet the same port, held by the listener: TryBind answers -1 where Bind throws.
    EXPECT_EQ(taken->TryBind(InternetAddress::Loopback(listener.Port()), false), -1);
    EXPECT_FALSE(taken->IsBound());
    EXPECT_THROW(taken->Bind(InternetAddress::Loopback(listener.Port()), false), SocketException);
    auto free = NewSocket();
    EXPECT_EQ(free->TryBind(InternetAddress::Loopback(0), true), 0);
    EXPECT_TRUE(free->IsBound());
    free->Listen(4);
    EXPECT_TRUE(free->IsListening());
    InternetAddress local;
    // Binding to port 0 let the system choose, so the real port has to be read back before a
    // client can connect.
    free->GetLocalAddress(local);
    auto client = NewSocket();
    client->Connect(local, 1000);
    std::unique_ptr<TCPSocket> accepted(free->Accept());
    EXPECT_TRUE(accepted->IsConnected());
    // Accept hands out a new socket and leaves the listening one as it was.
    EXPECT_TRUE(free->IsListening());
    EXPECT_EQ(client->SendOrFail("x", 1, 1000), 1u);
    char byte = 0;
    EXPECT_EQ(accepted->ReceiveAll(&byte, 1, 1000, false), 1u);
    EXPECT_EQ(byte, 'x');
    free->Close(true);
    EXPECT_FALSE(free->IsBound());
    EXPECT_FALSE(free->IsListening());
}
