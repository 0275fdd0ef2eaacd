#pragma once
// Start and stop of the PDF object layer, counted: only the first start and
// the last stop do work. The file layer plugs its process-wide pieces (the
// cross-reference keyword table, the object parser, the document factory,
// the merge strategy of saves and its own start counter) in through hooks
// before the first start.
#include "GADoc.h"
#include "GStringTable.h"

class GADocFactory;

struct GAObjectLayerHooks {
    // Raises and lowers the file layer's start counter.
    bool (*startFileLayer)() = nullptr;
    void (*stopFileLayer)() = nullptr;
    // The cross-reference reader's keyword table.
    void (*createKeywordTable)() = nullptr;
    void (*deleteKeywordTable)() = nullptr;
    // The process-wide object parser.
    void (*installParser)() = nullptr;
    void (*removeParser)() = nullptr;
    // A new document factory; the layer owns it.
    GADocFactory* (*makeDocFactory)() = nullptr;
    // The merge strategy of saves.
    void (*installMergeStrategy)() = nullptr;
    void (*removeMergeStrategy)() = nullptr;
};

// Takes effect at the next first start; a hook left null is skipped.
void SetObjectLayerHooks(const GAObjectLayerHooks& hooks);

// Starts the base framework and the file layer counter, then, on the first
// call: builds the keyword table, registers the texts, installs the parser,
// the shared null object, the document factory and the object-cache
// registry, fills the text-decoding encodings, opens the scratch document
// (when a document factory is installed) and installs the merge strategy.
// False when the base framework or the file layer does not start.
bool InitializeObjectLayer();
// The last call removes everything again, in reverse; every call then lowers
// the file layer counter and stops the base framework once.
void TerminateObjectLayer();

// The engine's scratch document, for temporary objects that belong to no
// user document; empty while the layer is not started.
GADoc GetScratchDoc();

// The English display names of the filters (1000501 to 1000510) and the
// texts of the object syntax checker (1001000 to 1001031).
extern const GStringTableItem kGAFilterDisplayNames[];
extern const int32_t kGAFilterDisplayNameCount;
extern const GStringTableItem kGASyntaxMessages[];
extern const int32_t kGASyntaxMessageCount;
