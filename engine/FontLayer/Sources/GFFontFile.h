#pragma once
// A font program in the form a PDF font-file stream holds it: TrueType
// outlines (FontFile2, Length1 the program's length), a bare CFF program
// (FontFile3 of Subtype Type1C, or CIDFontType0C when CID-keyed), or a
// Type 1 program (FontFile, with Length1 to Length3 the lengths of its clear
// text, binary and trailer parts). A PFB file loses its segment headers and
// a PFA file has its hexadecimal encrypted part written as binary; an sfnt
// file with a CFF table gives that table.
#include <cstdint>

#include "GBuffer.h"

class GFFontFile {
public:
    enum Kind : int32_t { kTrueType = 0, kType1C = 1, kCIDFontType0C = 2, kType1 = 3 };

    // Throws GFException when the bytes are no font program of these forms
    // or their structure lies outside them.
    static GFFontFile FromProgram(const GBuffer& program);

    int32_t GetKind() const { return fKind; }
    // The stream data, unencoded.
    const GBuffer& GetData() const { return fData; }
    // Type 1 only: the three part lengths.
    int32_t GetLength1() const { return fLength1; }
    int32_t GetLength2() const { return fLength2; }
    int32_t GetLength3() const { return fLength3; }

private:
    static GFFontFile FromCFF(const GBuffer& cff);
    static GFFontFile FromPFB(const GBuffer& program);
    static GFFontFile FromPFA(const GBuffer& program);

    int32_t fKind = kTrueType;
    GBuffer fData;
    int32_t fLength1 = 0;
    int32_t fLength2 = 0;
    int32_t fLength3 = 0;
};
