#pragma once
// The document's inks in the maker's private data of the catalog, so that
// they survive a save and a later open: "PieceInfo" → "inPDF" → "Inks", a
// complete DeviceN colour space of every ink in the document's order, its
// attributes naming each ink's type ("inpd:InkTypes") and screen angle in
// degrees ("inpd:InkAngles").
//
// Ink names are written in the system code page, as older files have them;
// the reader takes UTF-8 names as well.
#include <vector>

#include "GADict.h"
#include "Geometry.h"
#include "SeparationInfo.h"

class GOPage;

namespace KvelDoc {

class Document;

// Inks the separation manager does not know are left out. A document
// without inks writes none, and drops "Inks" an earlier save left.
void WriteDocumentInks(const GADict& catalog, const SeparationInfo& inks);
// Empty when the private entries are missing or of the wrong type, or the
// engine makes no colour space of "Inks".
SeparationInfo ReadDocumentInks(const GADict& catalog, Document& document);

// A page's die nicks as "PieceInfo" → "inPDF" → "Nicks": x1 y1 x2 y2 … in
// the page's user space (points divided by its user unit). Nicks equal to
// those stored change nothing; "PieceInfo" or "inPDF" of another type is
// replaced.
void WriteDieNicks(GOPage& page, const std::vector<KvelObj::Point>& nicks);

}  // namespace KvelDoc
