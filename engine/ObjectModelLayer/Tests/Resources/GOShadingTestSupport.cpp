/*
 * Turns a PDF shading object into the implementation its ShadingType selects, samples its colours
 * as plain vectors, and packs values of odd bit widths into bytes.
 */
#include "GOShadingTestSupport.h"

#include "GADict.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorValue.h"
#include "GOShadingImpType1.h"
#include "GOShadingImpType2.h"
#include "GOShadingImpType3.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType5.h"
#include "GOShadingImpType6_7.h"

namespace goshadingtest {

std::unique_ptr<GOShadingImp> MakeShadingImp(const GAObject& object) {
    GADict dict;
    // A shading may be a stream, whose ShadingType sits in the stream's dictionary; the
    // constructors still get the whole object.
    if (object.GetType() == kGAStream) {
        GAStream(object).GetDict(dict);
    } else {
        dict = GADict(object);
    }
    GANumber type;
    dict.GetNumber(type, GName("ShadingType"));
    switch (static_cast<int>(type.GetValue())) {
        case 1: return std::unique_ptr<GOShadingImp>(new GOShadingImpType1(object));
        case 2: return std::unique_ptr<GOShadingImp>(new GOShadingImpType2(object));
        case 3: return std::unique_ptr<GOShadingImp>(new GOShadingImpType3(object));
        case 4: return std::unique_ptr<GOShadingImp>(new GOShadingImpType4(object));
        case 5: return std::unique_ptr<GOShadingImp>(new GOShadingImpType5(object));
        case 6:
        case 7: return std::unique_ptr<GOShadingImp>(new GOShadingImpType6_7(object));
        default: return nullptr;
    }
}

std::vector<double> ColorAt(GOShadingImp& shading, double x, double y, bool extend) {
    GOColorNValue color(0);
    if (!shading.GetColorAtPoint(GPointBase<double>(x, y), color, extend)) return {};
    const GTable<double>& c = color.GetComponents();
    return std::vector<double>(c.Data(), c.Data() + c.Count());
}

// Takes the low `bits` bits of the value, highest first, so widths stay within 0 to 32. Put(5, 3)
// then Put(1, 2) writes 10101, giving the byte 0xA8.
void BitPacker::Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        if (fBits % 8 == 0) fBytes.push_back('\0');
        if ((value >> i) & 1u) fBytes.back() = static_cast<char>(fBytes.back() | (0x80 >> (fBits % 8)));
        ++fBits;
    }
}

// Only the count moves, say from 5 to 8, since new bytes start as zeros; the next Put then appends
// a byte. At a boundary nothing changes.
void BitPacker::Align() { fBits = (fBits + 7) / 8 * 8; }

std::unique_ptr<GOShadingImp> ShadingTest::Shading(const std::map<int, std::string>& objects) {
    Open(objects);
    return MakeShadingImp(Object(1));
}

}  // namespace goshadingtest
