#pragma once
// Where a document keeps its guides in its file: the catalog's "PieceInfo" /
// "inPDF" / "Guides" array, whose stream named "Default" is a form XObject
// holding one guide-flagged path per guide. Other elements of the array are
// left alone.
#include <boost/function.hpp>

class GADict;
class GOForm;

namespace KvelDoc {

class Content;
class Document;

// Writes a content's objects into an engine form as its content (the
// identity placement); the PDF glue registers it.
using FormContentWriter = boost::function<void(Content& content, GOForm& form)>;
void SetFormContentWriter(const FormContentWriter& writer);
bool HasFormContentWriter();

// While the document loads: the first "Default" stream is read as a form
// content, whose reading turns its guide paths into the document's guides.
// Its dictionary gets "Type" /XObject and "Subtype" /Form when they are
// missing. A "PieceInfo", "inPDF" or "Guides" of another kind, an element
// that is no stream or a "Name" that is no string raises the engine's
// wrong-type error.
void ReadGuides(const GADict& catalog, Document& document);

// While the document is written back: a new "Default" form of the guide
// list, the last element of "Guides" (made as needed), every earlier
// "Default" stream removed. Every kind is checked before anything is made
// or changed, so a wrong kind (the same error as above) leaves the catalog
// as it was. Guides stored in the file that could not be read are kept as
// they are. A guide list that is not empty needs a form content writer.
void WriteGuides(const GADict& catalog, Document& document);

}  // namespace KvelDoc
