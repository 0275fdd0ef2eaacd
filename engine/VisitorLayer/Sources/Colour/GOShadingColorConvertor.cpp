/*
 * Re-encodes mesh data while it is being visited. Each vertex or patch handed to Apply is decoded
 * to plain values, converted, given its new samples and written at once through a bit writer into
 * an in-memory buffer. BuildConvertedMeshStream then closes the writer and wraps the buffer in a
 * new stream object, whose dictionary is an edited copy of the old one. It has to come after the
 * last Apply, because Apply writes through the writer that it destroys.
 */
#include "GOShadingColorConvertor.h"

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GAFlateFilter.h"
#include "GANull.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBitWriter.h"
#include "GFunction.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOShadingImp.h"
#include "GOTintSpaces.h"
#include "GACloneUtilities.h"

GOShadingColorConvertor::GOShadingColorConvertor(const GFunction& convertor, GOColorSpaceResource* targetSpace)
    : fConvertor(&convertor),
      fTargetSpace(targetSpace),
      fStream(new GMemoryOutStream(fOutput)),
      fWriter(new GBitWriter(*fStream)) {}

GOShadingColorConvertor::~GOShadingColorConvertor() {
    // The writer was built on the stream and the stream on fOutput, so they are taken down from
    // the top.
    fWriter.reset();
    fStream.reset();
}

void GOShadingColorConvertor::Apply(GOShadingVertexBase& vertex) {
    vertex.GetColorValues(fColors);
    fConverted.SetCount(fColors.Count());
    for (int32_t c = 0; c < fColors.Count(); ++c) fConvertor->Evaluate(fColors[c], fConverted[c]);
    // Counts colours, not vertices: a patch with flag 0 adds 4, one with flags 1 to 3 adds 2, and
    // a patch without colours adds nothing, so the total can stay 0 after a full visit.
    fConvertedColors += fColors.Count();
    // The new colours go in before Write, which emits whatever samples the vertex holds at that
    // moment.
    vertex.SetColors(fConverted, fTargetSpace.Get());
    vertex.Write(*fWriter);
}

void GOShadingColorConvertor::BuildConvertedMeshStream(GAObject& out, const GTable<double>& background,
                                                       GOShadingImp& shadingImp) {
    static const GName kKeyBackground("Background");
    static const GName kKeyColorSpace("ColorSpace");
    static const GName kKeyDecode("Decode");
    // Entries that describe how the old data was stored: they would
    // describe the new data wrongly.
    static const GName kOldEncoding[] = {GName("Filter"),  GName("DecodeParms"), GName("Length"),
                                         GName("DL"),      GName("F"),           GName("FFilter"),
                                         GName("FDecodeParms")};
    // Everything still held in the writer must reach fOutput before the buffer is wrapped below.
    if (fWriter) fWriter->Flush();
    fWriter.reset();
    fStream.reset();

    const GAStream old(shadingImp.GetObject());
    const GADoc doc = old.GetDoc();
    GADict oldDict;
    old.GetDict(oldDict);
    GAObject copied(oldDict);
    GADeepCloneStrategy deep;
    copied.Clone(deep, doc);
    const GADict dict(copied);
    for (const GName& key : kOldEncoding) dict.Remove(key);

    GAObject entry;
    dict.Get(entry, kKeyBackground);
    if (entry.GetType() != kGANull) {
        GAArray values(doc, kGADirect);
        for (int32_t i = 0; i < background.Count(); ++i) values.Append(GANumber(doc, background[i], kGADirect));
        dict.Put(kKeyBackground, values);
    }
    GAObject spaceObject = fTargetSpace->GetObject();
    GADeepCloneStrategy spaceCopy;
    spaceObject.Clone(spaceCopy, doc);
    dict.Put(kKeyColorSpace, spaceObject);

    GTable<double> ranges;
    GetComponentRangePairs(fTargetSpace.Get(), ranges);
    GAObject decodeObject;
    dict.Get(decodeObject, kKeyDecode);
    GAArray decode(doc, kGADirect);
    // The first four Decode entries are the x and y ranges. They are kept because the raw
    // coordinate samples were copied unchanged; only the colour ranges after them are replaced.
    if (decodeObject.GetType() == kGAArray) {
        const GAArray oldDecode(decodeObject);
        for (int32_t i = 0; i < oldDecode.GetCount() && i < 4; ++i) {
            GAObject element;
            oldDecode.Get(element, i);
            GAAdoptObject(element, doc, false);
            decode.Append(element);
        }
    }
    while (decode.GetCount() < 4) decode.Append(GANull());
    // These are the same range pairs SetColors encoded the samples over, so a reader decodes them
    // to the converted values. Four components make 4 + 8 = 12 entries.
    for (int32_t i = 0; i < ranges.Count(); ++i) decode.Append(GANumber(doc, ranges[i], kGADirect));
    dict.Put(kKeyDecode, decode);

    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    out = GAStream(doc, dict, fOutput, filters, kGAIndirect);
}
