#pragma once
// The stream optimiser: at the end of a document it rewrites every stream
// reachable from the catalog and the document information so that its data
// are stored Flate-compressed, dropping weak encodings (LZW, RunLength, and
// the ASCII encodings unless asked to keep or make them) and leaving image
// codecs and filters it does not know alone. XMP metadata streams are never
// touched. A rewritten stream is a new stream object that replaces the old
// one wherever the walk meets a reference to it (the walk of
// GOVChangeStreams).
//
// Asked for the smallest file, it also keeps each stream as stored where
// its new form would not be smaller, and flags the plain objects of the
// file to be saved inside object streams; a document it could shrink by
// less than what a save of a changed document adds (the modification date,
// the file identifiers) it leaves as it is, so that the file never grows.
#include <cstdint>
#include <vector>

#include "GAObject.h"
#include "GAStream.h"
#include "GOVChangeStreams.h"

class GAArray;
class GADict;
class GString;
class XAReportRecordCursor;

class GOVCompressStreams : public GOVChangeStreams {
public:
    // The switches, stored under keys 1 to 4: keep the ASCII filters; make
    // ASCII output (keep them, and put ASCII85 on a stream that would end
    // without one); turn ASCIIHex into ASCII85 where ASCII filters stay;
    // leave streams without any filter alone. Stored under key 5: the
    // smallest file (above); ASCII output still wins over size.
    GOVCompressStreams(bool keepASCII, bool asciiOutput, bool hexToASCII85, bool leaveUnfiltered,
                       bool smallest = false);
    GOVCompressStreams(const GOVCompressStreams& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    // The stream walk, then, for the smallest file, the flagging of plain
    // objects; 3 when either changed the document.
    int32_t ChangeEndDocument(GODocument* document) override;

    // How many streams the last run rewrote.
    int32_t GetCount() const { return GetRewrittenCount(); }
    bool GetKeepASCII() const { return fKeepASCII; }
    bool GetASCIIOutput() const { return fASCIIOutput; }
    bool GetHexToASCII85() const { return fHexToASCII85; }
    bool GetLeaveUnfiltered() const { return fLeaveUnfiltered; }
    bool GetSmallest() const { return fSmallest; }
    // How many objects the last run flagged for object streams.
    int32_t GetPackedCount() const { return fPacked; }

    // The report text of a filter kind ("Unknown filter" for kinds it does
    // not know).
    static int32_t FilterText(int32_t kind);

protected:
    GAStream RewriteStream(const GADoc& doc, const GAStream& stream) override;

private:
    bool fKeepASCII;
    bool fASCIIOutput;
    bool fHexToASCII85;
    bool fLeaveUnfiltered;
    bool fSmallest;
    int32_t fPacked = 0;
    // While weighing a document: the streams are only measured, and the
    // bytes their new forms would save are summed.
    bool fMeasuring = false;
    int64_t fSavings = 0;
};
