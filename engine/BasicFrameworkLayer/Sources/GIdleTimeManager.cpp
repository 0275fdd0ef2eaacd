/*
 * Shares idle time among clients by calling their DoIdle in turn on a timer tick. Receive starts a
 * pass when the stopwatch allows it and repeats RunSlice until the budget is spent or no client is
 * left; RunSlice drops a client that reports its work done. UpdateConnection ties the tick and the
 * stopwatch to whether the client table is empty.
 */
#include "GIdleTimeManager.h"

#include "GIdleTimeClient.h"

namespace {

// Used on the user-interface thread only, like the manager itself.
GIdleTimeManager* gIdleTimeManager = nullptr;

}  // namespace

GIdleTimeManager::GIdleTimeManager(GStopwatch::Clock clock) : fStopwatch(clock), fNext(0), fConnected(false) {}

GIdleTimeManager::~GIdleTimeManager() {
    // Leave the tick while this object is still whole.
    DisconnectAll();
    fConnected = false;
}

GIdleTimeManager* GIdleTimeManager::Instance() { return gIdleTimeManager; }

void GIdleTimeManager::Create(GStopwatch::Clock clock) {
    GIdleTimeManager* manager = new GIdleTimeManager(clock);
    GIdleTimeManager* old = gIdleTimeManager;
    // The new manager is in place before the old one is destroyed, so Instance does not answer one
    // that is going.
    gIdleTimeManager = manager;
    delete old;
}

void GIdleTimeManager::Delete() {
    GIdleTimeManager* old = gIdleTimeManager;
    gIdleTimeManager = nullptr;
    delete old;
}

void GIdleTimeManager::Add(GIdleTimeClient* client) {
    if (fClients.Find(client) >= 0) return;
    fClients.Append(client);
    try {
        UpdateConnection();
    } catch (...) {
        // Registered without the tick it would never run: take it back.
        const int32_t index = fClients.Find(client);
        if (index >= 0) fClients.RemoveAt(index);
        throw;
    }
}

void GIdleTimeManager::Remove(GIdleTimeClient* client) {
    const int32_t index = fClients.Find(client);
    if (index >= 0) fClients.RemoveAt(index);
    UpdateConnection();
}

void GIdleTimeManager::UpdateConnection() {
    if (fClients.IsEmpty()) {
        if (fConnected) {
            fStopwatch.Stop();
            Disconnect(kTickSignal);
            fConnected = false;
        }
    } else if (!fConnected) {
        Connect(kTickSignal);
        fConnected = true;
        fStopwatch.Start();
    }
}

bool GIdleTimeManager::RunSlice() {
    if (fClients.IsEmpty()) return false;
    if (++fNext >= fClients.Count()) fNext = 0;
    // The slice may register, unregister or destroy clients, this one too.
    GIdleTimeClient* client = fClients[fNext];
    // Remove only searches for the pointer and does not follow it, so a client that destroyed
    // itself in DoIdle can still answer false here.
    if (!client->DoIdle()) Remove(client);
    return !fClients.IsEmpty();
}

void GIdleTimeManager::Receive(int32_t id, const GEmptyMessage& message) {
    if (id != kTickSignal) return;
    if (fStopwatch.Elapsed() < kPassInterval) return;
    // Reset before the first slice, as the same stopwatch then measures the pass's budget. Slices
    // of 20 ms give three per pass: one still starts at 40 ms, none at 60.
    fStopwatch.Restart();
    if (RunSlice()) {
        while (fStopwatch.Elapsed() < kPassBudget && RunSlice()) {
        }
    }
    UpdateConnection();
}
