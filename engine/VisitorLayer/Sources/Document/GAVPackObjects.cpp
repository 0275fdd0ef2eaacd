/*
 * Sorts a document's indirect objects into those that stay plain, those already in object streams
 * and those that could move there, and estimates the file size with or without the move. MakePlan
 * walks from the trailer with this class as its own visitor; VisitObject lists each object once
 * and marks the ones to keep plain, and the sorting follows when the walks are over. Flag marks
 * the objects of a list as compressed, while ProjectedSize only writes to counters and memory.
 */
#include "GAVPackObjects.h"

#include <memory>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GANativeObjectFactory.h"
#include "GAObjectImp.h"
#include "GAObjectNativeImp.h"
#include "GAPartialProcessingStrategy.h"
#include "GAStream.h"
#include "GAVFixObjectCompressionForOldAcrobats.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "GOutStream.h"

namespace {

// Counts what is written to it and keeps none of it.
class GAVPOCountingOut : public GOutStream {
public:
    // Reports the whole length as written, so a writer sees no short write.
    int32_t Write(const GBuffer& in) override {
        fCount += in.Length();
        return in.Length();
    }
    int64_t Count() const { return fCount; }

private:
    int64_t fCount = 0;
};

// A cross-reference entry: a line of a table, or (compressed) a few bytes
// of a stream; and the keyword, trailer or stream dictionary around them.
constexpr int64_t kGAVPOTableEntry = 20;
constexpr int64_t kGAVPOStreamEntry = 6;
constexpr int64_t kGAVPOTableFrame = 80;
constexpr int64_t kGAVPOStreamFrame = 160;
// An object stream's own dictionary and lines; the header pairs of its
// objects ("number offset ").
constexpr int64_t kGAVPOObjectStreamFrame = 80;
constexpr int64_t kGAVPOObjectsPerStream = 100;
// The file's header.
constexpr int64_t kGAVPOHeader = 40;


}  // namespace

// Adds up the bytes actually read instead of relying on the "Length" entry; without an input
// stream the result is 0.
int64_t GAVPackObjects::StoredLength(const GAStream& stream) {
    std::unique_ptr<GInStream> raw(stream.GetInStream(false));
    int64_t length = 0;
    GBuffer block;
    while (raw && raw->Read(block, 0x10000) > 0) length += block.Length();
    return length;
}

GAVPackObjects::Id GAVPackObjects::IdOf(const GAObject& object) {
    return Id(object.GetObjectNumber(), object.GetGeneration());
}

void GAVPackObjects::VisitObject(const GAObject& object) {
    if (!object.IsValid() || !object.IsIndirect() || object.GetType() == kGANull) return;
    const Id id = IdOf(object);
    // Comes before the test for objects already seen: an object listed earlier must still be
    // marked when a plain-only walk reaches it again.
    if (fAllPlain) fKeptPlain.insert(id);
    if (!fSeen.insert(id).second) return;
    fObjects.push_back(object);
    if (object.GetType() == kGAStream) {
        GADict dict;
        GAStream(object).GetDict(dict);
        GAObject length;
        if (dict.IsValid()) dict.Get(length, GName("Length"));
        // Only the identity of the length object is noted, so it does not matter whether that
        // object is met before or after its stream.
        if (length.IsValid() && length.IsIndirect()) fKeptPlain.insert(IdOf(length));
    } else if (object.GetType() == kGADict && GAVFixObjectCompressionForOldAcrobats::KeepsPlain(GADict(object))) {
        fKeptPlain.insert(id);
    }
}

GAVPackObjects::Plan GAVPackObjects::MakePlan(const GADoc& doc) {
    Plan plan;
    auto* factory = dynamic_cast<GANativeObjectFactory*>(doc.GetObjectFactory());
    // Without a native factory the plan stays empty, the same as for an invalid trailer.
    if (!factory) return plan;
    const GADict trailer = factory->GetTrailer();
    if (!trailer.IsValid()) return plan;
    GAVPackObjects walk;
    // The trailer's value under the key, and everything it reaches, stays
    // plain; the value itself is given back (an empty handle when it is
    // not an indirect object).
    auto keepPlain = [&](const char* key) {
        GAObject value;
        trailer.Get(value, GName(key));
        if (!value.IsValid() || !value.IsIndirect()) return GAObject(static_cast<GAObjectImp*>(nullptr));
        // While this is set, VisitObject marks every indirect object it meets, not just the value
        // itself.
        walk.fAllPlain = true;
        GADeepProcessingStrategy all;
        value.GetObjectImp()->Accept(walk, all);
        walk.fAllPlain = false;
        return value;
    };
    keepPlain("Info");
    GAObject root;
    trailer.Get(root, GName("Root"));
    // Only the catalog itself is kept plain here; what it reaches may still be packed.
    if (root.IsValid() && root.IsIndirect()) walk.fKeptPlain.insert(IdOf(root));
    // So does the encryption dictionary; values are checked so that it is
    // left out wherever it is met.
    GAPartialProcessingStrategy strategy(true, false);
    const GAObject encrypt = keepPlain("Encrypt");
    // The encryption dictionary is already in the object list from its own walk, so leaving it out
    // here does not drop it from the plan.
    if (encrypt.IsValid()) strategy.AddExcludedObject(encrypt);
    trailer.Accept(walk, strategy);
    for (const GAObject& object : walk.fObjects) {
        // Sorted only now, since a mark may arrive after its object was listed. Streams stay plain
        // in any case, because PDF does not allow a stream inside an object stream.
        const bool stream = object.GetType() == kGAStream;
        if (stream || walk.fKeptPlain.count(IdOf(object))) {
            plan.plain.push_back(object);
        } else if (object.IsCompressed()) {
            plan.packed.push_back(object);
        } else {
            plan.pack.push_back(object);
        }
    }
    return plan;
}

void GAVPackObjects::Flag(const std::vector<GAObject>& objects) {
    for (const GAObject& object : objects) object.SetCompressed(true);
}

int64_t GAVPackObjects::ProjectedSize(const Plan& plan, bool packing) {
    GAVPOCountingOut plain;
    GBuffer bodies;
    GMemoryOutStream bodiesOut(bodies);
    int64_t inStreams = 0;
    int64_t streamData = 0;
    auto writeOne = [&](const GAObject& object, bool inStream) {
        const GAObjectNativeImp* native = GAObjectNativeImp::Native(object.GetObjectImp());
        // An object without a native form adds no bytes, but it is still counted among the
        // cross-reference entries below.
        if (!native) return;
        if (inStream) {
            native->WriteBody(bodiesOut, nullptr, nullptr);
            // A sample header pair of 11 bytes, put among the bodies so that it is compressed
            // along with them.
            bodies.Append("1234 12345 ");
            ++inStreams;
            return;
        }
        if (object.GetType() == kGAStream) {
            GADict dict;
            GAStream(object).GetDict(dict);
            const GAObjectNativeImp* own = dict.IsValid() ? GAObjectNativeImp::Native(dict.GetObjectImp()) : nullptr;
            if (own) own->Write(plain, nullptr, nullptr);
            // The frame is counted as text here, while the stream's data is added at its stored
            // length, as it is not encoded again.
            plain.Write(GBuffer("\r1 0 obj\rstream\n\rendstream\rendobj"));
            streamData += StoredLength(GAStream(object));
            return;
        }
        native->Write(plain, nullptr, nullptr);
    };
    for (const GAObject& object : plan.plain) writeOne(object, false);
    for (const GAObject& object : plan.packed) writeOne(object, true);
    // Only this list depends on the flag; objects already packed count as packed either way, so
    // two calls differ just by the effect of the move.
    for (const GAObject& object : plan.pack) writeOne(object, packing);
    const int64_t entries =
        static_cast<int64_t>(plan.plain.size() + plan.packed.size() + plan.pack.size()) + 1;
    int64_t size = kGAVPOHeader + plain.Count() + streamData;
    // With nothing in object streams a plain table is assumed: 10 objects make 11 entries, which
    // adds 80 + 11 * 20 = 300 bytes.
    if (inStreams == 0) return size + kGAVPOTableFrame + entries * kGAVPOTableEntry;
    // All bodies are compressed as one run, not in groups of a hundred, so this part of the size
    // is an estimate.
    std::unique_ptr<GInStream> encoded(GAFlateFilter(1, 1, 1, 8).MakeOwningEncodeStream(new GMemoryInStream(bodies)));
    GBuffer block;
    while (encoded->Read(block, 0x10000) > 0) size += block.Length();
    // Rounds up: 100 objects need one stream, 101 need (101 + 99) / 100 = 2.
    const int64_t streams = (inStreams + kGAVPOObjectsPerStream - 1) / kGAVPOObjectsPerStream;
    return size + streams * kGAVPOObjectStreamFrame + kGAVPOStreamFrame + entries * kGAVPOStreamEntry;
}
