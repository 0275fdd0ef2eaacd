/*
 * Flattens a stored object and all it contains into a byte sequence for digesting. The two entry
 * points start a writer that recurses through arrays and dictionaries, sorts dictionary entries by
 * key and appends decoded stream data, so the order in which a dictionary is stored does not
 * matter. Values follow one another with no separator or type mark, and a change to that layout
 * would change the digests. Limits on bytes, depth and visits, and a set of the objects currently
 * open, make the walk end with an exception on oversized or cyclic data.
 */
#include "GmCanonicalBytes.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GString.h"

namespace {

// Stream data is read in chunks of this size.
constexpr int32_t kCanonicalChunk = 102400;
// "Arrays and dictionaries nested more than 256 levels deep".
constexpr int32_t kCanonicalTooDeep = 1001032;
// Arrays and dictionaries walked in one call: objects the file shares many
// times over (each level naming the one below twice) cannot make the walk
// endless when they add no bytes.
constexpr int64_t kCanonicalMaxVisits = int64_t(1) << 18;

class CanonicalWriter {
public:
    // Remembers where the buffer ended, so bytes the caller had already collected do not count
    // against this call's limit.
    explicit CanonicalWriter(GBuffer& out) : fOut(out), fStart(out.Length()) {}

    void Object(const GAObject& object, int32_t depth);
    void Dict(const GADict& dict, int32_t depth);

private:
    void Append(const void* bytes, int32_t n) {
        // Tested before appending, so the output can reach kMaxBytes exactly but not pass it.
        if (fOut.Length() - fStart + static_cast<int64_t>(n) > gmcanonical::kMaxBytes) {
            throw GCustomException(2450, GString("The stored data is too large to be digested"));
        }
        fOut.Append(bytes, n);
    }
    void Append(const GBuffer& bytes) { Append(bytes.Data(), bytes.Length()); }
    void Stream(const GAStream& stream);

    // An array or dictionary entered and not yet left: met again below
    // itself, it is a reference cycle.
    class Entered {
    public:
        Entered(CanonicalWriter& writer, const GAObject& object, int32_t depth) : fWriter(writer), fImp(nullptr) {
            if (depth > gmcanonical::kMaxDepth) throw GASimpleException(kCanonicalTooDeep);
            // Counts repeat visits too. Arrays that each name the next one twice make 262143
            // visits over 18 levels, which is allowed; a 19th level goes past 262144 and throws.
            if (++fWriter.fVisits > kCanonicalMaxVisits) {
                throw GCustomException(2450, GString("The stored data is too large to be digested"));
            }
            fImp = object.GetObjectImp();
            // When the insert fails, the constructor throws and this object's destructor does not
            // run, so the entry made by the outer visit stays until that visit ends.
            if (!fWriter.fOpen.insert(fImp).second) throw GASimpleException(kCanonicalTooDeep);
        }
        // Leaving removes the object again, so an array naming the same child twice in a row is
        // walked twice and not mistaken for a cycle.
        ~Entered() { fWriter.fOpen.erase(fImp); }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;

    private:
        CanonicalWriter& fWriter;
        const void* fImp;
    };

    GBuffer& fOut;
    const int32_t fStart;
    std::set<const void*> fOpen;
    int64_t fVisits = 0;
};

void CanonicalWriter::Object(const GAObject& object, int32_t depth) {
    // An invalid handle adds nothing, unlike a null object, which adds the word null.
    if (!object.IsValid()) return;
    switch (object.GetType()) {
        case kGANull:
            Append("null", 4);
            break;
        case kGABool:
            if (GABool(object).GetValue()) {
                Append("true", 4);
            } else {
                Append("false", 5);
            }
            break;
        case kGANumber:
            // Numbers are taken as 64-bit integers, so a fractional part does not reach the
            // output.
            Append(GBuffer(static_cast<int64_t>(GANumber(object).GetInt64())));
            break;
        case kGAName: {
            GBuffer text;
            GAName(object).GetString(text);
            Append(text);
            break;
        }
        case kGAString: {
            GBuffer bytes;
            GAString(object).GetBytes(bytes);
            Append(bytes);
            break;
        }
        case kGAArray: {
            // Lives until the end of the case, keeping the array marked as open while its elements
            // are walked.
            const Entered entered(*this, object, depth);
            const GAArray array(object);
            const int32_t count = array.GetCount();
            for (int32_t i = 0; i < count; ++i) {
                GAObject element;
                array.Get(element, i);
                Object(element, depth + 1);
            }
            break;
        }
        case kGADict: {
            const Entered entered(*this, object, depth);
            Dict(GADict(object), depth);
            break;
        }
        case kGAStream:
            // Only the decoded data is added; the stream's own dictionary is not walked.
            Stream(GAStream(object));
            break;
        default:
            break;
    }
}

// Writes each key directly followed by its value. Entries B, AB and A come out as A, AB, B
// whatever order the iterator gives. The caller must already hold an Entered for this dictionary,
// since depth, visits and cycles are not checked here.
void CanonicalWriter::Dict(const GADict& dict, int32_t depth) {
    std::vector<std::pair<std::string, GAObject>> entries;
    {
        GADictIterator it(dict);
        GName key("");
        GAObject value;
        while (it.Next(key, value)) {
            const GBuffer& text = key.GetText();
            // The key bytes are copied with their explicit length, so a zero byte inside a name is
            // kept and the next step of the iterator cannot change them.
            entries.emplace_back(std::string(reinterpret_cast<const char*>(text.Data()),
                                             static_cast<size_t>(text.Length())),
                                 value);
        }
    }
    // std::string compares as unsigned bytes, a prefix first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::pair<std::string, GAObject>& a, const std::pair<std::string, GAObject>& b) {
                         return a.first < b.first;
                     });
    for (const auto& entry : entries) {
        Append(entry.first.data(), static_cast<int32_t>(entry.first.size()));
        Object(entry.second, depth + 1);
    }
}

void CanonicalWriter::Stream(const GAStream& stream) {
    std::unique_ptr<GInStream> in(stream.GetInStream(true));
    // A stream that gives no reader adds nothing and is not an error.
    if (!in) return;
    // Read to the end: a decoder may hand out less than a chunk before it.
    GBuffer chunk;
    for (;;) {
        const int32_t got = in->Read(chunk, kCanonicalChunk);
        if (got <= 0) break;
        // The byte limit is applied to every chunk, so a stream that decodes to a huge size is
        // stopped early instead of being read whole.
        Append(chunk.Data(), got);
    }
}

}  // namespace

// Appends to what the buffer already holds. If a limit throws midway, the bytes added so far
// remain in it, so the caller must not digest the buffer after an exception.
void AppendCanonicalBytes(const GAObject& object, GBuffer& out) {
    CanonicalWriter writer(out);
    writer.Object(object, 0);
}

void AppendDictBytes(const GADict& dict, GBuffer& out) {
    CanonicalWriter writer(out);
    // Goes through Object rather than Dict so that the root is marked as open as well, and a
    // reference from below back to it is caught.
    writer.Object(dict, 0);
}
