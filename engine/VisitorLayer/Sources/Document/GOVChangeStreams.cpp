/*
 * Walks the objects of a document and swaps in the replacements that RewriteStream supplies.
 * ChangeEndDocument starts from the catalog and then the information dictionary with one shared
 * strategy, so what the first walk visited is not walked again. WalkValue sends each value to
 * WalkDict, WalkArray or StreamStep, and a replacement travels back as a handle to the container,
 * which stores it.
 */
#include "GOVChangeStreams.h"

#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAPartialProcessingStrategy.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"

namespace {
// Direct objects cannot form cycles, but a hostile file can nest them
// deeply; indirect cycles end through the strategy's visited set.
constexpr int32_t kGOVChangeStreamsMaxDepth = 256;
}  // namespace

int32_t GOVChangeStreams::ChangeEndDocument(GODocument* document) {
    // The cache is keyed by object address and holds handles to the objects, so it is emptied
    // before and after the walk. The count is only reset and read here; RewriteStream must raise
    // it.
    fCache.clear();
    fRewritten = 0;
    if (!document) return 0;
    const GADoc doc = document->GetGADoc();
    GAPartialProcessingStrategy strategy(false, false);
    strategy.SkipKey(GName("Metadata"));
    GADict catalog;
    doc.GetCatalog(catalog);
    if (catalog.IsValid()) WalkDict(doc, catalog, strategy, 0);
    if (doc.HasInfo()) {
        GAObject info;
        doc.GetInfo(info);
        if (info.IsValid() && info.GetType() == kGADict) WalkDict(doc, GADict(info), strategy, 0);
    }
    fCache.clear();
    FinishWalk(fRewritten);
    return fRewritten > 0 ? 3 : 0;
}

void GOVChangeStreams::WalkDict(const GADoc& doc, const GADict& dict, GAPartialProcessingStrategy& strategy,
                                int32_t depth) {
    if (depth > kGOVChangeStreamsMaxDepth || strategy.WasVisited(dict)) return;
    // Marked before its entries are read, so that a cycle leading back here ends.
    strategy.MarkVisited(dict);
    // Entries are replaced after the iteration: a dictionary must not
    // change under an open iterator.
    std::vector<std::pair<GName, GAStream>> replaced;
    {
        GADictIterator it(dict);
        GName key("Type");
        GAObject value;
        while (it.Next(key, value)) {
            if (!value.IsValid() || !strategy.WantsEntry(key, value)) continue;
            GAStream replacement = WalkValue(doc, value, strategy, depth + 1);
            if (replacement.IsValid()) replaced.emplace_back(key, replacement);
        }
    }
    for (const auto& entry : replaced) dict.Put(entry.first, entry.second);
}

void GOVChangeStreams::WalkArray(const GADoc& doc, const GAArray& array, GAPartialProcessingStrategy& strategy,
                                 int32_t depth) {
    if (depth > kGOVChangeStreamsMaxDepth || strategy.WasVisited(array)) return;
    strategy.MarkVisited(array);
    GAObject value;
    // Replacing by index does not change the element count, so the array can be edited during the
    // loop.
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        array.Get(value, i);
        if (!value.IsValid() || !strategy.WantsElement(value)) continue;
        const GAStream replacement = WalkValue(doc, value, strategy, depth + 1);
        if (replacement.IsValid()) array.Put(i, replacement);
    }
}

// Containers are changed in place and give an empty handle; only a stream can have a replacement
// to store.
GAStream GOVChangeStreams::WalkValue(const GADoc& doc, const GAObject& value, GAPartialProcessingStrategy& strategy,
                                     int32_t depth) {
    switch (value.GetType()) {
        case kGAArray:
            WalkArray(doc, GAArray(value), strategy, depth);
            return GAStream();
        case kGADict:
            WalkDict(doc, GADict(value), strategy, depth);
            return GAStream();
        case kGAStream:
            return StreamStep(doc, GAStream(value), strategy, depth);
        default:
            return GAStream();
    }
}

GAStream GOVChangeStreams::StreamStep(const GADoc& doc, const GAStream& stream, GAPartialProcessingStrategy& strategy,
                                      int32_t depth) {
    auto found = fCache.find(stream.GetObjectImp());
    // A stream that was kept is found here too, with an empty replacement, and is not tried again.
    if (found != fCache.end()) return found->second.replacement;
    GAStream replacement;
    try {
        replacement = RewriteStream(doc, stream);
    } catch (const GException&) {
        replacement = GAStream();
    }
    // Stored before the dictionary is walked, so a stream that is reachable from its own
    // dictionary meets this entry instead of being rewritten again.
    fCache[stream.GetObjectImp()] = CacheEntry{stream, replacement};
    GADict dict;
    (replacement.IsValid() ? replacement : stream).GetDict(dict);
    // Walking the new dictionary puts nested replacements where they will be used.
    if (dict.IsValid() && strategy.WantsElement(dict)) WalkDict(doc, dict, strategy, depth);
    return replacement;
}
