/*
 * Persists the identifier as a dictionary typed "DocID", with no further entries.
 */
#include "GrDocumentID.h"

#include "GADict.h"
#include "GADoc.h"
#include "GrValue.h"

GAObject GrDocumentID::Write(const GADoc& doc) const { return GrNewTypedDict(doc, "DocID", kGADirect); }
