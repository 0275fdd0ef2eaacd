#pragma once
// A source of signals: a message (four-character code and optional payload)
// goes to the broadcaster's hook, then to its callbacks of that code, then to
// its listeners in registration order until one refuses it.
//
// Single-threaded: registration and broadcasting happen on the thread that
// owns the objects.
#include <cstdint>
#include <vector>

#include "CallBackAware.h"

namespace KvelSys {

class BroadcastParameter;
class Listener;
class MessageCallBack;

class Broadcaster : public CallBackAware {
public:
    Broadcaster() = default;
    // Leaves every listener and deletes the attached callbacks.
    ~Broadcaster() override;
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    // The same callback may be attached more than once.
    void AddCallBack(MessageCallBack* callBack) override;
    // Takes out the first entry of the callback; while a broadcast runs the
    // entry is only emptied, and the outermost broadcast erases it at its end.
    void RemoveCallBack(MessageCallBack* callBack) override;

    // False, and nothing changes, when the listener is registered already.
    bool AddListener(Listener* listener);
    // Takes effect at once, also during a broadcast; false when the listener
    // was not registered.
    bool RemoveListener(Listener* listener);
    bool HasListener(const Listener* listener) const;

    // False when a listener refused the message. Listeners that join during
    // the broadcast hear the next one; those that leave are not called.
    // Exceptions of listeners and callbacks pass through. A hook, callback
    // or listener may destroy the broadcaster: nobody else is called then.
    bool BroadcastMessage(uint32_t messageCode, BroadcastParameter* payload = nullptr);
    // A message of another broadcaster passed on to this one's listeners,
    // naming the first sender; neither the hook nor the callbacks see it.
    bool ForwardMessage(Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload);

protected:
    // Called first by every broadcast.
    virtual void OnBroadcast(uint32_t messageCode, BroadcastParameter* payload) {}

    std::vector<Listener*> fListeners;
    // Broadcasts of this object now running, nested ones counted each.
    int32_t fBroadcastDepth = 0;
    // Null entries are callbacks removed during a broadcast.
    std::vector<MessageCallBack*> fCallBacks;

private:
    friend class Listener;
    // A broadcast or forward of this object that is running now.
    class RunningSend;

    bool SendToListeners(RunningSend& send, Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload);
    void EraseListener(const Listener* listener);

    // The innermost running send; each one links to the one it runs in. A
    // broadcaster destroyed by one of its own receivers marks them all, so
    // that none touches the object again.
    RunningSend* fInnermostSend = nullptr;
};

}  // namespace KvelSys
