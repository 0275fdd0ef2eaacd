#pragma once
// Decides from a stream's first bytes (and its length) whether it holds
// data of a given format. The font and colour layers ask before they choose
// a reader. Detection reads at most the first 4096 bytes of the data (plus
// 4096 at the PostScript section of a DOS EPS file, and the maps of a
// resource fork); the length of a file is asked from the system.
#include <cstdint>

class GInStream;
class GPathName;

// Formats, and their display texts (text 7201 + kind).
enum GFileFormatKind : int32_t {
    kFileFormatUndefined = -1,
    kFileFormatNotImplemented = 0,
    kFileFormatEmpty = 1,
    kFileFormatPDF = 2,
    kFileFormatPostScript = 3,
    kFileFormatEPS = 4,
    kFileFormatJPEG = 5,
    kFileFormatGIF = 6,
    kFileFormatTIFF = 7,
    kFileFormatBitmap = 8,
    kFileFormatCMap = 9,
    kFileFormatMMType1 = 10,
    kFileFormatWinType1 = 11,
    kFileFormatPSType1 = 12,
    kFileFormatOpenTypeCFF = 13,
    kFileFormatTrueType = 14,
    kFileFormatOpenTypeCFFTrueType = 15,
    kFileFormatTrueTypeCollection = 16,
    kFileFormatType1MacSFNT = 17,
    kFileFormatTrueTypeMac = 18,
    kFileFormatMacResourceFork = 19,
    kFileFormatICCProfile = 20,
    kFileFormatFontMetrics = 21,
};

class GFileFormat {
public:
    // The id of the format's display text.
    static constexpr int32_t TextID(int32_t kind) { return 7201 + kind; }

    // Whether the stream's data, from its first byte, is of the format.
    // Works on a clone, so the stream's position stays; a stream that
    // cannot be cloned, short data and read failures answer false. The
    // formats below 2 are never accepted.
    //
    // JPEG data is accepted when its start-of-image marker is followed by
    // the start of another marker (FF D8 FF: JFIF, Exif, tables first or
    // fill bytes alike), and also in the form FF D9 FF E0 that older
    // writers produced.
    static bool Test(GInStream& stream, int32_t kind);
    // The same for a file; false when the path names no existing file.
    static bool TestFile(const GPathName& path, int32_t kind);
};
