/*
 * Declares a filter that, unlike the ASCII ones, carries parameters needed for both encoding and
 * decoding. They come from the constructor, the setters or ReadDecodeParms, and go out to the
 * streams and to WriteDecodeParms.
 */
#pragma once
// The filter object of CCITT fax (Group 3 and Group 4) coded bilevel images.
#include <cstdint>

#include "GAFilterImp.h"

class GACCITTFilterImp : public GAFilterImp {
public:
    GACCITTFilterImp(int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns, int32_t rows,
                     bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError);

    GInStream* MakeEncodeStream(GInStream& source) override;
    GInStream* MakeOwningEncodeStream(GInStream* source) override;
    GInStream* MakeDecodeStream(GInStream& source) override;
    GInStream* MakeOwningDecodeStream(GInStream* source) override;
    int32_t GetType() const override { return kGAFilterCCITTFax; }
    void WriteDecodeParms(const GADict& dict) const override;
    void ReadDecodeParms(const GADict& dict) override;
    GACCITTFilterImp* AsCCITTFilter() override { return this; }

    int32_t GetK() const { return fK; }
    bool GetEndOfLine() const { return fEndOfLine; }
    bool GetEncodedByteAlign() const { return fEncodedByteAlign; }
    int32_t GetColumns() const { return fColumns; }
    // Stored without a range check; it affects streams made later and the next WriteDecodeParms.
    void SetColumns(int32_t columns) { fColumns = columns; }
    int32_t GetRows() const { return fRows; }
    void SetRows(int32_t rows) { fRows = rows; }
    bool GetEndOfBlock() const { return fEndOfBlock; }
    bool GetBlackIs1() const { return fBlackIs1; }
    int32_t GetDamagedRowsBeforeError() const { return fDamagedRowsBeforeError; }

private:
    // The four public stream methods end in these two, so the long parameter list is kept in one
    // place for each kind of source.
    GInStream* Make(GInStream& source, bool encode);
    GInStream* MakeOwning(GInStream* source, bool encode);

    int32_t fK;
    bool fEndOfLine;
    bool fEncodedByteAlign;
    // 1728 is the default and is not written to the dictionary.
    int32_t fColumns;
    int32_t fRows;
    // The only flag whose default is true, so it is written when false.
    bool fEndOfBlock;
    bool fBlackIs1;
    int32_t fDamagedRowsBeforeError;
};
