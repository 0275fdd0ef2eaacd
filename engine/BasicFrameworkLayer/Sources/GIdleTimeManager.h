#pragma once
// Hands idle time to its clients in slices. The manager is driven by the
// user interface's repeating timer tick (signal 101) and listens to it only
// while it has clients. A pass of slices runs at most every quarter of a
// second and goes on for about fifty milliseconds, the clients taking turns;
// the first slice of a pass always runs, however long it takes.
//
// One manager per process, made by the framework's start-up (Create) and
// removed by its shut-down (Delete); outside that span there is none.
// Registration, removal and passes happen on the user-interface thread; the
// client table is not locked.
#include <cstdint>

#include "GEmptyMessage.h"
#include "GReceiver.h"
#include "GStopwatch.h"
#include "GTable.h"

class GIdleTimeClient;

class GIdleTimeManager : public GReceiver<GEmptyMessage> {
public:
    static constexpr int32_t kTickSignal = 101;
    // Least time from the start of one pass to the start of the next.
    static constexpr double kPassInterval = 0.25;
    // Time after which a pass starts no further slice.
    static constexpr double kPassBudget = 0.05;

    // No clients and not listening. `clock` (seconds) drives the stopwatch;
    // null is the platform's monotonic clock.
    explicit GIdleTimeManager(GStopwatch::Clock clock = nullptr);
    ~GIdleTimeManager() override;

    // Runs a pass of slices on the timer tick; other ids are ignored.
    void Receive(int32_t id, const GEmptyMessage& message) override;

    // The process's manager, or null before start-up and after shut-down.
    static GIdleTimeManager* Instance();
    // Makes a new manager in place of any previous one (whose clients are
    // forgotten).
    static void Create(GStopwatch::Clock clock = nullptr);
    // Destroys the manager; clients are forgotten.
    static void Delete();

    int32_t ClientCount() const { return fClients.Count(); }
    // Whether the manager listens to the timer tick.
    bool IsConnected() const { return fConnected; }

private:
    friend class GIdleTimeClient;

    void Add(GIdleTimeClient* client);
    void Remove(GIdleTimeClient* client);
    // One slice for the next client in turn; false when no clients remain.
    bool RunSlice();
    // Listens to the tick exactly while there are clients; the stopwatch
    // runs while listening.
    void UpdateConnection();

    GStopwatch fStopwatch;              // since the start of the last pass
    int32_t fNext;                      // index of the client that ran last
    GTable<GIdleTimeClient*> fClients;  // each at most once; not owned
    bool fConnected;                    // connected to kTickSignal
};
