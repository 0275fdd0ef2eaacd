#pragma once
// Walked over the objects of a file, it counts the streams whose data lies
// in a file outside the document.
#include <cstdint>

#include "GAVisitor.h"

class GADict;

class GAVCheckExternalStreams : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;
    int32_t GetCount() const { return fCount; }

    // True when the stream dictionary's "F" is a file-specification
    // dictionary (no "Type", or "Type" /Filespec) naming a file under at
    // least one of "DOS", "Mac", "Unix" and "F", each of them a string when
    // present. A plain string "F" is not taken for an external stream.
    static bool IsExternalStream(const GADict& streamDict);

private:
    int32_t fCount = 0;
};
