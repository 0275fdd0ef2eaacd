#pragma once
// The ICC profile of each open document's output intent, read from the PDF
// once per document: colour conversions that honour the output intent ask
// here. An entry goes when its document is about to close and when a fix has
// replaced the document's output intent (it calls RemoveDocument). One cache
// exists per process while the visitor layer runs.
//
// The cache owns its readers: a caller uses a reader while the document is
// open and never past a RemoveDocument of it.
#include <cstdint>

#include "GADoc.h"
#include "GDict.h"
#include "GReceiver.h"

class GICCProfileReader;

class GOVOutputIntentCache : public GReceiver<GADoc> {
public:
    // Connects to the document's close message.
    GOVOutputIntentCache();
    ~GOVOutputIntentCache() override;

    // The close message (707) drops the document's entry; others are ignored.
    void Receive(int32_t id, const GADoc& document) override;

    // The reader of the document's output-intent profile, made on the first
    // call for the document (a reader without profile when it has none).
    GICCProfileReader* GetReader(const GADoc& document);
    // Drops the document's entry and its reader; nothing when it has none.
    void RemoveDocument(const GADoc& document);

    // Deletes the installed cache and installs `cache` (null for none).
    static void SetInstance(GOVOutputIntentCache* cache);
    static GOVOutputIntentCache* GetInstance();

private:
    GDict<GADoc, GICCProfileReader*> fReaders;
};
