#pragma once
// The concatenation of member streams: the bytes of the first member, then
// those of the second, and so on. A member's short count is taken as its end.
#include <cstdint>

#include "GInStream.h"
#include "GTable.h"

class GBuffer;

class GInStreamConnector : public GInStream {
public:
    // The member table is copied; with ownsMembers the members are deleted
    // with the connector.
    GInStreamConnector(const GTable<GInStream*>& members, bool ownsMembers);
    ~GInStreamConnector() override;

    // A connector that owns clones of every member, at the same member
    // index; null when a member cannot be cloned.
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    // Rewinds every member and starts again with the first.
    void Rewind() override;
    // The first of the members read so far that reports damage.
    int32_t DataError() const override;

protected:
    GTable<GInStream*> fMembers;
    bool fOwnsMembers;
    int32_t fCurrent;  // index of the member being read
};
