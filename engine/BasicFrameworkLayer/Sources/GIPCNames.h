#pragma once
// The names of the inter-process objects. A name is built from name parts
// (short texts kept by kind number) and numbers, joined without separator,
// and may hold only ASCII letters, digits and '_': anything else would leave
// the set of names that partner processes agree on.
//
// The name parts are filled at the framework's start-up (or on first use)
// and emptied at its shut-down.
#include <cstdint>

#include "GBuffer.h"

class GIPCNames {
public:
    // Kinds of name parts.
    static constexpr int32_t kProcessPart = 1;          // "P"
    static constexpr int32_t kGlobalPart = 2;           // "G"
    static constexpr int32_t kMPart = 3;                // "M"
    static constexpr int32_t kMessageQueuePart = 101;   // "MQ"
    static constexpr int32_t kPSPart = 102;             // "PS"
    static constexpr int32_t kGlobalIPCPart = 201;      // "GIPC"
    static constexpr int32_t kGlobalIPCTestPart = 202;  // "GIPCTest"

    // Kinds of objects, each with its own text in front of the name.
    static constexpr int32_t kDefaultObject = 0;         // "PlvDef"
    static constexpr int32_t kMutexObject = 1;           // "PlvMtx"
    static constexpr int32_t kSharedDataObject = 2;      // "PlvShD"
    static constexpr int32_t kSharedDataLockObject = 3;  // "PlvShL"

    // Fills the name parts (start-up).
    static void Initialize();
    // Empties them (shut-down).
    static void Terminate();

    // The name part of `kind`; empty for an unknown kind.
    static GBuffer GetPart(int32_t kind);
    // The text of an object kind; empty for an unknown kind.
    static GBuffer GetObjectKindText(int32_t kind);
    // The prefix that places an object in the machine-wide namespace:
    // "Global\" (one backslash), empty on the platform versions without it.
    static GBuffer GetNamespacePrefix();

    // `first` followed by `second`; raises 40162 unless both (and so the
    // result) hold only letters, digits and '_'.
    static GBuffer Join(const GBuffer& first, const GBuffer& second);
    // Raises 40162 unless `name` holds only letters, digits and '_'.
    static void Check(const GBuffer& name);

    // "P", the process id, "MQ", the queue number, in decimal
    // (P1234MQ5); raises 40162 for a negative number.
    static GBuffer GetQueueName(int32_t processId, int32_t queueNumber);
};
