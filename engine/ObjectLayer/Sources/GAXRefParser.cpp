#include "GAXRefParser.h"

#include "GAException.h"
#include "GAPDFFile.h"
#include "GAXRefOriginal.h"

namespace {

const int32_t kCannotFindTrailer = 1000113;

}  // namespace

GAXRefParser::GAXRefParser(GAXRefOriginal& xref) : fFile(xref.GetPDFFile()), fXRef(&xref), fHeaderOffset(0) {
    // The data of a new document has no file to read sections from.
    if (!fFile) throw GAExLowLevel(kCannotFindTrailer);
    fHeaderOffset = fFile->GetHeaderOffset();
}

GAXRefParser::~GAXRefParser() {}
