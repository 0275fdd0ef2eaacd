#pragma once
// The thread that receives the network messages of other machines on the
// module's port and files those of subscribed kinds in the module's queues.
// Its stop wakes it through a pipe of its own (nothing goes to the network)
// and waits for it to end, so nothing it uses is freed under it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "GNetworkMessage.h"

class GNBroadcastListenerThread {
public:
    // Called on the listener's thread for each message taken.
    using Sink = std::function<void(const GNetworkMessage&)>;

    GNBroadcastListenerThread() = default;
    GNBroadcastListenerThread(const GNBroadcastListenerThread&) = delete;
    GNBroadcastListenerThread& operator=(const GNBroadcastListenerThread&) = delete;
    ~GNBroadcastListenerThread() { Stop(); }

    // Starts the thread on `port`; false when no thread could be started.
    bool Start(uint16_t port, Sink sink);
    // Wakes the thread, waits for it to end and closes the wake-up pipe;
    // nothing when none runs.
    void Stop();

    bool HasThread() const { return fThread.joinable(); }
    // The thread set up its socket, ran and ended normally.
    bool HasFinished() const { return fFinished.load(); }
    // The thread is waiting for datagrams.
    bool IsListening() const { return fListening.load(); }

private:
    void Run(uint16_t port);

    std::thread fThread;
    Sink fSink;
    std::atomic<bool> fRunning{false};
    std::atomic<bool> fFinished{false};
    std::atomic<bool> fListening{false};
    int fWake[2] = {-1, -1};
};
