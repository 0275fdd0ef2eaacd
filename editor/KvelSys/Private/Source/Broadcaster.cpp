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

}  // namespace

// Raises the depth for a broadcast (a forward leaves it alone) and lowers it
// however the send ends; the outermost broadcast erases the entries that
// were emptied meanwhile. When the broadcaster went during the send, there
// is nothing left to touch.
class Broadcaster::RunningSend {
public:
    RunningSend(Broadcaster& broadcaster, bool counts)
        : fBroadcaster(broadcaster), fCounts(counts), fOuter(broadcaster.fInnermostSend) {
        if (fCounts) ++fBroadcaster.fBroadcastDepth;
        fBroadcaster.fInnermostSend = this;
    }
    ~RunningSend() {
        if (fGone) return;
        fBroadcaster.fInnermostSend = fOuter;
        if (fCounts && --fBroadcaster.fBroadcastDepth == 0) {
            std::vector<MessageCallBack*>& callBacks = fBroadcaster.fCallBacks;
            callBacks.erase(std::remove(callBacks.begin(), callBacks.end(), nullptr), callBacks.end());
        }
    }
    RunningSend(const RunningSend&) = delete;
    RunningSend& operator=(const RunningSend&) = delete;

    bool Gone() const { return fGone; }
    // The broadcaster is being destroyed: this send and those it runs in.
    void MarkGone() {
        for (RunningSend* send = this; send; send = send->fOuter) send->fGone = true;
    }

private:
    Broadcaster& fBroadcaster;
    const bool fCounts;
    RunningSend* const fOuter;
    bool fGone = false;
};

Broadcaster::~Broadcaster() {
    if (fInnermostSend) fInnermostSend->MarkGone();
    for (Listener* listener : fListeners) listener->fBroadcasters.erase(this);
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
    listener->fBroadcasters.insert(this);
    return true;
}

bool Broadcaster::RemoveListener(Listener* listener) {
    if (!listener || !EraseFirst(fListeners, listener)) return false;
    listener->fBroadcasters.erase(this);
    return true;
}

bool Broadcaster::HasListener(const Listener* listener) const { return Contains(fListeners, listener); }

bool Broadcaster::BroadcastMessage(uint32_t messageCode, BroadcastParameter* payload) {
    RunningSend send(*this, true);
    OnBroadcast(messageCode, payload);
    // By index: callbacks may be removed (their entries emptied) or added
    // while they run; those added now hear the next broadcast.
    const std::size_t callBackCount = send.Gone() ? 0 : fCallBacks.size();
    for (std::size_t k = 0; k < callBackCount && !send.Gone(); ++k) {
        MessageCallBack* callBack = fCallBacks[k];
        if (callBack && callBack->GetMessageCode() == messageCode) callBack->Invoke(payload);
    }
    // A destroyed broadcaster has no listeners left, and none refused.
    if (send.Gone()) return true;
    return SendToListeners(send, this, messageCode, payload);
}

bool Broadcaster::ForwardMessage(Broadcaster* sender, uint32_t messageCode, BroadcastParameter* payload) {
    RunningSend send(*this, false);
    return SendToListeners(send, sender, messageCode, payload);
}

bool Broadcaster::SendToListeners(RunningSend& send, Broadcaster* sender, uint32_t messageCode,
                                  BroadcastParameter* payload) {
    const std::vector<Listener*> listeners = fListeners;
    for (Listener* listener : listeners) {
        if (send.Gone()) return true;
        if (!HasListener(listener)) continue;
        if (!listener->ListenToMessage(sender, messageCode, payload)) return false;
    }
    return true;
}

void Broadcaster::EraseListener(const Listener* listener) { EraseFirst(fListeners, listener); }

}  // namespace KvelSys
