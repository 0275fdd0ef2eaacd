#pragma once
// Walked over the objects of a file, it counts the XMP metadata streams
// whose packet does not parse as XMP. A stream whose data cannot be decoded
// counts too, and the walk goes on with the next object.
#include <cstdint>

#include "GAVisitor.h"

class GAStream;

class GAVCheckMetadataWellFormed : public GAVisitor {
public:
    void VisitStream(const GAStream& stream) override;
    int32_t GetCount() const { return fCount; }

private:
    int32_t fCount = 0;
};
