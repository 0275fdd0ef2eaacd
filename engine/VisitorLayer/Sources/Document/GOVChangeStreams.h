#pragma once
// The base of the fixes that rewrite streams of the file: at the end of the
// document it walks the object graph from the catalog and the document
// information, each dictionary and array once and never under the key
// "Metadata" (XMP packets are left as they are), and hands every stream it
// meets to the class's stream step. A stream the step replaces is replaced
// under every key and index that refers to it; a stream referred to from
// several places is rewritten once and every reference gets the same
// replacement. The dictionary of each stream met (the new one when
// replaced) is walked as well, so streams reached through stream
// dictionaries (form resources, soft masks) are found.
#include <cstdint>
#include <unordered_map>

#include "GAStream.h"
#include "GOVChange.h"

class GADict;
class GAArray;
class GADoc;
class GAPartialProcessingStrategy;
class GAObjectImp;

class GOVChangeStreams : public GOVDefaultChange {
public:
    GOVChangeStreams() = default;
    GOVChangeStreams(const GOVChangeStreams& other) : GOVDefaultChange(other) {}

    // The walk; answers 3 when a stream was rewritten, else 0.
    int32_t ChangeEndDocument(GODocument* document) override;

    // How many streams the last walk rewrote.
    int32_t GetRewrittenCount() const { return fRewritten; }

protected:
    // Gives the stream's replacement, or an empty handle to keep it. A step
    // that fails with an engine error keeps the stream.
    virtual GAStream RewriteStream(const GADoc& doc, const GAStream& stream) = 0;
    // Called once after the walk, with the number of streams rewritten.
    virtual void FinishWalk(int32_t) {}

    int32_t fRewritten = 0;

private:
    struct CacheEntry {
        GAStream old;          // keeps the key's object alive
        GAStream replacement;  // empty when the stream stays
    };

    void WalkDict(const GADoc& doc, const GADict& dict, GAPartialProcessingStrategy& strategy, int32_t depth);
    void WalkArray(const GADoc& doc, const GAArray& array, GAPartialProcessingStrategy& strategy, int32_t depth);
    // Walks a container value; a stream's replacement, or an empty handle.
    GAStream WalkValue(const GADoc& doc, const GAObject& value, GAPartialProcessingStrategy& strategy, int32_t depth);
    // The replacement of the stream (empty when it stays), its dictionary
    // walked on first meeting.
    GAStream StreamStep(const GADoc& doc, const GAStream& stream, GAPartialProcessingStrategy& strategy,
                        int32_t depth);

    std::unordered_map<GAObjectImp*, CacheEntry> fCache;
};
