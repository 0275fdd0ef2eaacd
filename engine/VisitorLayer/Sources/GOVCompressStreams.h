#pragma once
// The stream optimiser: at the end of a document it rewrites every stream
// reachable from the catalog and the document information so that its data
// are stored Flate-compressed, dropping weak encodings (LZW, RunLength, and
// the ASCII encodings unless asked to keep or make them) and leaving image
// codecs and filters it does not know alone. XMP metadata streams are never
// touched. A rewritten stream is a new stream object that replaces the old
// one wherever the walk meets a reference to it.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "GAObject.h"
#include "GAStream.h"
#include "GOVChange.h"

class GAArray;
class GADict;

class GOVCompressStreams : public GOVDefaultChange {
public:
    // The switches, stored under keys 1 to 4: keep the ASCII filters; make
    // ASCII output (keep them, and put ASCII85 on a stream that would end
    // without one); turn ASCIIHex into ASCII85 where ASCII filters stay;
    // leave streams without any filter alone.
    GOVCompressStreams(bool keepASCII, bool asciiOutput, bool hexToASCII85, bool leaveUnfiltered);
    // The copy starts with an empty replacement map.
    GOVCompressStreams(const GOVCompressStreams& other);

    GOVisitorBase* Clone() const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    // 3 when it rewrote at least one stream, else 0.
    int32_t ChangeEndDocument(GODocument* document) override;

    // How many streams the last run rewrote.
    int32_t GetCount() const { return fCount; }

private:
    // Walks a dictionary or array; a stream's replacement, else an empty handle.
    GAStream Examine(const GAObject& value);
    void WalkDict(const GADict& dict);
    void WalkArray(const GAArray& array);
    // Whether `value` was seen before (and notes it when not).
    bool Seen(const GAObject& value);
    // The replacement of the stream, or an invalid object when it stays.
    GAStream Rewrite(const GAStream& stream);
    GAStream MakeReplacement(const GAStream& stream);

    bool fKeepASCII;
    bool fASCIIOutput;
    bool fHexToASCII85;
    bool fLeaveUnfiltered;
    int32_t fCount = 0;
    // By object; the handles keep the objects (and so their addresses)
    // alive for the run.
    std::map<const void*, GAStream> fReplacements;
    std::set<const void*> fSeen;
    std::vector<GAObject> fKept;
};
