#pragma once
// Makes documents: opens PDF files and creates new empty documents. One
// factory serves the process; the object layer's start-up installs the
// file layer's.
//
// It also makes the byte streams that the filter objects ask for, and reads
// and writes the filter lists of stream dictionaries. Both are done here,
// once, for every factory, from the engine's own codecs.
#include <cstdint>

#include "GNonCopyable.h"
#include "GSizeBase.h"
#include "GTable.h"

class GADict;
class GADocImp;
class GAFilter;
class GAJPXDecodeStream;
class GBuffer;
class GInStream;
class GPathName;

class GADocFactory : public GNonCopyable {
public:
    virtual ~GADocFactory();

    // The document of the file, loaded, with open count 1. `options` are the
    // open options (the password bytes); `mode` 1 opens for change, 0
    // read-only. Fails with 1000127 "Cannot open document".
    virtual GADocImp* OpenDocument(const GPathName& path, const GBuffer& options, int32_t mode) = 0;
    // A new empty document, loaded, with open count 1.
    virtual GADocImp* NewDocument() = 0;
    // Where temporary files go.
    virtual void GetTempFolder(GPathName& out) = 0;

    // The coder operations. Each returns a new stream (the caller deletes
    // it) that delivers the source's bytes encoded (`encode` true) or
    // decoded, or null when the parameters name no stream that can be made.
    // The plain forms borrow the source, which must outlive the new stream;
    // the owning forms take it over, and delete it also when they throw or
    // make nothing.
    virtual GInStream* MakeASCIIHexStream(GInStream& source, bool encode);
    virtual GInStream* MakeOwningASCIIHexStream(GInStream* source, bool encode);
    virtual GInStream* MakeASCII85Stream(GInStream& source, bool encode);
    virtual GInStream* MakeOwningASCII85Stream(GInStream* source, bool encode);
    virtual GInStream* MakeRunLengthStream(GInStream& source, bool encode);
    virtual GInStream* MakeOwningRunLengthStream(GInStream* source, bool encode);
    // There is no LZW encoder: encoding makes Flate data, whatever the
    // parameters. Decoding: Predictor 1 none, 2 the TIFF predictor, 10 to
    // 15 the PNG predictors; any other Predictor makes nothing.
    virtual GInStream* MakeLZWStream(GInStream& source, bool encode, int32_t predictor, int32_t colors,
                                     int32_t bitsPerComponent, int32_t columns, int32_t earlyChange);
    virtual GInStream* MakeOwningLZWStream(GInStream* source, bool encode, int32_t predictor, int32_t colors,
                                           int32_t bitsPerComponent, int32_t columns, int32_t earlyChange);
    // Predictors as for LZW; encoding uses the PNG filter of Predictor 10
    // to 14 on every row, and for 15 none at all, setting `predictor` to 1
    // so that the caller describes what was written.
    virtual GInStream* MakeFlateStream(GInStream& source, bool encode, int32_t& predictor, int32_t colors,
                                       int32_t bitsPerComponent, int32_t columns);
    virtual GInStream* MakeOwningFlateStream(GInStream* source, bool encode, int32_t& predictor, int32_t colors,
                                             int32_t bitsPerComponent, int32_t columns);
    virtual GInStream* MakeCCITTFaxStream(GInStream& source, bool encode, int32_t k, bool endOfLine,
                                          bool encodedByteAlign, int32_t columns, int32_t rows, bool endOfBlock,
                                          bool blackIs1, int32_t damagedRowsBeforeError);
    virtual GInStream* MakeOwningCCITTFaxStream(GInStream* source, bool encode, int32_t k, bool endOfLine,
                                                bool encodedByteAlign, int32_t columns, int32_t rows,
                                                bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);
    // There is no JBIG2 encoder: encoding makes Flate data.
    virtual GInStream* MakeJBIG2Stream(GInStream& source, bool encode);
    // The decoder reads the borrowed globals from where they stand.
    virtual GInStream* MakeJBIG2StreamWithGlobals(GInStream& source, bool encode, GInStream& globals);
    // Takes over the globals too (null for none); the encoder deletes them
    // at once.
    virtual GInStream* MakeOwningJBIG2Stream(GInStream* source, bool encode, GInStream* globals);
    // The decoder takes only the colour transform (-1 when not given); the
    // encoder takes all, the quality clamped to 0 to 95.
    virtual GInStream* MakeDCTStream(GInStream& source, bool encode, int32_t colorTransform, int32_t columns,
                                     int32_t rows, int32_t colors, int32_t quality);
    virtual GInStream* MakeOwningDCTStream(GInStream* source, bool encode, int32_t colorTransform, int32_t columns,
                                           int32_t rows, int32_t colors, int32_t quality);
    virtual GAJPXDecodeStream* MakeJPXDecodeStream(GInStream& source);
    virtual GAJPXDecodeStream* MakeOwningJPXDecodeStream(GInStream* source);
    // colorSpaceMethod: -1 none, 0 the ICC profile, else an enumerated
    // colour space of JPEG 2000. quality is the target size as a fraction
    // of the samples' (1 or more: no limit); lossless chooses the
    // reversible transforms.
    virtual GInStream* MakeJPXEncodeStream(GInStream& source, const GSizeBase<int32_t>& size, int32_t colors,
                                           int32_t bitsPerComponent, int32_t colorSpaceMethod,
                                           const GBuffer& iccProfile, double quality, bool lossless);
    virtual GInStream* MakeOwningJPXEncodeStream(GInStream* source, const GSizeBase<int32_t>& size, int32_t colors,
                                                 int32_t bitsPerComponent, int32_t colorSpaceMethod,
                                                 const GBuffer& iccProfile, double quality, bool lossless);

    // The filter list of a stream dictionary, in the order of decoding:
    // "Filter" and "DecodeParms", their inline-image forms "F" and "DP" in
    // an in-memory dictionary, "FFilter" and "FDecodeParms" when the data
    // lie in an external file ("F" present). Names that make no filter are
    // left out. Wrongly typed parameter entries throw GAExWrongObjectType,
    // and "Crypt" with parameters GAExLowLevel 1000119; the list then holds
    // the filters made so far.
    virtual void GetFilters(const GADict& streamDict, GTable<GAFilter>& out);
    // Writes the filter entries of a list in the order of encoding (the
    // first filter is applied first). LZW and JBIG2 become Flate, as their
    // encoders make Flate data. Names that already stand for the right
    // filter are kept.
    virtual void SetFilters(const GADict& streamDict, const GTable<GAFilter>& filters);
    // The writers SetFilters hands in-memory dictionaries and those of
    // external data to; their lists are in the order of decoding.
    virtual void SetInlineFilters(const GADict& dict, const GTable<GAFilter>& filters);
    virtual void SetExternalFilters(const GADict& dict, const GTable<GAFilter>& filters);

protected:
    GADocFactory() = default;
};

// The process-wide factory, or null.
GADocFactory* GetDocFactory();
// Deletes the current factory and installs `factory` (null allowed).
void SetDocFactory(GADocFactory* factory);
