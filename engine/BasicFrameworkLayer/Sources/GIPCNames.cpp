/*
 * Builds the names by which processes find each other's shared objects. The parts sit in one table
 * guarded by a lock; Initialize refills it, Terminate deletes it, and GetPart fills it on demand
 * if it is not there. Join checks both halves before it appends, and GetQueueName chains Join
 * calls so that the parts and numbers are all checked.
 */
#include "GIPCNames.h"

#include "GDict.h"
#include "GException.h"
#include "PWin32System.h"
#include "platform/PlatformSync.h"

namespace {

constexpr int32_t kInvalidNameID = 40162;

// Mutexes may be named on any thread; the parts are guarded.
ovplatform::CriticalSection& PartsLock() {
    // Allocated and not deleted, so the lock still works for code that runs while static objects
    // are being destroyed.
    static ovplatform::CriticalSection* lock = new ovplatform::CriticalSection();
    return *lock;
}

// Null until the first start-up or use.
GDict<int32_t, GBuffer>* gParts = nullptr;

// Takes the table as an argument and does not lock, because both callers already hold the lock.
void FillParts(GDict<int32_t, GBuffer>& parts) {
    parts.Set(GIPCNames::kProcessPart, GBuffer("P"));
    parts.Set(GIPCNames::kGlobalPart, GBuffer("G"));
    parts.Set(GIPCNames::kMPart, GBuffer("M"));
    parts.Set(GIPCNames::kMessageQueuePart, GBuffer("MQ"));
    parts.Set(GIPCNames::kPSPart, GBuffer("PS"));
    parts.Set(GIPCNames::kGlobalIPCPart, GIPCNames::Join(GBuffer("G"), GBuffer("IPC")));
    parts.Set(GIPCNames::kGlobalIPCTestPart, GIPCNames::Join(GBuffer("G"), GBuffer("IPCTest")));
}

bool IsNameByte(uint8_t b) {
    // Plain range tests keep the locale out of the decision, which must come out the same in each
    // process.
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_';
}

}  // namespace

void GIPCNames::Initialize() {
    ovplatform::CriticalSectionGuard guard(PartsLock());
    if (!gParts) gParts = new GDict<int32_t, GBuffer>();
    gParts->RemoveAll();
    FillParts(*gParts);
}

void GIPCNames::Terminate() {
    ovplatform::CriticalSectionGuard guard(PartsLock());
    delete gParts;
    gParts = nullptr;
}

GBuffer GIPCNames::GetPart(int32_t kind) {
    ovplatform::CriticalSectionGuard guard(PartsLock());
    if (!gParts) {
        GDict<int32_t, GBuffer>* parts = new GDict<int32_t, GBuffer>();
        try {
            FillParts(*parts);
        } catch (...) {
            delete parts;
            throw;
        }
        // Published only when complete: if filling throws, gParts stays null and the next call
        // starts afresh.
        gParts = parts;
    }
    const GBuffer* part = gParts->Lookup(kind);
    // Returned by value, since a pointer into the table would dangle after Terminate.
    return part ? *part : GBuffer();
}

GBuffer GIPCNames::GetObjectKindText(int32_t kind) {
    switch (kind) {
        case kDefaultObject:
            return GBuffer("PlvDef");
        case kMutexObject:
            return GBuffer("PlvMtx");
        case kSharedDataObject:
            return GBuffer("PlvShD");
        case kSharedDataLockObject:
            return GBuffer("PlvShL");
        default:
            return GBuffer();
    }
}

GBuffer GIPCNames::GetNamespacePrefix() {
    const int32_t version = PWin32GetOSVersionCode();
    if (version >= kPWin32Version50Workstation && version <= kPWin32Version52Server) return GBuffer();
    // The backslash would fail Check, so this prefix has to be put in front with Append and not
    // with Join.
    return GBuffer("Global\\");
}

GBuffer GIPCNames::Join(const GBuffer& first, const GBuffer& second) {
    Check(first);
    Check(second);
    GBuffer joined(first);
    joined.Append(second);
    return joined;
}

void GIPCNames::Check(const GBuffer& name) {
    for (int32_t i = 0; i < name.Length(); ++i) {
        if (!IsNameByte(name[i])) throw GSimpleException(kInvalidNameID);
    }
}

GBuffer GIPCNames::GetQueueName(int32_t processId, int32_t queueNumber) {
    // The part between the numbers keeps them apart: without it, process 12 with queue 3 and
    // process 1 with queue 23 would both give P123. A negative number brings a '-', which Join
    // refuses.
    GBuffer name = Join(GetPart(kProcessPart), GBuffer(processId));
    name = Join(name, GetPart(kMessageQueuePart));
    return Join(name, GBuffer(queueNumber));
}
