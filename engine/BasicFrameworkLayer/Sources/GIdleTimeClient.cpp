#include "GIdleTimeClient.h"

#include "GIdleTimeManager.h"

GIdleTimeClient::~GIdleTimeClient() { Unregister(); }

void GIdleTimeClient::Register() { GIdleTimeManager::Instance()->Add(this); }

void GIdleTimeClient::Unregister() {
    // No manager means no registration; none is made for this, so clients
    // outliving the framework's shut-down go quietly.
    if (GIdleTimeManager* manager = GIdleTimeManager::Installed()) manager->Remove(this);
}
