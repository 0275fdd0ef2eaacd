#pragma once
// The engine's network module: counted start and stop, the factory of the
// network services, and, on a port other than 0, the listener of network
// messages. Start and stop run on one thread (the engine's start-up and
// shut-down); the module's lock guards what the listener shares with the
// callers: the message queues and the subscription list.
#include <cstdint>
#include <functional>

#include "GNNetworkQueueSet.h"
#include "GPathName.h"

class GNFactory;

// Keeps a copy of the path.
void GNSetNetworkFolder(const GPathName& path);
// Counted; the call that raises the count from 0 starts the module: the
// base framework, the message tables, the factory and, for a port other
// than 0, the listener. Always true.
bool GNStartNetwork(uint16_t port);
// Counted; the call that lowers the count from 1 to 0 stops the module. A
// stop without a start changes nothing.
void GNStopNetwork();
// Throws GNException 10111147 unless the services are available.
void GNCheckNetworkStarted();
// Ends the listener and waits for its thread.
void GNStopBroadcastListener();

namespace GNNetworkModule {

// The module's factory; null while the module is stopped.
GNFactory* GetFactory();
const GPathName& GetNetworkFolder();
int32_t GetStartCount();
bool ServicesAvailable();
// The port of the network messages: 8000 before the first start, then the
// start's port, 0 after a stop.
uint16_t GetPort();
// Whether a listener thread exists.
bool HasListenerThread();
bool ListenerIsListening();

// The subscription list: at most 100 ids, -1 standing for every id. False
// when the list is full.
bool Subscribe(int32_t id);
bool IsSubscribed(int32_t id);
// Runs `read` on the queue set under the module's lock.
void ReadQueues(const std::function<void(const GNNetworkQueueSet&)>& read);
// Files a copy of a received message when its id is subscribed; false when
// it was not filed.
bool FileMessage(const GNetworkMessage& message);

}  // namespace GNNetworkModule
