#include "GIdleTimeClient.h"

#include "GIdleTimeManager.h"

GIdleTimeClient::~GIdleTimeClient() { Unregister(); }

// Without a manager (before the framework's start-up or after its shut-down)
// there is no tick to run a client on and nothing to register with: both
// calls do nothing, so clients that outlive the shut-down go quietly.
void GIdleTimeClient::Register() {
    if (GIdleTimeManager* manager = GIdleTimeManager::Instance()) manager->Add(this);
}

void GIdleTimeClient::Unregister() {
    if (GIdleTimeManager* manager = GIdleTimeManager::Instance()) manager->Remove(this);
}
