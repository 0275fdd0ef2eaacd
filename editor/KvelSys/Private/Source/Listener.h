#pragma once
// A receiver of signals. Its registrations end when either side is
// destroyed, and it deletes the callbacks that it owns when it dies.
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace KvelSys {

class BroadcastParameter;
class Broadcaster;
class MessageCallBack;

class Listener {
public:
    Listener() = default;
    virtual ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // False refuses the message: the broadcast stops there.
    virtual bool ListenToMessage(Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload) = 0;

    // Leaves every broadcaster and deletes the owned callbacks, as the
    // destructor does.
    void StopListening();

protected:
    // This listener deletes the callback when it stops listening; deleting
    // the callback earlier takes it out of this list.
    void OwnCallBack(MessageCallBack* callBack);

    // A set: a listener of many broadcasters (a list listening to each of
    // its items) joins and leaves each in constant time.
    std::unordered_set<Broadcaster*> fBroadcasters;
    std::vector<MessageCallBack*> fOwnedCallBacks;

private:
    friend class Broadcaster;
    friend class MessageCallBack;

    void ForgetCallBack(const MessageCallBack* callBack);
};

}  // namespace KvelSys
