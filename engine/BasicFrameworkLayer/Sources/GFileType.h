#pragma once
// A kind of document file. For now a type is known by its file extension
// alone (without the dot); the registry of the engine's document kinds
// builds on this record.
#include "GString.h"

class GFileType {
public:
    GFileType() {}
    explicit GFileType(const GString& extension) : fExtension(extension) {}

    const GString& GetExtension() const { return fExtension; }

private:
    GString fExtension;
};
