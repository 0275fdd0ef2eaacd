/*
 * Keeps one ICC profile reader per document. The first GetReader call opens the output-intent
 * profile and stores its reader, later calls return the same one, and the close message or
 * RemoveDocument deletes it. The dictionary holds plain pointers, so code that removes an entry
 * must delete the reader too.
 */
#include "GOVOutputIntentCache.h"

#include "GADocSignals.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"

namespace {

GOVOutputIntentCache* gGOVOutputIntentCache = nullptr;

}  // namespace

GOVOutputIntentCache::GOVOutputIntentCache() : fReaders(7) { Connect(kGADocWillClose); }

GOVOutputIntentCache::~GOVOutputIntentCache() {
    // Disconnected first, so that no close message arrives while the readers are being deleted.
    DisconnectAll();
    for (int32_t i = fReaders.FirstEntry(); i >= 0; i = fReaders.NextEntry(i)) delete fReaders.ValueAt(i);
    fReaders.RemoveAll();
}

void GOVOutputIntentCache::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillClose) RemoveDocument(document);
}

GICCProfileReader* GOVOutputIntentCache::GetReader(const GADoc& document) {
    GICCProfileReader* reader = nullptr;
    if (fReaders.Get(document, reader)) return reader;
    bool owned = false;
    GInStream* stream = nullptr;
    {
        GODocument engineDocument(document, false);
        stream = GOPDFXSupport::OpenFirstOutputIntentProfile(engineDocument, owned);
    }
    try {
        reader = new GICCProfileReader(stream, owned);
    } catch (...) {
        // Without a finished reader, an owned stream is still this method's to delete; afterwards
        // only the reader is deleted.
        if (owned) delete stream;
        throw;
    }
    try {
        fReaders.Set(document, reader);
    } catch (...) {
        delete reader;
        throw;
    }
    return reader;
}

void GOVOutputIntentCache::RemoveDocument(const GADoc& document) {
    GICCProfileReader* reader = nullptr;
    if (!fReaders.Get(document, reader)) return;
    fReaders.Remove(document);
    delete reader;
}

void GOVOutputIntentCache::SetInstance(GOVOutputIntentCache* cache) {
    // Without this test, installing the current cache again would delete it.
    if (cache == gGOVOutputIntentCache) return;
    GOVOutputIntentCache* previous = gGOVOutputIntentCache;
    gGOVOutputIntentCache = cache;
    delete previous;
}

GOVOutputIntentCache* GOVOutputIntentCache::GetInstance() { return gGOVOutputIntentCache; }
