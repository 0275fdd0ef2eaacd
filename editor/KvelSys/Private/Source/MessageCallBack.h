#pragma once
// A callback that answers one message code of the object it is attached
// to. Deleting it takes it out of that object and out of the listener that
// owns it, so neither keeps a dangling entry.
#include <cstdint>

namespace KvelSys {

class BroadcastParameter;
class CallBackAware;
class Listener;

class MessageCallBack {
public:
    explicit MessageCallBack(uint32_t messageCode) : fMessageCode(messageCode) {}
    virtual ~MessageCallBack();
    MessageCallBack(const MessageCallBack&) = delete;
    MessageCallBack& operator=(const MessageCallBack&) = delete;

    virtual void Invoke(BroadcastParameter* payload) = 0;

    // Stores the owner and attaches this callback to it; attached to the
    // same owner again, it is called once more for each message.
    void AttachTo(CallBackAware* owner);
    CallBackAware* GetOwner() const { return fOwner; }
    uint32_t GetMessageCode() const { return fMessageCode; }

private:
    friend class Listener;

    CallBackAware* fOwner = nullptr;
    uint32_t fMessageCode;
    // Times attached to the owner: the destructor takes out every entry.
    int32_t fAttachments = 0;
    // The listener that deletes this callback when it stops listening.
    Listener* fKeeper = nullptr;
};

}  // namespace KvelSys
