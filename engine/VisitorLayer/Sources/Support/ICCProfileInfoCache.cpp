/*
 * Keeps profile records in one set per document and hands out references to them. Lookup makes the
 * set on first use, answers a repeated indirect stream from its map and reads the profile
 * otherwise. A will-change-file or will-close signal deletes the whole set, so a reference from
 * Lookup must not be kept past it. The dictionary holds plain pointers, which RemoveDocument or
 * the destructor frees.
 */
#include "ICCProfileInfoCache.h"

#include <new>

#include "GADocSignals.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "ICCProfileInfo.h"

namespace GOPDFXSupport {

namespace {

ICCProfileInfoCache* gICCProfileInfoCache = nullptr;

}  // namespace

ICCProfileInfoCache::ICCProfileInfoCache() : fDocuments(7) {
    Connect(kGADocWillChangeFile);
    Connect(kGADocWillClose);
}

ICCProfileInfoCache::~ICCProfileInfoCache() {
    DisconnectAll();
    for (int32_t i = fDocuments.FirstEntry(); i >= 0; i = fDocuments.NextEntry(i)) delete fDocuments.ValueAt(i);
    fDocuments.RemoveAll();
}

const ICCProfileInfo& ICCProfileInfoCache::Lookup(const GAObject& stream) {
    const GADoc document = stream.GetDoc();
    Entries* entries = nullptr;
    if (!fDocuments.Get(document, entries)) {
        // The unique_ptr owns the new set until the dictionary has stored it, so an exception from
        // Set does not leak it.
        std::unique_ptr<Entries> made(new Entries());
        fDocuments.Set(document, made.get());
        entries = made.release();
    }
    // Object number 0 counts as direct; otherwise unrelated streams would meet under one key and
    // get each other's record.
    const bool indirect = stream.IsIndirect() && stream.GetObjectNumber() != 0;
    const std::pair<uint32_t, uint16_t> key(stream.GetObjectNumber(), stream.GetGeneration());
    if (indirect) {
        auto found = entries->byObject.find(key);
        if (found != entries->byObject.end()) return *found->second;
    }
    std::unique_ptr<ICCProfileInfo> record(new ICCProfileInfo());
    if (stream.GetType() == kGAStream) {
        GICCProfileReader reader(GAStream(stream).GetInStream(true), true);
        record->Fill(&reader);
    }
    // Taken before the move empties `record`; the object itself stays where it is, even when the
    // vector grows later.
    ICCProfileInfo& answer = *record;
    if (indirect)
        entries->byObject[key] = std::move(record);
    else
        entries->direct.push_back(std::move(record));
    return answer;
}

void ICCProfileInfoCache::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillChangeFile || id == kGADocWillClose) RemoveDocument(document);
}

void ICCProfileInfoCache::RemoveDocument(const GADoc& document) {
    Entries* entries = nullptr;
    if (!fDocuments.Get(document, entries)) return;
    fDocuments.Remove(document);
    delete entries;
}

int32_t ICCProfileInfoCache::GetRecordCount(const GADoc& document) const {
    Entries* entries = nullptr;
    if (!fDocuments.Get(document, entries)) return 0;
    return static_cast<int32_t>(entries->byObject.size() + entries->direct.size());
}

ICCProfileInfoCache* ICCProfileInfoCache::GetInstance() { return gICCProfileInfoCache; }

void CreateICCProfileInfoCache() {
    if (gICCProfileInfoCache) return;
    gICCProfileInfoCache = new (std::nothrow) ICCProfileInfoCache();
}

void DestroyICCProfileInfoCache() {
    ICCProfileInfoCache* cache = gICCProfileInfoCache;
    // Cleared before the delete, so GetInstance gives null while the cache is being destroyed.
    gICCProfileInfoCache = nullptr;
    delete cache;
}

}  // namespace GOPDFXSupport
