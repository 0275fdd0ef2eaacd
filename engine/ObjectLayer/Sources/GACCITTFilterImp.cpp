/*
 * Holds the fax coding parameters, gives them to the factory for streams in both directions, and
 * converts them to and from a DecodeParms dictionary. Writing leaves out the defaults, so reading
 * relies on fields that already hold them.
 */
#include "GACCITTFilterImp.h"

#include "GADict.h"
#include "GADocFactory.h"
#include "GName.h"

namespace {

// Writing and reading share these keys, so a changed name stays consistent between the two.
const GName kK("K");
const GName kEndOfLine("EndOfLine");
const GName kEncodedByteAlign("EncodedByteAlign");
const GName kColumns("Columns");
const GName kRows("Rows");
const GName kEndOfBlock("EndOfBlock");
const GName kBlackIs1("BlackIs1");
const GName kDamagedRowsBeforeError("DamagedRowsBeforeError");

}  // namespace

GACCITTFilterImp::GACCITTFilterImp(int32_t k, bool endOfLine, bool encodedByteAlign, int32_t columns, int32_t rows,
                                   bool endOfBlock, bool blackIs1, int32_t damagedRowsBeforeError)
    : fK(k),
      fEndOfLine(endOfLine),
      fEncodedByteAlign(encodedByteAlign),
      fColumns(columns),
      fRows(rows),
      fEndOfBlock(endOfBlock),
      fBlackIs1(blackIs1),
      fDamagedRowsBeforeError(damagedRowsBeforeError) {}

// The fields are read at this call, so SetColumns and SetRows belong before it.
GInStream* GACCITTFilterImp::Make(GInStream& source, bool encode) {
    return Factory().MakeCCITTFaxStream(source, encode, fK, fEndOfLine, fEncodedByteAlign, fColumns, fRows,
                                        fEndOfBlock, fBlackIs1, fDamagedRowsBeforeError);
}

GInStream* GACCITTFilterImp::MakeOwning(GInStream* source, bool encode) {
    return Factory().MakeOwningCCITTFaxStream(source, encode, fK, fEndOfLine, fEncodedByteAlign, fColumns, fRows,
                                              fEndOfBlock, fBlackIs1, fDamagedRowsBeforeError);
}

GInStream* GACCITTFilterImp::MakeEncodeStream(GInStream& source) { return Make(source, true); }

GInStream* GACCITTFilterImp::MakeOwningEncodeStream(GInStream* source) { return MakeOwning(source, true); }

GInStream* GACCITTFilterImp::MakeDecodeStream(GInStream& source) { return Make(source, false); }

GInStream* GACCITTFilterImp::MakeOwningDecodeStream(GInStream* source) { return MakeOwning(source, false); }

void GACCITTFilterImp::WriteDecodeParms(const GADict& dict) const {
    // Old entries must go first: since defaults are not written, a stale Rows entry would
    // otherwise survive when fRows is 0.
    dict.Clear();
    const int32_t mode = ModeFor(dict);
    // With fK at -1, fColumns at 2480 and the rest at their defaults, only K and Columns are
    // written. These tests must match the defaults in GACCITTFilter's dictionary constructor, or a
    // filter changes when written and read back.
    if (fK != 0) PutNumber(dict, kK, fK, mode);
    if (fEndOfLine) PutBool(dict, kEndOfLine, true, mode);
    if (fEncodedByteAlign) PutBool(dict, kEncodedByteAlign, true, mode);
    if (fColumns != 1728) PutNumber(dict, kColumns, fColumns, mode);
    if (fRows != 0) PutNumber(dict, kRows, fRows, mode);
    // The test is inverted because this flag is true by default.
    if (!fEndOfBlock) PutBool(dict, kEndOfBlock, false, mode);
    if (fBlackIs1) PutBool(dict, kBlackIs1, true, mode);
    if (fDamagedRowsBeforeError != 0) PutNumber(dict, kDamagedRowsBeforeError, fDamagedRowsBeforeError, mode);
}

void GACCITTFilterImp::ReadDecodeParms(const GADict& dict) {
    // Nothing is reset beforehand, so an object that has been in use can keep earlier values for
    // entries the dictionary lacks.
    ReadInt(dict, kK, fK);
    ReadBool(dict, kEndOfLine, fEndOfLine);
    ReadBool(dict, kEncodedByteAlign, fEncodedByteAlign);
    ReadInt(dict, kColumns, fColumns);
    ReadInt(dict, kRows, fRows);
    ReadBool(dict, kEndOfBlock, fEndOfBlock);
    ReadBool(dict, kBlackIs1, fBlackIs1);
    ReadInt(dict, kDamagedRowsBeforeError, fDamagedRowsBeforeError);
}
