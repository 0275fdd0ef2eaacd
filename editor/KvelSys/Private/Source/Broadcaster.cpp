#include "Broadcaster.h"

#include <algorithm>

#include "Listener.h"
#include "MessageCallBack.h"

namespace KvelSys {

namespace {

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
bool EraseFirst(std::vector<T*>& list, const T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// Lowers the depth however the broadcast ends; the outermost one erases the
// entries that were emptied meanwhile.
class DepthGuard {
public:
    DepthGuard(int32_t& depth, std::vector<MessageCallBack*>& callBacks) : fDepth(depth), fCallBacks(callBacks) {
        ++fDepth;
    }
    ~DepthGuard() {
        if (--fDepth == 0)
            fCallBacks.erase(std::remove(fCallBacks.begin(), fCallBacks.end(), nullptr), fCallBacks.end());
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& fDepth;
    std::vector<MessageCallBack*>& fCallBacks;
};

}  // namespace

Broadcaster::~Broadcaster() {
    for (Listener* listener : fListeners) EraseFirst(listener->fBroadcasters, this);
    fListeners.clear();
    ++fBroadcastDepth;
    for (std::size_t k = 0; k < fCallBacks.size(); ++k) {
        MessageCallBack* callBack = fCallBacks[k];
        if (!callBack) continue;
        // Emptied before it goes, so that its own removal finds a later
        // entry of the same callback, not this one.
        fCallBacks[k] = nullptr;
        delete callBack;
    }
}

void Broadcaster::AddCallBack(MessageCallBack* callBack) { fCallBacks.push_back(callBack); }

void Broadcaster::RemoveCallBack(MessageCallBack* callBack) {
    if (!callBack) return;
    auto found = std::find(fCallBacks.begin(), fCallBacks.end(), callBack);
    if (found == fCallBacks.end()) return;
    if (fBroadcastDepth > 0)
        *found = nullptr;
    else
        fCallBacks.erase(found);
}

bool Broadcaster::AddListener(Listener* listener) {
    if (!listener || HasListener(listener)) return false;
    fListeners.push_back(listener);
    if (!Contains(listener->fBroadcasters, this)) listener->fBroadcasters.push_back(this);
    return true;
}

bool Broadcaster::RemoveListener(Listener* listener) {
    if (!listener) return false;
    EraseFirst(listener->fBroadcasters, this);
    return EraseFirst(fListeners, listener);
}

bool Broadcaster::HasListener(const Listener* listener) const { return Contains(fListeners, listener); }

bool Broadcaster::BroadcastMessage(uint32_t messageCode, BroadcastParameter* payload) {
    DepthGuard depth(fBroadcastDepth, fCallBacks);
    OnBroadcast(messageCode, payload);
    // By index: callbacks may be removed (their entries emptied) or added
    // while they run; those added now hear the next broadcast.
    const std::size_t callBackCount = fCallBacks.size();
    for (std::size_t k = 0; k < callBackCount; ++k) {
        MessageCallBack* callBack = fCallBacks[k];
        if (callBack && callBack->GetMessageCode() == messageCode) callBack->Invoke(payload);
    }
    return SendToListeners(this, messageCode, payload);
}

bool Broadcaster::ForwardMessage(Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload) {
    return SendToListeners(sender, messageCode, payload);
}

bool Broadcaster::SendToListeners(Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload) {
    const std::vector<Listener*> listeners = fListeners;
    for (Listener* listener : listeners) {
        if (!HasListener(listener)) continue;
        if (!listener->ListenToMessage(sender, messageCode, payload)) return false;
    }
    return true;
}

void Broadcaster::EraseListener(const Listener* listener) { EraseFirst(fListeners, listener); }

}  // namespace KvelSys
