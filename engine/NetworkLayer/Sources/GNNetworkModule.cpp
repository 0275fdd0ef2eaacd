/*
 * Starts and stops the network services by a counter, and passes received broadcast messages from
 * the listener thread to callers through shared queues. The first start brings up the base
 * framework, the message texts, the factory and then the listener; the last stop takes the
 * listener down first. The listener hands a message to FileMessage, which checks the subscriptions
 * and queues it for ReadQueues. One mutex guards queues and subscriptions, which outlive a stop;
 * the start count has no lock and belongs to one thread.
 */
#include "GNNetworkModule.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "GBaseInitialize.h"
#include "GNBroadcastListenerThread.h"
#include "GNException.h"
#include "GNFactory.h"
#include "GNNetworkBroadcast.h"
#include "GNNetworkMessages.h"
#include "PNWinFactory.h"

namespace {

constexpr uint16_t kDefaultPort = 8000;
constexpr size_t kMaxSubscriptions = 100;

struct ModuleState {
    int32_t startCount = 0;
    std::atomic<bool> servicesAvailable{false};
    GPathName folder;
    std::unique_ptr<GNFactory> factory;
    std::atomic<uint16_t> port{kDefaultPort};
    bool socketsStarted = false;
    bool baseStarted = false;
    // Guards the queues and the subscriptions.
    std::mutex lock;
    GNNetworkQueueSet queues;
    std::vector<int32_t> subscriptions;
    // Last, so that at the program's end the thread is joined before what it
    // uses goes away.
    GNBroadcastListenerThread listener;
};

// Made on the first call, so it does not depend on the order in which other static objects are
// constructed.
ModuleState& State() {
    static ModuleState state;
    return state;
}

}  // namespace

void GNSetNetworkFolder(const GPathName& path) { State().folder = path; }

bool GNStartNetwork(uint16_t port) {
    ModuleState& state = State();
    // A nested start only counts: its port is ignored and the first start's port stays.
    if (state.startCount > 0) {
        ++state.startCount;
        return true;
    }
    // Only a start-up of the framework that counted is matched by a shut-down.
    state.baseStarted = GBaseInitialize();
    try {
        GNRegisterNetworkMessages();
        state.factory.reset(new PNWinFactory);
    } catch (...) {
        // The count is still 0 here, so no stop would follow; the base start is undone before the
        // exception goes on.
        if (state.baseStarted) GBaseTerminate();
        state.baseStarted = false;
        throw;
    }
    state.startCount = 1;
    state.servicesAvailable.store(true);
    state.port.store(port);
    // For example, 48123 gets a firewall step, while 8000 and 0 do not.
    if (port != kDefaultPort && port != 0) GNOpenFirewallPort(port);
    if (port == 0 || state.socketsStarted) return true;
    state.socketsStarted = true;
    if (!state.listener.Start(port, [](const GNetworkMessage& message) { GNNetworkModule::FileMessage(message); }))
        state.socketsStarted = false;
    return true;
}

void GNStopNetwork() {
    ModuleState& state = State();
    if (state.startCount == 0) return;
    if (--state.startCount > 0) return;
    if (state.port.load() != 0) {
        // The listener thread is joined before the factory and the base framework go away.
        if (state.socketsStarted) GNStopBroadcastListener();
        state.socketsStarted = false;
        state.port.store(0);
    }
    state.factory.reset();
    state.servicesAvailable.store(false);
    if (state.baseStarted) GBaseTerminate();
    state.baseStarted = false;
}

void GNCheckNetworkStarted() {
    if (!State().servicesAvailable.load()) throw GNException(kGNKitNotLoaded);
}

void GNStopBroadcastListener() { State().listener.Stop(); }

namespace GNNetworkModule {

GNFactory* GetFactory() { return State().factory.get(); }
const GPathName& GetNetworkFolder() { return State().folder; }
int32_t GetStartCount() { return State().startCount; }
bool ServicesAvailable() { return State().servicesAvailable.load(); }
uint16_t GetPort() { return State().port.load(); }
bool HasListenerThread() { return State().listener.HasThread(); }
bool ListenerIsListening() { return State().listener.IsListening(); }

bool Subscribe(int32_t id) {
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Looked up before the limit is tested, so a subscribed id still gives true when the list
    // holds 100.
    if (std::find(state.subscriptions.begin(), state.subscriptions.end(), id) != state.subscriptions.end()) return true;
    if (state.subscriptions.size() >= kMaxSubscriptions) return false;
    state.subscriptions.push_back(id);
    return true;
}

bool IsSubscribed(int32_t id) {
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    for (int32_t s : state.subscriptions)
        if (s == -1 || s == id) return true;
    return false;
}

void ReadQueues(const std::function<void(const GNNetworkQueueSet&)>& read) {
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // The mutex is not recursive, so `read` must not call Subscribe, IsSubscribed or FileMessage.
    read(state.queues);
}

bool FileMessage(const GNetworkMessage& message) {
    if (message.GetId() == 0) return false;
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Returns at the first match, so a message that fits both -1 and its own id is filed once.
    for (int32_t s : state.subscriptions)
        if (s == -1 || s == message.GetId()) return state.queues.Add(message);
    return false;
}

}  // namespace GNNetworkModule
