#pragma once
// Walked over the objects of a file, it gives every XMP metadata stream the
// PDF/A extension-schema definitions that its properties need and lacks:
// properties of a schema outside those PDF/A predefines must be described
// in the packet itself. A repaired stream is replaced, in the dictionary or
// array that refers to it, by a new stream of the same dictionary that holds
// the rewritten packet (Apply, after the walk).
#include <cstdint>
#include <vector>

#include "GADict.h"
#include "GAArray.h"
#include "GAStream.h"
#include "GAVisitor.h"
#include "GName.h"

class GOXMPMetadata;

class GAVChangePDFAXMPSchemas : public GAVisitor {
public:
    GAVChangePDFAXMPSchemas() = default;

    // Adds the definitions missing for the schemas the packet uses; false
    // when none was missing.
    static bool RepairMetadata(GOXMPMetadata& metadata);

    void BeginDict(const GADict& dict) override;
    void EndDict(const GADict& dict) override;
    void BeginArray(const GAArray& array) override;
    void EndArray(const GAArray& array) override;
    void VisitKey(const GName& key) override;
    void VisitIndex(int32_t index) override;
    void VisitStream(const GAStream& stream) override;

    // Puts the repaired streams in place of the old ones; answers how many.
    int32_t Apply();
    // How many streams were repaired (known after the walk).
    int32_t GetCount() const { return static_cast<int32_t>(fRepaired.size()); }

private:
    struct Holder {
        GADict dict;
        GAArray array;
        GName key{"Type"};
        int32_t index = -1;
    };
    struct Repaired {
        Holder holder;
        GAStream stream;
    };

    std::vector<Holder> fHolders;
    std::vector<Repaired> fRepaired;
};
