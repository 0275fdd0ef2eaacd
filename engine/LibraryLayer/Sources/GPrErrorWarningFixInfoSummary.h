#pragma once
// One report item as the library hands it to the document layer: its
// category (0 error, 1 warning, 2 fix, 3 sign-off, 4 failure, 5 anticipated
// failure), its message and how many instances and objects it has.
#include <cstdint>

#include "GString.h"

class GPrErrorWarningFixInfoSummary {
public:
    GPrErrorWarningFixInfoSummary() = default;
    GPrErrorWarningFixInfoSummary(const GPrErrorWarningFixInfoSummary&) = default;
    GPrErrorWarningFixInfoSummary& operator=(const GPrErrorWarningFixInfoSummary&) = default;
    virtual ~GPrErrorWarningFixInfoSummary();

    int32_t GetCategory() const { return fCategory; }
    void SetCategory(int32_t category) { fCategory = category; }
    bool GetSignOffAllowed() const { return fSignOffAllowed != 0; }
    void SetSignOffAllowed(bool allowed) { fSignOffAllowed = allowed ? 1 : 0; }
    int32_t GetMessageId() const { return fMessageId; }
    void SetMessageId(int32_t id) { fMessageId = id; }
    // The item's text with its placeholders filled.
    const GString& GetMessage() const { return fMessage; }
    void SetMessage(const GString& message) { fMessage = message; }
    const GString& GetSignOffReason() const { return fSignOffReason; }
    void SetSignOffReason(const GString& reason) { fSignOffReason = reason; }
    // -1 for a result that counts none.
    int32_t GetInstanceCount() const { return fInstanceCount; }
    void SetInstanceCount(int32_t count) { fInstanceCount = count; }
    int32_t GetObjectCount() const { return fObjectCount; }
    void SetObjectCount(int32_t count) { fObjectCount = count; }

private:
    int32_t fCategory = 0;
    uint8_t fSignOffAllowed = 0;
    int32_t fMessageId = 0;
    GString fMessage;
    GString fSignOffReason;
    int32_t fInstanceCount = 0;
    int32_t fObjectCount = 0;
};
