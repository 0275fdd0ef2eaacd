#pragma once
// The process-wide list of engine errors that support code notes while it
// answers a question with a plain "no" (an unreadable ICC profile, say): a
// caller that wants to say why reads the last entry. Made on first use;
// read and changed without a lock, on the thread of the run.
#include <cstdint>

#include "GTable.h"

struct GEngineError {
    int32_t messageId = 0;
    int32_t level = 0;
};

class GEngineErrorList {
public:
    static GEngineErrorList& Instance();

    void Append(int32_t messageId, int32_t level);
    int32_t Count() const { return fErrors.Count(); }
    const GEngineError& At(int32_t index) const { return fErrors[index]; }
    // False, with `out` left alone, when the list is empty.
    bool GetLast(GEngineError& out) const;
    void Clear() { fErrors.RemoveAll(); }

private:
    GEngineErrorList() = default;
    GTable<GEngineError> fErrors;
};

// The message id of the last engine error; 0 when none was noted.
int32_t GetLastEngineError();
