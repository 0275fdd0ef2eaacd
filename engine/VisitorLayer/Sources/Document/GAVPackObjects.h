#pragma once
// The plain indirect objects of a file that its next save can put into
// object streams, and the size that save would have. Left out of object
// streams: streams and null objects; the encryption dictionary, which a
// reader must find before it can decrypt any object stream; and what the
// save takes out of object streams again for old readers (the document
// information and everything it reaches, the catalog, page-tree nodes and
// pages, number-tree nodes and the indirect lengths of streams).
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "GAObject.h"
#include "GAVisitor.h"

class GADoc;
class GAStream;

class GAVPackObjects : public GAVisitor {
public:
    // The indirect objects a full save writes, by where they would go.
    struct Plan {
        std::vector<GAObject> pack;    // plain now, can go into object streams
        std::vector<GAObject> packed;  // in object streams, and staying there
        std::vector<GAObject> plain;   // written as plain objects, streams too
    };
    // Empty for a document that is not file-backed.
    static Plan MakePlan(const GADoc& doc);
    // Flags the objects for object streams (marking them changed).
    static void Flag(const std::vector<GAObject>& objects);
    // The bytes of a full save of the objects as they are, the objects of
    // `pack` in object streams or not; near enough to weigh the two forms
    // against the file (the save's additions, the file identifiers and the
    // dates, are not counted).
    static int64_t ProjectedSize(const Plan& plan, bool packing);
    // The count of the stream's stored (still encoded) bytes.
    static int64_t StoredLength(const GAStream& stream);

    void VisitObject(const GAObject& object) override;

private:
    using Id = std::pair<uint32_t, uint16_t>;
    static Id IdOf(const GAObject& object);

    // Every indirect object the walk reaches stays plain (the walk of the
    // document information).
    bool fAllPlain = false;
    std::set<Id> fSeen;
    std::set<Id> fKeptPlain;
    std::vector<GAObject> fObjects;
};
