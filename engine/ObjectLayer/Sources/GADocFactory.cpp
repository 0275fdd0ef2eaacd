/*
 * Builds the encoding and decoding streams for PDF filters, and translates between filter lists
 * and the name and parameter entries of stream dictionaries. Predictor stages sit between the
 * source and the Flate encoder, or on top of the Flate or LZW decoder. Reading and writing a
 * filter list both first settle which keys apply: in-memory dictionary, file-backed dictionary or
 * external data. The two halves depend on each other: the names SetFilters writes must describe
 * the bytes the encoders here produce, so the Flate substitutes for LZW and JBIG2 have to agree in
 * both. The only shared state is the process-wide factory pointer.
 */
#include "GADocFactory.h"

#include <memory>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAFilterChain.h"
#include "GAFlateFilter.h"
#include "GAFilterImp.h"
#include "GAName.h"
#include "GANativeJPXDecodeStream.h"
#include "GAObjectLayerConstants.h"
#include "GASCII85Decode.h"
#include "GASCII85Encode.h"
#include "GBuffer.h"
#include "GCCITTDecode.h"
#include "GCCITTEncode.h"
#include "GDCTDecode.h"
#include "GDCTEncode.h"
#include "GFlateDecode.h"
#include "GFlateEncode.h"
#include "GHexDecode.h"
#include "GHexEncode.h"
#include "GJBIG2Decode.h"
#include "GJPXEncode.h"
#include "GJPXEncodeOptions.h"
#include "GJPXImageInfo.h"
#include "GLZWDecode.h"
#include "GPNGAvgEncode.h"
#include "GPNGNoneEncode.h"
#include "GPNGOptiDecode.h"
#include "GPNGPaethEncode.h"
#include "GPNGSubEncode.h"
#include "GPNGUpEncode.h"
#include "GRunLengthDecode.h"
#include "GRunLengthEncode.h"
#include "GTIFFPred2Decode.h"
#include "GTIFFPred2Encode.h"

namespace {

// Owns the installed factory; null until SetDocFactory is first called.
GADocFactory* gDocFactory = nullptr;

// Flate data that these layers write themselves, also in place of LZW and
// JBIG2 data, is compressed at this level.
constexpr int32_t kFlateLevel = 6;

// The coders below are written once for both forms of source: a reference
// (borrowed) and a pointer (taken over). Only a taken-over source is
// deleted when nothing is made.
void Discard(GInStream&) {}
// Deleting null does nothing, so a null source needs no test here.
void Discard(GInStream* source) { delete source; }

// Tested before a decoder is built, so that UndoPredictor only meets values it can handle: 0, 3 to
// 9 and anything above 15 are refused.
bool IsDecodablePredictor(int32_t predictor) {
    return predictor == 1 || predictor == 2 || (predictor >= 10 && predictor <= 15);
}

// The stage that undoes the predictor, over a decoder it takes over.
GInStream* UndoPredictor(GInStream* decoded, int32_t predictor, int32_t colors, int32_t bitsPerComponent,
                         int32_t columns) {
    if (predictor == 2) return new GTIFFPred2Decode(decoded, columns, colors, bitsPerComponent);
    // One decoder serves 10 to 15, because PNG-predicted rows each begin with a byte that tells
    // their own filter; the exact Predictor number does not matter for decoding.
    if (predictor >= 10) return new GPNGOptiDecode(decoded, columns, colors, bitsPerComponent);
    return decoded;
}

// Source is deduced as a stream reference or a pointer, and forwarding it selects the matching
// constructor of the first stage. `predictor` is a reference because the value the caller must
// record can differ from the one it asked for.
template <class Source>
GInStream* FlateEncoder(Source&& source, int32_t& predictor, int32_t colors, int32_t bitsPerComponent,
                        int32_t columns) {
    // With a predictor two streams are chained: the stage reads the source and the Flate encoder
    // reads the stage. The stage is passed as a pointer even when the source is borrowed, so
    // deleting the result also deletes the stage but leaves a borrowed source alone.
    GInStream* stage = nullptr;
    switch (predictor) {
        case 15:
            // The encoders apply one fixed PNG filter to every row; choosing
            // per row is left out and the data goes without predictor.
            predictor = 1;
            // Had `predictor` stayed 15, the dictionary would promise a filter byte at the start
            // of each row, and a decoder would take image data for it.
            return new GFlateEncode(std::forward<Source>(source), kFlateLevel);
        case 1:
            return new GFlateEncode(std::forward<Source>(source), kFlateLevel);
        case 2:
            stage = new GTIFFPred2Encode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        case 10:
            stage = new GPNGNoneEncode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        case 11:
            stage = new GPNGSubEncode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        case 12:
            stage = new GPNGUpEncode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        case 13:
            stage = new GPNGAvgEncode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        case 14:
            stage = new GPNGPaethEncode(std::forward<Source>(source), columns, colors, bitsPerComponent);
            break;
        // Predictors outside 1, 2 and 10 to 15 make no stream. A taken-over source is deleted
        // before null is returned, so the caller must not touch it afterwards.
        default:
            Discard(source);
            return nullptr;
    }
    return new GFlateEncode(stage, kFlateLevel);
}

template <class Source>
GInStream* FlateCoder(Source&& source, bool encode, int32_t& predictor, int32_t colors, int32_t bitsPerComponent,
                      int32_t columns) {
    // Only encoding can change `predictor`; the decoding path below just reads it.
    if (encode) return FlateEncoder(std::forward<Source>(source), predictor, colors, bitsPerComponent, columns);
    if (!IsDecodablePredictor(predictor)) {
        Discard(source);
        return nullptr;
    }
    // Decompression comes first and the predictor is undone on its output, the reverse of the
    // encoder's order.
    return UndoPredictor(new GFlateDecode(std::forward<Source>(source)), predictor, colors, bitsPerComponent,
                         columns);
}

// Takes `predictor` by value, unlike the Flate coder: encoding ignores it and has nothing to
// report back. The output is Flate data without predictor, which is what SetFilters records for an
// LZW filter.
template <class Source>
GInStream* LZWCoder(Source&& source, bool encode, int32_t predictor, int32_t colors, int32_t bitsPerComponent,
                    int32_t columns, int32_t earlyChange) {
    if (encode) return new GFlateEncode(std::forward<Source>(source), kFlateLevel);
    if (!IsDecodablePredictor(predictor)) {
        Discard(source);
        return nullptr;
    }
    // Any nonzero earlyChange counts as 1.
    return UndoPredictor(new GLZWDecode(std::forward<Source>(source), earlyChange != 0), predictor, colors,
                         bitsPerComponent, columns);
}

// Neither branch returns null, so the source never needs discarding here. JPEG data carry their
// own dimensions and component count, which is why decoding drops those arguments.
template <class Source>
GInStream* DCTCoder(Source&& source, bool encode, int32_t colorTransform, int32_t columns, int32_t rows,
                    int32_t colors, int32_t quality) {
    if (encode) return new GDCTEncode(std::forward<Source>(source), columns, rows, colors, colorTransform, quality);
    return new GDCTDecode(std::forward<Source>(source), colorTransform);
}

// What the JPX encoder writes into the image's header boxes. Values that
// no image has are passed on as ones the encoder refuses (2462) rather than
// wrapped into plausible ones.
GJPXImageInfoRef JPXInfo(const GSizeBase<int32_t>& size, int32_t colors, int32_t bitsPerComponent,
                         int32_t colorSpaceMethod, const GBuffer& iccProfile) {
    GJPXImageInfoRef info(new GJPXImageInfo());
    // Zero stands for a size that is not positive; a plain cast would turn -1 into 4294967295.
    info->SetWidth(size.width > 0 ? static_cast<uint32_t>(size.width) : 0);
    info->SetHeight(size.height > 0 ? static_cast<uint32_t>(size.height) : 0);
    // 65537 components cast to 16 bits would come out as 1, a believable count, so anything
    // outside 1 to 65535 becomes 0.
    info->SetComponentCount(colors > 0 && colors <= 0xFFFF ? static_cast<uint16_t>(colors) : 0);
    // The limits are 1 to 16 bits; 257 would otherwise wrap to 1. Zero and 17, for example, both
    // become 0xFF.
    info->SetBitDepth(bitsPerComponent >= 1 && bitsPerComponent <= 16 ? static_cast<uint8_t>(bitsPerComponent)
                                                                       : 0xFF);
    // The profile bytes are handed on with every method except -1, also with an enumerated colour
    // space.
    if (colorSpaceMethod != -1) info->SetColorSpecification(colorSpaceMethod, iccProfile);
    return info;
}

// The quality is passed on in lossless mode too; only the mode changes, 0 for lossless and 1
// otherwise.
GJPXEncodeOptions JPXOptions(double quality, bool lossless) {
    GJPXEncodeOptions options(quality);
    options.mode = lossless ? 0 : 1;
    return options;
}

// ---------------------------------------------------------------------------
// Filter entries of dictionaries

// A value counts as present unless it is the null object.
bool IsPresent(const GAObject& value) { return value.GetType() != kGANull; }

// The result is meant to be tested with IsPresent or by its type, which lets callers treat a null
// entry like one that is not there.
GAObject Value(const GADict& dict, const GName& key) {
    GAObject value;
    dict.Get(value, key);
    return value;
}

// A new object takes the place of an old one in the same form: indirect
// when the old one was, else direct (also when there was none).
int32_t ReplacingMode(const GAObject& old) { return old.IsIndirect() ? kGAIndirect : kGADirect; }

// Compares the filter kind, not the spelling, so another name for the same filter counts as
// fitting and is left as it stands. Anything but a name, an array included, gives false.
bool IsNameOfKind(const GAObject& value, int32_t kind) {
    if (value.GetType() != kGAName) return false;
    GBuffer bytes;
    GAName(value).GetString(bytes);
    return GAFilter::GetTypeOfName(bytes) == kind;
}

GAName NameOf(const GADoc& doc, const GAFilter& filter, int32_t mode) {
    return GAName(doc, GAFilter::GetNameOfType(filter.GetType()), mode);
}

// Makes an existing array of names hold exactly one name of the right kind
// per filter, keeping the names that already fit.
void FitNameArray(const GAArray& names, const GTable<GAFilter>& filters, int32_t nameMode) {
    const GADoc doc = names.GetDoc();
    // The length is corrected first, at the end of the array, then the names are compared one by
    // one. With one name and three filters, names for filters 1 and 2 are appended, because the
    // count is read again on each round and doubles as the index of the next filter. The array
    // object itself stays in place.
    const int32_t n = filters.Count();
    while (names.GetCount() > n) names.RemoveAt(names.GetCount() - 1);
    while (names.GetCount() < n) names.Append(NameOf(doc, filters[names.GetCount()], nameMode));
    GAObject element;
    for (int32_t i = 0; i < n; ++i) {
        names.Get(element, i);
        if (!IsNameOfKind(element, filters[i].GetType())) names.Put(i, NameOf(doc, filters[i], nameMode));
    }
}

GAArray NewNameArray(const GADoc& doc, const GTable<GAFilter>& filters, int32_t arrayMode, int32_t nameMode) {
    const GAArray names(doc, arrayMode);
    for (int32_t i = 0; i < filters.Count(); ++i) names.Append(NameOf(doc, filters[i], nameMode));
    return names;
}

// May come back without entries, which callers take to mean that the filter needs no parameters.
GADict NewParms(const GADoc& doc, const GAFilter& filter, int32_t mode) {
    const GADict parms(doc, mode);
    filter.WriteDecodeParms(parms);
    return parms;
}

// One parameter dictionary per filter (the null object for a filter
// without parameters) under parmsKey, or no entry when no filter has any.
void PutParmsArray(const GADict& dict, const GName& parmsKey, const GTable<GAFilter>& filters, int32_t arrayMode,
                   int32_t dictMode) {
    // The array is filled completely before the dictionary is touched, since only then is it known
    // whether it is needed.
    const GADoc doc = dict.GetDoc();
    const GAArray parms(doc, arrayMode);
    bool any = false;
    for (int32_t i = 0; i < filters.Count(); ++i) {
        const GADict one = NewParms(doc, filters[i], dictMode);
        if (one.GetCount() > 0) {
            parms.Append(one);
            any = true;
        } else {
            // The placeholder keeps positions aligned with the names. For ASCII85 followed by
            // Flate with a predictor the array is the null object, then the Flate dictionary;
            // without the first element the parameters would go to ASCII85.
            parms.Append(GAObject());
        }
    }
    if (any)
        dict.Put(parmsKey, parms);
    else
        dict.Remove(parmsKey);
}

// An old entry is removed when the filter has no parameters; left behind, it would be applied to
// data it does not describe.
void PutOneParms(const GADict& dict, const GName& parmsKey, const GAFilter& filter, int32_t mode) {
    const GADict parms = NewParms(dict.GetDoc(), filter, mode);
    if (parms.GetCount() > 0)
        dict.Put(parmsKey, parms);
    else
        dict.Remove(parmsKey);
}

// The writer of file-backed dictionaries on one pair of keys; new objects
// take the form of what they replace, except the names and dictionaries
// inside arrays, which are direct. `directNameArray` makes a new array of
// names direct whatever it replaces.
void WriteFileEntries(const GADict& dict, const GTable<GAFilter>& filters, const GName& filterKey,
                      const GName& parmsKey, bool directNameArray) {
    const GADoc doc = dict.GetDoc();
    const int32_t n = filters.Count();
    // No filters means plain data, so both entries must go; a remaining name would make readers
    // decode bytes that were never encoded.
    if (n == 0) {
        dict.Remove(parmsKey);
        dict.Remove(filterKey);
        return;
    }
    // Read before anything is written, because the old value decides both whether it can be kept
    // and the form of its replacement.
    const GAObject oldFilter = Value(dict, filterKey);
    // A single filter is written as a bare name. An existing array, even one holding just the
    // right name, fails the test below and is replaced by a name.
    if (n == 1) {
        if (!IsNameOfKind(oldFilter, filters[0].GetType()))
            dict.Put(filterKey, NameOf(doc, filters[0], ReplacingMode(oldFilter)));
        // The parameters are written anew even when the name was kept: the same filter may now
        // have other settings, such as a different predictor.
        PutOneParms(dict, parmsKey, filters[0], ReplacingMode(Value(dict, parmsKey)));
        return;
    }
    // An existing array is edited in place and so keeps its own form; `directNameArray` matters
    // only when a new one is made.
    if (oldFilter.GetType() == kGAArray)
        FitNameArray(GAArray(oldFilter), filters, kGADirect);
    else
        dict.Put(filterKey,
                 NewNameArray(doc, filters, directNameArray ? kGADirect : ReplacingMode(oldFilter), kGADirect));
    PutParmsArray(dict, parmsKey, filters, ReplacingMode(Value(dict, parmsKey)), kGADirect);
}

}  // namespace

GADocFactory::~GADocFactory() {}

// The reference selects the coder's borrowing constructor, the pointer in the owning twin the one
// that takes over. That is the only difference between the two bodies, here and in the ASCII85 and
// RunLength pairs, so they have to be changed together.
GInStream* GADocFactory::MakeASCIIHexStream(GInStream& source, bool encode) {
    if (encode) return new GHexEncode(source, true);
    return new GHexDecode(source);
}

GInStream* GADocFactory::MakeOwningASCIIHexStream(GInStream* source, bool encode) {
    if (encode) return new GHexEncode(source, true);
    return new GHexDecode(source);
}

GInStream* GADocFactory::MakeASCII85Stream(GInStream& source, bool encode) {
    if (encode) return new GASCII85Encode(source);
    return new GASCII85Decode(source);
}

GInStream* GADocFactory::MakeOwningASCII85Stream(GInStream* source, bool encode) {
    if (encode) return new GASCII85Encode(source);
    return new GASCII85Decode(source);
}

GInStream* GADocFactory::MakeRunLengthStream(GInStream& source, bool encode) {
    if (encode) return new GRunLengthEncode(source);
    return new GRunLengthDecode(source);
}

GInStream* GADocFactory::MakeOwningRunLengthStream(GInStream* source, bool encode) {
    if (encode) return new GRunLengthEncode(source);
    return new GRunLengthDecode(source);
}

GInStream* GADocFactory::MakeLZWStream(GInStream& source, bool encode, int32_t predictor, int32_t colors,
                                       int32_t bitsPerComponent, int32_t columns, int32_t earlyChange) {
    // The reference makes the template borrow: if the predictor is refused, the source is left
    // untouched.
    return LZWCoder(source, encode, predictor, colors, bitsPerComponent, columns, earlyChange);
}

GInStream* GADocFactory::MakeOwningLZWStream(GInStream* source, bool encode, int32_t predictor, int32_t colors,
                                             int32_t bitsPerComponent, int32_t columns, int32_t earlyChange) {
    // Here the template sees a pointer, so a refused predictor deletes the source before null
    // comes back.
    return LZWCoder(source, encode, predictor, colors, bitsPerComponent, columns, earlyChange);
}

GInStream* GADocFactory::MakeFlateStream(GInStream& source, bool encode, int32_t& predictor, int32_t colors,
                                         int32_t bitsPerComponent, int32_t columns) {
    // `predictor` goes through by reference; after encoding, the caller has to use its new value
    // when it describes the data.
    return FlateCoder(source, encode, predictor, colors, bitsPerComponent, columns);
}

GInStream* GADocFactory::MakeOwningFlateStream(GInStream* source, bool encode, int32_t& predictor, int32_t colors,
                                               int32_t bitsPerComponent, int32_t columns) {
    return FlateCoder(source, encode, predictor, colors, bitsPerComponent, columns);
}

GInStream* GADocFactory::MakeCCITTFaxStream(GInStream& source, bool encode, int32_t k, bool endOfLine,
                                            bool encodedByteAlign, int32_t columns, int32_t rows, bool endOfBlock,
                                            bool blackIs1, int32_t damagedRowsBeforeError) {
    // Parameters go to the coder unchecked, and null is not returned. The same set serves both
    // directions, so data must be decoded with the values they were encoded with.
    if (encode)
        return new GCCITTEncode(source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                                damagedRowsBeforeError);
    return new GCCITTDecode(source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                            damagedRowsBeforeError);
}

GInStream* GADocFactory::MakeOwningCCITTFaxStream(GInStream* source, bool encode, int32_t k, bool endOfLine,
                                                  bool encodedByteAlign, int32_t columns, int32_t rows,
                                                  bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError) {
    if (encode)
        return new GCCITTEncode(source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                                damagedRowsBeforeError);
    return new GCCITTDecode(source, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock, blackIs1,
                            damagedRowsBeforeError);
}

GInStream* GADocFactory::MakeJBIG2Stream(GInStream& source, bool encode) {
    if (encode) return new GFlateEncode(source, kFlateLevel);
    return new GJBIG2Decode(source);
}

GInStream* GADocFactory::MakeJBIG2StreamWithGlobals(GInStream& source, bool encode, GInStream& globals) {
    // Flate data have no globals, so the borrowed stream is neither read nor deleted when
    // encoding.
    if (encode) return new GFlateEncode(source, kFlateLevel);
    return new GJBIG2Decode(source, &globals);
}

GInStream* GADocFactory::MakeOwningJBIG2Stream(GInStream* source, bool encode, GInStream* globals) {
    // The decoder reads the globals to their end while it is made and needs
    // them no more afterwards.
    std::unique_ptr<GInStream> ownedGlobals(globals);
    if (encode) {
        ownedGlobals.reset();
        return new GFlateEncode(source, kFlateLevel);
    }
    // The globals are lent with get() and not released: they are deleted on return, after the
    // decoder has been constructed, and also when its construction throws. Without globals the
    // decoder receives null.
    return new GJBIG2Decode(source, ownedGlobals.get());
}

GInStream* GADocFactory::MakeDCTStream(GInStream& source, bool encode, int32_t colorTransform, int32_t columns,
                                       int32_t rows, int32_t colors, int32_t quality) {
    return DCTCoder(source, encode, colorTransform, columns, rows, colors, quality);
}

GInStream* GADocFactory::MakeOwningDCTStream(GInStream* source, bool encode, int32_t colorTransform,
                                             int32_t columns, int32_t rows, int32_t colors, int32_t quality) {
    return DCTCoder(source, encode, colorTransform, columns, rows, colors, quality);
}

GAJPXDecodeStream* GADocFactory::MakeJPXDecodeStream(GInStream& source) {
    return new GANativeJPXDecodeStream(source);
}

GAJPXDecodeStream* GADocFactory::MakeOwningJPXDecodeStream(GInStream* source) {
    return new GANativeJPXDecodeStream(source);
}

GInStream* GADocFactory::MakeJPXEncodeStream(GInStream& source, const GSizeBase<int32_t>& size, int32_t colors,
                                             int32_t bitsPerComponent, int32_t colorSpaceMethod,
                                             const GBuffer& iccProfile, double quality, bool lossless) {
    // Nothing is taken over here, so an exception while the header information is built leaves the
    // source with the caller.
    return new GJPXEncode(source, JPXInfo(size, colors, bitsPerComponent, colorSpaceMethod, iccProfile),
                          JPXOptions(quality, lossless));
}

GInStream* GADocFactory::MakeOwningJPXEncodeStream(GInStream* source, const GSizeBase<int32_t>& size,
                                                   int32_t colors, int32_t bitsPerComponent,
                                                   int32_t colorSpaceMethod, const GBuffer& iccProfile,
                                                   double quality, bool lossless) {
    // Holds the source while the information and options are built, as their allocations may
    // throw. It is released only in the last statement, when both are ready.
    std::unique_ptr<GInStream> owned(source);
    const GJPXImageInfoRef info = JPXInfo(size, colors, bitsPerComponent, colorSpaceMethod, iccProfile);
    const GJPXEncodeOptions options = JPXOptions(quality, lossless);
    return new GJPXEncode(owned.release(), info, options);
}

void GADocFactory::GetFilters(const GADict& streamDict, GTable<GAFilter>& out) {
    // Cleared first, since filters are appended one at a time and an exception leaves those
    // already made in the list.
    out.RemoveAll();
    GAObject filterValue;
    GName parmsKeys[2] = {kGAKeyDecodeParms, kGAKeyDP};
    int32_t parmsKeyCount = 2;
    // This test must come before the one for an external file: "F" is the short form of "Filter"
    // in an inline image but the file specification in any other stream.
    if (streamDict.IsInline()) {
        filterValue = Value(streamDict, kGAKeyFilter);
        // The full key wins when it holds a name or an array; any other value there makes the
        // short key count.
        if (filterValue.GetType() != kGAName && filterValue.GetType() != kGAArray)
            filterValue = Value(streamDict, kGAKeyF);
    } else if (!IsPresent(Value(streamDict, kGAKeyF))) {
        filterValue = Value(streamDict, kGAKeyFilter);
        // Limits the lookup to "DecodeParms"; "DP" has no meaning outside inline images and is not
        // consulted.
        parmsKeyCount = 1;
    } else {
        // The data lie in an external file, which has filters of its own.
        filterValue = Value(streamDict, kGAKeyFFilter);
        parmsKeys[0] = kGAKeyFDecodeParms;
        parmsKeyCount = 1;
    }
    // The second key is tried only when the first has no value. A "DecodeParms" of the wrong type
    // therefore still hides "DP".
    GAObject parmsValue = Value(streamDict, parmsKeys[0]);
    if (!IsPresent(parmsValue) && parmsKeyCount > 1) parmsValue = Value(streamDict, parmsKeys[1]);

    GBuffer name;
    if (filterValue.GetType() == kGAName) {
        GADict parms;
        // A single name accepts its parameters as a dictionary or as an array of exactly one. With
        // two or more elements none is chosen, and the filter is made with an empty handle.
        if (parmsValue.GetType() == kGADict) {
            parms = GADict(parmsValue);
        } else if (parmsValue.GetType() == kGAArray) {
            const GAArray array(parmsValue);
            if (array.GetCount() == 1) array.GetDict(parms, 0);
        }
        GAName(filterValue).GetString(name);
        MakeFilter(out, name, parms, streamDict);
        return;
    }
    // Neither a name nor an array: the data count as unfiltered and the list stays empty.
    if (filterValue.GetType() != kGAArray) return;
    GAArray parmsArray;
    // With an array of names the parameters must be an array as well; a lone dictionary throws
    // here, before any filter is made.
    if (IsPresent(parmsValue)) parmsArray = GAArray(parmsValue);
    const GAArray names(filterValue);
    GAObject element;
    GAObject parmsElement;
    // The same index runs through both arrays. An element that is not a name is skipped but still
    // uses up its place: if element 1 is null, the name at 2 still gets the parameters at 2.
    for (int32_t i = 0; i < names.GetCount(); ++i) {
        names.Get(element, i);
        if (element.GetType() != kGAName) continue;
        // Declared inside the loop so that one filter's parameters cannot carry over to the next.
        // A shorter parameter array or an element that is no dictionary leaves it empty.
        GADict parms;
        if (parmsArray.IsValid() && i < parmsArray.GetCount()) {
            parmsArray.Get(parmsElement, i);
            if (parmsElement.GetType() == kGADict) parms = GADict(parmsElement);
        }
        GAName(element).GetString(name);
        MakeFilter(out, name, parms, streamDict);
    }
}

// Takes the opposite order to the one GetFilters delivers, so a list that was read must be
// reversed before it is passed back.
void GADocFactory::SetFilters(const GADict& streamDict, const GTable<GAFilter>& filters) {
    // The dictionary names the filters in the order of decoding. LZW and
    // JBIG2 data are encoded as Flate data, so the names must say Flate.
    GTable<GAFilter> decoding;
    // Walking backwards gives the order of decoding: for data put through Flate and then ASCII85,
    // ASCII85 is named first because it must be undone first. The substitutes carry predictor 1,
    // as the encoders for LZW and JBIG2 write none.
    for (int32_t i = filters.Count() - 1; i >= 0; --i) {
        const int32_t type = filters[i].GetType();
        if (type == kGAFilterLZW || type == kGAFilterJBIG2)
            decoding.Append(GAFlateFilter(1, 1, 1, 8));
        else
            decoding.Append(filters[i]);
    }
    // The same order of tests as in GetFilters, for the same reason: "F" can only be read as a
    // file once the dictionary is known not to be inline.
    if (streamDict.IsInline()) {
        SetInlineFilters(streamDict, decoding);
    } else if (IsPresent(Value(streamDict, kGAKeyF))) {
        SetExternalFilters(streamDict, decoding);
    } else {
        // "F" can only be missing or null at this point, so removing it loses no file
        // specification.
        streamDict.Remove(kGAKeyF);
        streamDict.Remove(kGAKeyDP);
        WriteFileEntries(streamDict, decoding, kGAKeyFilter, kGAKeyDecodeParms, false);
    }
}

void GADocFactory::SetInlineFilters(const GADict& dict, const GTable<GAFilter>& filters) {
    const GADoc doc = dict.GetDoc();
    const int32_t n = filters.Count();
    // Finds the key that holds the present names, giving "Filter" precedence as GetFilters does.
    // If both exist, the short one is dropped so that only one list remains.
    GName currentKey = kGAKeyF;
    if (IsPresent(Value(dict, kGAKeyFilter))) {
        currentKey = kGAKeyFilter;
        dict.Remove(kGAKeyF);
    }
    // Both spellings of both entries must go, because GetFilters falls back from the long key to
    // the short one.
    if (n == 0) {
        dict.Remove(kGAKeyDP);
        dict.Remove(kGAKeyF);
        dict.Remove(kGAKeyDecodeParms);
        dict.Remove(kGAKeyFilter);
        return;
    }
    const GAObject current = Value(dict, currentKey);
    if (n == 1) {
        // A fitting name stays under its present key, even the short one. If "F" names DCT and one
        // Flate filter is wanted, "Filter" receives the Flate name and "F" is removed.
        if (!IsNameOfKind(current, filters[0].GetType())) {
            dict.Put(kGAKeyFilter, NameOf(doc, filters[0], kGAInline));
            dict.Remove(kGAKeyF);
        }
        // Parameters are always written under the long key. When the new filter has none, that key
        // is removed, and an old "DP" would then be picked up by GetFilters.
        dict.Remove(kGAKeyDP);
        PutOneParms(dict, kGAKeyDecodeParms, filters[0], kGAInline);
        return;
    }
    // An array is adjusted under whichever key it has; otherwise a new one goes under "Filter",
    // and "F" is removed so that it does not linger beside it.
    if (current.GetType() == kGAArray) {
        FitNameArray(GAArray(current), filters, kGAInline);
    } else {
        dict.Put(kGAKeyFilter, NewNameArray(doc, filters, kGAInline, kGAInline));
        dict.Remove(kGAKeyF);
    }
    PutParmsArray(dict, kGAKeyDecodeParms, filters, kGAInline, kGAInline);
    dict.Remove(kGAKeyDP);
}

// Touches only the entries for the external file's data: "F" itself stays, and so do any "Filter"
// and "DecodeParms" entries.
void GADocFactory::SetExternalFilters(const GADict& dict, const GTable<GAFilter>& filters) {
    WriteFileEntries(dict, filters, kGAKeyFFilter, kGAKeyFDecodeParms, true);
}

// The pointer is lent, not handed over; it is valid only until the next SetDocFactory.
GADocFactory* GetDocFactory() { return gDocFactory; }

void SetDocFactory(GADocFactory* factory) {
    // The new factory is in place before the old one is deleted, so a GetDocFactory call made
    // during that deletion does not return the dying object. Passing null leaves no factory
    // installed.
    GADocFactory* old = gDocFactory;
    gDocFactory = factory;
    delete old;
}
