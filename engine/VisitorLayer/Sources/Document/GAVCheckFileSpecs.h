#pragma once
// Walked over the objects of a file, it counts the file specification
// dictionaries ("Type" /Filespec or /F) of one kind. URL mode 0 takes local
// specifications, 1 URL specifications ("FS" /URL), any other value none;
// embedded-file mode 0 counts those with an "EF" entry, 1 those without, 2
// all of them, any other value none.
#include <cstdint>

#include "GAVisitor.h"

class GADict;

class GAVCheckFileSpecs : public GAVisitor {
public:
    GAVCheckFileSpecs(int32_t urlMode, int32_t embeddedFileMode) : fURLMode(urlMode), fEFMode(embeddedFileMode) {}

    void BeginDict(const GADict& dict) override;
    int32_t GetCount() const { return fCount; }

    static bool IsFileSpec(const GADict& dict);
    static bool IsURLFileSpec(const GADict& dict);

private:
    int32_t fURLMode;
    int32_t fEFMode;
    int32_t fCount = 0;
};
