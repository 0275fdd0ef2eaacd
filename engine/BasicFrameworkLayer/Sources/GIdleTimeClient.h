#pragma once
// A service that does background work in small slices while the application
// is idle. It registers with the idle-time manager, which calls DoIdle in
// turn with its other clients until DoIdle answers that the work is done.
//
// Clients are registered, unregistered and run on the user-interface thread.
class GIdleTimeClient {
public:
    GIdleTimeClient() = default;
    // Unregisters the client.
    virtual ~GIdleTimeClient();

    // One short slice of work; true while more work is left, false when done
    // (the client is then unregistered).
    virtual bool DoIdle() = 0;

    // Adds the client to the manager unless it is there. Without a manager
    // (outside the framework's start-up and shut-down) nothing happens.
    void Register();
    // Removes the client from the manager if it is there.
    void Unregister();
};
