// The per-thread context stacks and the three kinds of context.
//
// One registry maps each thread's id to its stack. Only lookups and the
// making of a stack hold the registry's lock; a stack itself is touched only
// by its own thread. Stacks are kept by pointer, so the registry growing for
// another thread never moves a stack that its thread is using.
#include <memory>
#include <mutex>

#include "GDict.h"
#include "GException.h"
#include "GLocalizedMessage.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "platform/PlatformSync.h"

namespace {

using ContextStack = GTable<GExceptionContext*>;

struct ContextRegistry {
    ovplatform::CriticalSection lock;
    GDict<uint32_t, ContextStack*> stacks;

    // Deletes every stack and whatever contexts are still on them.
    void DeleteStacks() {
        ovplatform::CriticalSectionGuard guard(lock);
        for (int32_t i = 0; i < stacks.Capacity(); ++i) {
            if (!stacks.IsOccupied(i)) continue;
            ContextStack* stack = stacks.ValueAt(i);
            for (int32_t j = 0; j < stack->Count(); ++j) delete (*stack)[j];
            delete stack;
        }
        stacks.RemoveAll();
    }
};

// Made on first use and never destroyed, so that exceptions made while other
// static objects are destroyed still find it; the stacks go at exit.
ContextRegistry& TheContextRegistry() {
    static ContextRegistry* registry = new ContextRegistry();
    return *registry;
}

struct StacksAtExit {
    StacksAtExit() { TheContextRegistry(); }
    ~StacksAtExit() { TheContextRegistry().DeleteStacks(); }
} gStacksAtExit;

ContextStack* FindStack() {
    ContextRegistry& registry = TheContextRegistry();
    const uint32_t thread = ovplatform::CurrentThreadId();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    ContextStack* const* found = registry.stacks.Lookup(thread);
    return found ? *found : nullptr;
}

ContextStack* StackForPush() {
    ContextRegistry& registry = TheContextRegistry();
    const uint32_t thread = ovplatform::CurrentThreadId();
    ovplatform::CriticalSectionGuard guard(registry.lock);
    ContextStack* const* found = registry.stacks.Lookup(thread);
    if (found) return *found;
    std::unique_ptr<ContextStack> stack(new ContextStack());
    registry.stacks.Set(thread, stack.get());
    return stack.release();
}

void Push(GExceptionContext* context) {
    std::unique_ptr<GExceptionContext> owned(context);
    StackForPush()->Append(owned.get());
    owned.release();
}

// The memory guard of context capture. While a thread captures, the
// new-handler throws a private exception on that thread, which ends the
// capture with an empty context. The new-handler is process-wide, so it is
// swapped once for all threads capturing at the same time, and other threads
// that run out of memory meanwhile get the handler that was in place before.
struct CaptureOutOfMemory {};

std::mutex gGuardLock;
int32_t gGuardDepth = 0;
std::new_handler gSavedHandler = nullptr;
thread_local int32_t tCaptureDepth = 0;

void CaptureNewHandler() {
    if (tCaptureDepth > 0) throw CaptureOutOfMemory();
    std::new_handler saved;
    {
        std::lock_guard<std::mutex> lock(gGuardLock);
        saved = gSavedHandler;
    }
    if (!saved) throw GMemoryException();
    saved();
}

class CaptureMemoryGuard {
public:
    CaptureMemoryGuard() {
        // The allocator installs its own handler when it is first made; make
        // sure that happens before ours goes in, not while it is in place.
        GAllocator::Instance();
        std::lock_guard<std::mutex> lock(gGuardLock);
        if (gGuardDepth++ == 0) gSavedHandler = std::set_new_handler(CaptureNewHandler);
        ++tCaptureDepth;
    }
    ~CaptureMemoryGuard() {
        std::lock_guard<std::mutex> lock(gGuardLock);
        --tCaptureDepth;
        if (--gGuardDepth == 0) {
            std::set_new_handler(gSavedHandler);
            gSavedHandler = nullptr;
        }
    }
    CaptureMemoryGuard(const CaptureMemoryGuard&) = delete;
    CaptureMemoryGuard& operator=(const CaptureMemoryGuard&) = delete;
};

GLocalizedMessage* DescribeTopOfStack() {
    ContextStack* stack = FindStack();
    if (!stack || stack->IsEmpty()) return nullptr;
    GLocalizedMessage description;
    (*stack)[stack->Count() - 1]->Describe(description);
    if (description.IsEmpty()) return nullptr;
    return new GLocalizedMessage(description);
}

}  // namespace

GExceptionContext::~GExceptionContext() = default;

void GExceptionContext::PushPathName(const GPathName& path) { Push(new GExceptionContextPathName(&path)); }

void GExceptionContext::PushString(const GString& text) { Push(new GExceptionContextString(&text)); }

void GExceptionContext::PushStringID2PathNames(int32_t id, const GPathName& first, const GPathName& second) {
    Push(new GExceptionContextStringID2PathNames(id, &first, &second));
}

void GExceptionContext::Push(GExceptionContext* context) { ::Push(context); }

void GExceptionContext::Pop() {
    ContextStack* stack = FindStack();
    if (!stack || stack->IsEmpty()) return;
    const int32_t last = stack->Count() - 1;
    GExceptionContext* top = (*stack)[last];
    stack->RemoveAt(last);
    delete top;
}

GLocalizedMessage* GExceptionContext::DescribeTop(bool guardMemory) {
    if (!guardMemory) return DescribeTopOfStack();
    CaptureMemoryGuard guard;
    try {
        return DescribeTopOfStack();
    } catch (const CaptureOutOfMemory&) {
        return nullptr;
    }
}

void GExceptionContextPathName::Describe(GLocalizedMessage& out) const {
    out = GLocalizedMessage(fPath->GetPlatformString());
}

void GExceptionContextString::Describe(GLocalizedMessage& out) const { out = GLocalizedMessage(*fText); }

void GExceptionContextStringID2PathNames::Describe(GLocalizedMessage& out) const {
    GLocalizedMessage message(fID);
    message.AddString(fFirst->GetPlatformString());
    message.AddString(fSecond->GetPlatformString());
    out = message;
}
