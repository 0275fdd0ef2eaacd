#pragma once
// Reads what the object model needs of an ICC profile: the data colour space
// of its header and the white and black point tags. The profile is read
// into memory once (up to kMaxProfileSize bytes) and every count, offset and
// size taken from it is checked against its real length before use, so a
// damaged profile answers the defaults instead of reading past its end.
#include <cstdint>

#include "GBuffer.h"
#include "GTable.h"

class GADoc;
class GInStream;
class GOColorSpaceResource;

class GOICCProfileReader {
public:
    static constexpr int32_t kHeaderSize = 128;
    // Larger profiles are read this far; their tags beyond it count as absent.
    static constexpr int32_t kMaxProfileSize = 64 * 1024 * 1024;

    // The data colour spaces as small codes.
    enum ColorSpaceClass : int32_t { kGray = 0, kRGB = 1, kCMYK = 2, kLab = 3, kOther = 4 };

    // Reads from `stream` (not owned), which must outlive the reader.
    explicit GOICCProfileReader(GInStream& stream);

    // The space the header names: a new Lab space in `document` with the
    // profile's white and black points for "Lab ", the factory's shared
    // device spaces for "GRAY", "RGB " and "CMYK", null otherwise.
    GOColorSpaceResource* GetAlternateSpace(const GADoc& document);
    // The last "wtpt" tag, or (0.9505, 1, 1.089).
    void GetWhitePoint(double& x, double& y, double& z);
    // The last "bkpt" tag, or (0, 0, 0).
    void GetBlackPoint(double& x, double& y, double& z);
    int32_t GetColorSpaceClass();
    // The four bytes of the header's data colour space (empty when the
    // header is short).
    GBuffer GetColorSpaceSignature();

private:
    struct Tag {
        uint32_t signature;
        uint32_t offset;
        uint32_t size;
    };

    void Load();
    void ReadTags();
    bool FindXYZ(uint32_t signature, double& x, double& y, double& z);
    uint32_t Word(int64_t at) const;

    GInStream& fStream;
    GBuffer fData;
    bool fLoaded;
    bool fTagsRead;
    GTable<Tag> fTags;
};
