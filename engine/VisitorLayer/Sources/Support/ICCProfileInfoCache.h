#pragma once
// One profile record per profile stream of an open document, so a profile
// that many output intents or colour spaces name is read once. Entries are
// keyed by the stream's document and object number and generation, and go
// when their document is about to be written or closed (the stream's bytes
// may then change or the document go away). A stream that is no readable
// profile is kept as an invalid record, so it is read once too. One cache
// exists per process while the visitor layer runs.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GDict.h"
#include "GReceiver.h"

class GAObject;

namespace GOPDFXSupport {

class ICCProfileInfo;

class ICCProfileInfoCache : public GReceiver<GADoc> {
public:
    ICCProfileInfoCache();
    ~ICCProfileInfoCache() override;

    // The record of a profile stream, read on the first call; owned by the
    // cache. A direct stream (no object number) is read each time, its record
    // kept until its document's entries go.
    const ICCProfileInfo& Lookup(const GAObject& stream);
    void Receive(int32_t id, const GADoc& document) override;
    // How many records are kept for the document.
    int32_t GetRecordCount(const GADoc& document) const;

    static ICCProfileInfoCache* GetInstance();

private:
    struct Entries {
        std::map<std::pair<uint32_t, uint16_t>, std::unique_ptr<ICCProfileInfo>> byObject;
        std::vector<std::unique_ptr<ICCProfileInfo>> direct;
    };
    void RemoveDocument(const GADoc& document);

    GDict<GADoc, Entries*> fDocuments;
};

// The process-wide cache: made at the visitor layer's start (none when
// memory runs out) and destroyed at its stop.
void CreateICCProfileInfoCache();
void DestroyICCProfileInfoCache();

}  // namespace GOPDFXSupport
