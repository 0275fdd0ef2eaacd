#pragma once
// The stream optimiser: at the end of a document it rewrites every stream
// reachable from the catalog and the document information so that its data
// are stored Flate-compressed, dropping weak encodings (LZW, RunLength, and
// the ASCII encodings unless asked to keep or make them) and leaving image
// codecs and filters it does not know alone. XMP metadata streams are never
// touched. A rewritten stream is a new stream object that replaces the old
// one wherever the walk meets a reference to it (the walk of
// GOVChangeStreams).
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
    // leave streams without any filter alone.
    GOVCompressStreams(bool keepASCII, bool asciiOutput, bool hexToASCII85, bool leaveUnfiltered);
    GOVCompressStreams(const GOVCompressStreams& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;

    // How many streams the last run rewrote.
    int32_t GetCount() const { return GetRewrittenCount(); }
    bool GetKeepASCII() const { return fKeepASCII; }
    bool GetASCIIOutput() const { return fASCIIOutput; }
    bool GetHexToASCII85() const { return fHexToASCII85; }
    bool GetLeaveUnfiltered() const { return fLeaveUnfiltered; }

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
};
