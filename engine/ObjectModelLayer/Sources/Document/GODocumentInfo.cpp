// The document's information in its two places, the Info dictionary and
// the XMP packet, and how they are kept in agreement.
#include <string>

#include "GABool.h"
#include "GADict.h"
#include "GAException.h"
#include "GAName.h"
#include "GAStream.h"
#include "GAString.h"
#include "GDate.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOSimpleException.h"
#include "GOXMPMetadata.h"
#include "GUTF8Encoding.h"

namespace {

// Thrown by SetInfoText when a non-empty "ModDate" text does not parse as a PDF date.
constexpr int32_t kDocumentInfoBadDate = 1119004;

std::string DocumentInfoUTF8(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

GString DocumentInfoText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

GString DocumentInfoText(const GBuffer& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

GBuffer DocumentInfoBytes(const GString& text) { return text.Converted(GUTF8Encoding::Instance()); }

// Selects the XMP accessor a row is read and written with. Dates, language alternatives and texts
// carry one value, while the seq and bag kinds carry a list.
enum DocumentInfoKind { kDocumentInfoDate = 0, kDocumentInfoLangAlt = 1, kDocumentInfoSeq = 2, kDocumentInfoText = 3, kDocumentInfoBag = 4 };

// The uri is what reads and writes address a property by; the prefix is needed only when the
// namespace is registered before a write.
struct DocumentInfoSchema {
    const char* uri;
    const char* prefix;
};

const DocumentInfoSchema kDocumentInfoDC = {"http://purl.org/dc/elements/1.1/", "dc"};
const DocumentInfoSchema kDocumentInfoBasic = {"http://ns.adobe.com/xap/1.0/", "xmp"};
const DocumentInfoSchema kDocumentInfoPDF = {"http://ns.adobe.com/pdf/1.3/", "pdf"};
const DocumentInfoSchema kDocumentInfoPDFX = {"http://www.npes.org/pdfx/ns/id/", "pdfxid"};
const DocumentInfoSchema kDocumentInfoPDFA = {"http://www.aiim.org/pdfa/ns/id/", "pdfaid"};
const DocumentInfoSchema kDocumentInfoPDFVT = {"http://www.npes.org/pdfvt/ns/id/", "pdfvtid"};

// Ties one Info key to one XMP property. A key may own several rows: reads stop at the first row
// found, while writes and removals go through all of them.
struct DocumentInfoRow {
    const char* key;
    const DocumentInfoSchema* schema;
    const char* property;
    DocumentInfoKind kind;
};

// Searched in this order; "Keywords" has two rows, and a read takes the
// first that answers.
const DocumentInfoRow kDocumentInfoRows[] = {
    {"CreationDate", &kDocumentInfoBasic, "CreateDate", kDocumentInfoDate},
    {"Subject", &kDocumentInfoDC, "description", kDocumentInfoLangAlt},
    {"Author", &kDocumentInfoDC, "creator", kDocumentInfoSeq},
    {"Creator", &kDocumentInfoBasic, "CreatorTool", kDocumentInfoText},
    {"Keywords", &kDocumentInfoDC, "subject", kDocumentInfoBag},
    {"Keywords", &kDocumentInfoPDF, "Keywords", kDocumentInfoText},
    {"Producer", &kDocumentInfoPDF, "Producer", kDocumentInfoText},
    {"ModDate", &kDocumentInfoBasic, "ModifyDate", kDocumentInfoDate},
    {"Title", &kDocumentInfoDC, "title", kDocumentInfoLangAlt},
    {"Copyright", &kDocumentInfoPDF, "Copyright", kDocumentInfoText},
    {"MetadataDate", &kDocumentInfoBasic, "MetadataDate", kDocumentInfoDate},
    {"GTS_PDFXVersion", &kDocumentInfoPDFX, "GTS_PDFXVersion", kDocumentInfoText},
    {"PDFAVersion", &kDocumentInfoPDFA, "part", kDocumentInfoText},
    {"PDFAConformance", &kDocumentInfoPDFA, "conformance", kDocumentInfoText},
    {"GTS_PDFVTVersion", &kDocumentInfoPDFVT, "GTS_PDFVTVersion", kDocumentInfoText},
    {"GTS_PDFVTModDate", &kDocumentInfoPDFVT, "GTS_PDFVTModDate", kDocumentInfoDate},
};

bool DocumentInfoRowIs(const DocumentInfoRow& row, const GName& key) { return GName(row.key) == key; }

// Splits at every comma, keeping empty items; used for the text and array
// forms of one XMP property, which know no quoting.
GTable<GString> DocumentInfoSplitAtCommas(const GString& text) {
    // The result has at least one item: "a,,b" gives "a", "" and "b", and an empty text gives a
    // single empty item.
    GTable<GString> out;
    const std::string bytes = DocumentInfoUTF8(text);
    size_t start = 0;
    for (;;) {
        const size_t comma = bytes.find(',', start);
        out.Append(DocumentInfoText(bytes.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Puts no quotes around items, to match the plain text form that DocumentInfoSplitAtCommas takes
// apart; JoinInfoList is the joining that quotes.
GString DocumentInfoJoinWithCommas(const std::vector<GBuffer>& items) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined.push_back(',');
        joined += GBufferToStdString(items[i]);
    }
    return DocumentInfoText(joined);
}

std::vector<GBuffer> DocumentInfoItemBytes(const GTable<GString>& items) {
    std::vector<GBuffer> out;
    for (int32_t i = 0; i < items.Count(); ++i) out.push_back(DocumentInfoBytes(items[i]));
    return out;
}

// WriteXMPRows calls this before it sets a property, so that the namespace has its prefix by then;
// reading does not need it.
void DocumentInfoRegister(const DocumentInfoRow& row) {
    GOXMPMetadata::RegisterNamespace(GBuffer(row.schema->uri), GBuffer(row.schema->prefix));
}

// Reads one row; 0 found, 1 absent, 2 an array of the other form.
int32_t DocumentInfoReadRow(const GOXMPMetadata& xmp, const DocumentInfoRow& row, std::vector<GBuffer>& out) {
    // Cleared first, so the status alone tells whether there is content. For the single-value
    // kinds a found status means exactly one item, which ReadXMPList relies on when it takes
    // items[0].
    out.clear();
    const GBuffer ns(row.schema->uri);
    const GBuffer name(row.property);
    GBuffer value;
    int32_t status = GOXMPMetadata::kAbsent;
    switch (row.kind) {
        case kDocumentInfoDate:
            status = xmp.GetDate(ns, name, value);
            break;
        // A language alternative is reduced to its first item, so other languages in the packet
        // are not seen by the callers. SyncInfoAndXMP avoids rewriting unchanged values for this
        // reason.
        case kDocumentInfoLangAlt:
            status = xmp.GetFirstItem(ns, name, value);
            break;
        case kDocumentInfoText:
            status = xmp.GetValue(ns, name, value);
            break;
        // The two array kinds fill the list themselves, so they return at once and skip the
        // single-value append below.
        case kDocumentInfoSeq:
            return xmp.GetSeq(ns, name, out);
        case kDocumentInfoBag:
            return xmp.GetBag(ns, name, out);
    }
    if (status == GOXMPMetadata::kFound) out.push_back(value);
    return status;
}

// The names compared most often are function-local statics: each is built on first use, which
// avoids any dependence on the initialisation order of other files.
const GName& DocumentInfoAuthor() {
    static const GName name("Author");
    return name;
}

const GName& DocumentInfoKeywords() {
    static const GName name("Keywords");
    return name;
}

const GName& DocumentInfoModDate() {
    static const GName name("ModDate");
    return name;
}

const GName& DocumentInfoTrapped() {
    static const GName name("Trapped");
    return name;
}

// 1 January 1980, the date of a side that has none.
GDate DocumentInfoEpoch() { return GDate(); }

// The date of a PDF date text; the epoch when it is empty or does not parse.
GDate DocumentInfoDateOf(const GString& text) {
    GDate date;
    // A date that cannot be parsed therefore counts as very old in ComputeXMPSyncState instead of
    // stopping the comparison.
    if (text.IsEmpty() || date.ParsePDFDate(DocumentInfoBytes(text)) == 0) return DocumentInfoEpoch();
    return date;
}

}  // namespace

// Splits a list typed as one text at commas and semicolons, except inside double quotes. For
// example "Smith, J";Lee with the quotes as shown gives the items Smith, J and Lee. Spaces around
// separators stay in the items.
void GODocument::SplitInfoList(const GString& text, GTable<GString>& out) {
    out.RemoveAll();
    // Quotes, commas and semicolons are single bytes in UTF-8, so the walk
    // can go byte by byte.
    const std::string bytes = DocumentInfoUTF8(text);
    std::string item;
    bool quoted = false;
    // True only directly after a quote that switched `quoted`, so that a second quote right behind
    // it can be taken as a doubled, literal one.
    bool justToggled = false;
    for (char c : bytes) {
        if (c == '"') {
            // Inside a quoted item, a ""b reaches this on the second quote: the first had closed
            // the quoting, this one reopens it and leaves one literal quote in the item.
            if (justToggled) {
                item.push_back('"');
                quoted = !quoted;  // undo the toggle of the first quote
                justToggled = false;
            } else {
                quoted = !quoted;
                justToggled = true;
            }
            continue;
        }
        // Any other character ends the chance of a doubled quote, so two quotes with text between
        // them are an opening and a closing one.
        justToggled = false;
        if (!quoted && (c == ',' || c == ';')) {
            out.Append(DocumentInfoText(item));
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    // Runs without a condition, so a trailing separator yields an empty last item and an empty
    // text yields one empty item; the list is never empty afterwards.
    out.Append(DocumentInfoText(item));
}

// The items Smith, J and Lee become "Smith, J",Lee with the first one quoted, so its comma is not
// taken for a separator when SplitInfoList reads the text.
void GODocument::JoinInfoList(const GTable<GString>& items, GString& out) {
    std::string joined;
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (i > 0) joined.push_back(',');
        const std::string item = DocumentInfoUTF8(items[i]);
        if (item.find(',') == std::string::npos && item.find('"') == std::string::npos) {
            joined += item;
            continue;
        }
        joined.push_back('"');
        for (char c : item) {
            // A quote inside a quoted item is written twice, the form SplitInfoList turns back
            // into one.
            if (c == '"') joined.push_back('"');
            joined.push_back(c);
        }
        joined.push_back('"');
    }
    out = DocumentInfoText(joined);
}

// Gives 2 for "True", 3 for "False" and 1 for everything else, the empty text of a missing entry
// included. The match is case-sensitive, and SetTrapped maps the numbers back to the same texts.
int32_t GODocument::TrappedValueOf(const GString& text) {
    const std::string value = DocumentInfoUTF8(text);
    if (value == "True") return 2;
    if (value == "False") return 3;
    return 1;
}

// Info side.

bool GODocument::GetInfoText(const GName& key, GString& out) const {
    if (!fDoc.IsValid() || !fDoc.HasInfo()) return false;
    GAObject info;
    fDoc.GetInfo(info);
    if (info.GetType() != kGADict) return false;
    GAObject value;
    GADict(info).Get(value, key);
    // An entry that is not a string counts as absent, and `out` keeps its former content; callers
    // must go by the return value.
    if (value.GetType() != kGAString) return false;
    GAString(value).GetText(out);
    return true;
}

// Accepts a value of any type, unlike GetInfoText, so RemoveInfoEntry also finds entries that do
// not hold a string.
bool GODocument::HasInfoEntry(const GName& key) const {
    if (!fDoc.IsValid() || !fDoc.HasInfo()) return false;
    GAObject info;
    fDoc.GetInfo(info);
    return info.GetType() == kGADict && GADict(info).Has(key);
}

void GODocument::SetInfoText(const GName& key, const GString& text) {
    // Clearing an entry must not create an Info dictionary just to hold an empty string. If the
    // dictionary exists, the entry is set to an empty text, not removed.
    if (text.IsEmpty() && !fDoc.HasInfo()) return;
    if (key == DocumentInfoModDate() && !text.IsEmpty()) {
        // Through the handle, so that the next save keeps the date instead
        // of stamping its own.
        GDate date;
        // Parsed before the handle is touched, so a bad date throws with the document's
        // modification date unchanged.
        if (date.ParsePDFDate(DocumentInfoBytes(text)) == 0) throw GOSimpleException(kDocumentInfoBadDate);
        fDoc.SetModDate(date);
        return;
    }
    GADict info;
    fDoc.GetOrCreateInfo(info);
    info.Put(key, GAString(fDoc, text, kGADirect));
}

// Accepts a name, a string or a boolean and reduces them to the same bytes, so that TrappedValueOf
// and the XMP side need to know only the text form.
bool GODocument::GetTrappedText(GBuffer& out) const {
    try {
        if (!fDoc.IsValid() || !fDoc.HasInfo()) return false;
        GAObject info;
        fDoc.GetInfo(info);
        if (info.GetType() != kGADict) return false;
        GAObject value;
        GADict(info).Get(value, DocumentInfoTrapped());
        if (value.GetType() == kGAName) {
            GAName(value).GetString(out);
            return true;
        }
        if (value.GetType() == kGAString) {
            GAString(value).GetBytes(out);
            return true;
        }
        // PDF 1.3 wrote the flag as a boolean.
        if (value.GetType() == kGABool) {
            out = GBuffer(GABool(value).GetValue() ? "True" : "False");
            return true;
        }
    } catch (const GException&) {
        // Unreadable counts as absent.
    }
    return false;
}

// Takes an empty text as removal, because an empty name would still be an entry. Other texts are
// stored as a name, even where the old value was a string or boolean.
void GODocument::SetTrappedName(const GString& text) {
    if (text.IsEmpty()) {
        if (!fDoc.HasInfo()) return;
        GAObject info;
        fDoc.GetInfo(info);
        if (info.GetType() == kGADict) GADict(info).Remove(DocumentInfoTrapped());
        return;
    }
    GADict info;
    fDoc.GetOrCreateInfo(info);
    info.Put(DocumentInfoTrapped(), GAName(fDoc, DocumentInfoBytes(text), kGADirect));
}

// XMP side.

GOXMPMetadata* GODocument::KeptXMP() const {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory || !fDoc.IsValid()) return nullptr;
    // Null is an ordinary answer: GetXMP then looks further, StoreXMP has nothing to save, and the
    // observer ignores the notification.
    return factory->GetXMPMetadata(fDoc);
}

void GODocument::AttachXMPObserver(GOXMPMetadata* xmp) {
    if (xmp) xmp->Attach(&fXMPObserver);
}

void GODocument::DetachXMPObserver() {
    // Works from the last subject backwards and rereads the list each time, since Detach is
    // expected to take the subject out of it; the loop ends only because the list shrinks.
    while (fXMPObserver.Subjects().Count() > 0) {
        fXMPObserver.Subjects()[fXMPObserver.Subjects().Count() - 1]->Detach(&fXMPObserver);
    }
}

// Returns the packet that edits go to, trying the kept one, then the factory's wider lookup, then
// a new one if `create` is set. Edits stay in that object until StoreXMP saves it, so every public
// setter ends with that call.
GOXMPMetadata* GODocument::GetXMP(bool create) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory || !fDoc.IsValid()) return nullptr;
    GOXMPMetadata* xmp = factory->GetXMPMetadata(fDoc);
    if (!xmp) {
        xmp = factory->GetXMPMetadata(fDoc, false, true);
        if (xmp) {
            // A packet fetched here for the first time has not been weighed against the Info
            // dictionary yet, so it is decided now which side is newer.
            ComputeXMPSyncState();
        } else if (create) {
            xmp = new GOXMPMetadata();
            // The new object is handed to the factory, which KeptXMP then asks for it; nothing
            // here deletes it.
            factory->SetXMPMetadata(fDoc, xmp);
        } else {
            return nullptr;
        }
    }
    AttachXMPObserver(xmp);
    return xmp;
}

// Fills the caller's object and answers false, leaving it untouched, if the catalog has no
// metadata stream. Exceptions pass to the caller, unlike in CatalogXMP.
bool GODocument::ReadCatalogMetadata(GOXMPMetadata& xmp) const {
    GADict catalog;
    fDoc.GetCatalog(catalog);
    GAObject value;
    catalog.Get(value, GName("Metadata"));
    if (value.GetType() != kGAStream) return false;
    GBuffer packet;
    GAStream(value).GetData(packet);
    xmp.SetPacket(packet);
    return true;
}

// The parse and the stream it came from are dropped together, as CatalogXMP trusts the parse only
// while the stream beside it matches.
void GODocument::ForgetCatalogXMP() {
    fCatalogXMP.reset();
    fCatalogXMPStream = GAObject();
}

// Gives a read-only parse of the packet stored in the catalog, separate from the editable object
// of GetXMP. The result belongs to the cache: a later call may replace it when the stream has
// changed, so callers should not hold on to it.
const GOXMPMetadata* GODocument::CatalogXMP() {
    if (!fDoc.IsValid()) return nullptr;
    try {
        GADict catalog;
        fDoc.GetCatalog(catalog);
        GAObject value;
        catalog.Get(value, GName("Metadata"));
        if (value.GetType() != kGAStream) {
            ForgetCatalogXMP();
            return nullptr;
        }
        // Stream data never changes in place: a new packet is a new stream,
        // so the stream's identity tells whether the parse still holds.
        if (fCatalogXMP && fCatalogXMPStream.IsSameObject(value)) return fCatalogXMP.get();
        // The old parse goes before the new stream is read, and both members are set only after
        // parsing has succeeded, so a failure in between leaves an empty cache and no mismatched
        // pair.
        ForgetCatalogXMP();
        std::unique_ptr<GOXMPMetadata> parsed(new GOXMPMetadata());
        GBuffer packet;
        GAStream(value).GetData(packet);
        parsed->SetPacket(packet);
        fCatalogXMP = std::move(parsed);
        fCatalogXMPStream = value;
        return fCatalogXMP.get();
    } catch (const GAException&) {
        // A stream that cannot be read holds no packet.
        ForgetCatalogXMP();
        return nullptr;
    }
}

// `out` is written only when a row is found. Otherwise the status is that of the last row tried,
// or absent for a key without rows.
int32_t GODocument::ReadXMPText(const GOXMPMetadata& xmp, const GName& key, GString& out) {
    int32_t status = GOXMPMetadata::kAbsent;
    std::vector<GBuffer> items;
    for (const DocumentInfoRow& row : kDocumentInfoRows) {
        if (!DocumentInfoRowIs(row, key)) continue;
        status = DocumentInfoReadRow(xmp, row, items);
        if (status != GOXMPMetadata::kFound) continue;
        // Array items become one text: the creators Ann and Bob read as "Ann,Bob".
        out = DocumentInfoJoinWithCommas(items);
        return status;
    }
    return status;
}

int32_t GODocument::ReadXMPList(const GOXMPMetadata& xmp, const GName& key, GTable<GString>& out) {
    out.RemoveAll();
    int32_t status = GOXMPMetadata::kAbsent;
    std::vector<GBuffer> items;
    for (const DocumentInfoRow& row : kDocumentInfoRows) {
        if (!DocumentInfoRowIs(row, key)) continue;
        status = DocumentInfoReadRow(xmp, row, items);
        if (status != GOXMPMetadata::kFound) continue;
        // Only "Keywords" mixes a list and a text row. If its bag is missing, the text "red,blue"
        // is split here, so callers get two items either way.
        if (row.kind == kDocumentInfoText) {
            out = DocumentInfoSplitAtCommas(DocumentInfoText(items[0]));
        } else {
            for (const GBuffer& item : items) out.Append(DocumentInfoText(item));
        }
        return status;
    }
    return status;
}

// Writes every row of the key: dates and language alternatives take
// `single`, texts `text`, arrays `items`.
void GODocument::WriteXMPRows(GOXMPMetadata& xmp, const GName& key, const GString& single, const GString& text,
                              const GTable<GString>& items) {
    // There is no early exit, so "Keywords" is written both as a bag and as a text and the two
    // properties stay in step.
    for (const DocumentInfoRow& row : kDocumentInfoRows) {
        if (!DocumentInfoRowIs(row, key)) continue;
        DocumentInfoRegister(row);
        const GBuffer ns(row.schema->uri);
        const GBuffer name(row.property);
        switch (row.kind) {
            case kDocumentInfoDate:
                xmp.SetDate(ns, name, DocumentInfoBytes(single));
                break;
            case kDocumentInfoLangAlt:
                xmp.SetLangAlt(ns, name, DocumentInfoBytes(single));
                break;
            case kDocumentInfoText:
                xmp.SetText(ns, name, text);
                break;
            case kDocumentInfoSeq:
                xmp.SetSeq(ns, name, DocumentInfoItemBytes(items));
                break;
            case kDocumentInfoBag:
                xmp.SetBag(ns, name, DocumentInfoItemBytes(items));
                break;
        }
    }
}

void GODocument::WriteXMPText(GOXMPMetadata& xmp, const GName& key, const GString& text) {
    // The whole text serves the single-value rows, so a title with a comma stays in one piece;
    // only array rows receive the split items.
    WriteXMPRows(xmp, key, text, text, DocumentInfoSplitAtCommas(text));
}

void GODocument::WriteXMPList(GOXMPMetadata& xmp, const GName& key, const GTable<GString>& items) {
    // For the items red and blue, the bag gets both and the text row gets "red,blue". A
    // single-value row would get the first item, or an empty text for an empty list.
    WriteXMPRows(xmp, key, items.Count() > 0 ? items[0] : GString(),
                 DocumentInfoJoinWithCommas(DocumentInfoItemBytes(items)), items);
}

// Authors written as an unordered array are still the authors: their items
// are appended, and the answer is whether there were any.
bool GODocument::ReadAuthorsBag(const GOXMPMetadata& xmp, GTable<GString>& out) {
    std::vector<GBuffer> items;
    if (xmp.GetBag(GBuffer(kDocumentInfoDC.uri), GBuffer("creator"), items) != GOXMPMetadata::kFound) return false;
    for (const GBuffer& item : items) out.Append(DocumentInfoText(item));
    return true;
}

int32_t GODocument::GetXMPInfoList(const GName& key, GTable<GString>& out) {
    out.RemoveAll();
    const GOXMPMetadata* xmp = CatalogXMP();
    if (!xmp) return GOXMPMetadata::kAbsent;
    const int32_t status = ReadXMPList(*xmp, key, out);
    // The authors from the bag are added, but the status still says that the array has the other
    // form. Callers that want the authors must look at the count as well.
    if (status == GOXMPMetadata::kBadPath && key == DocumentInfoAuthor()) ReadAuthorsBag(*xmp, out);
    return status;
}

int32_t GODocument::GetXMPInfoText(const GName& key, GString& out) {
    if (key == DocumentInfoAuthor()) {
        GTable<GString> authors;
        const int32_t status = GetXMPInfoList(key, authors);
        // Joined with quoting, unlike other keys, so that an author such as Smith, J can be told
        // from two authors. This also happens when the items came from a bag and the status is not
        // found.
        if (authors.Count() > 0) JoinInfoList(authors, out);
        return status;
    }
    const GOXMPMetadata* xmp = CatalogXMP();
    if (!xmp) return GOXMPMetadata::kAbsent;
    return ReadXMPText(*xmp, key, out);
}

void GODocument::SetXMPInfoText(const GName& key, const GString& text) {
    GOXMPMetadata* xmp = GetXMP(true);
    if (!xmp) return;
    // These two are lists, so the text is split with quotes respected: "red; blue" gives "red" and
    // " blue", and the text row of the keywords becomes "red, blue". Nothing is saved here; that
    // is left to the caller.
    if (key == DocumentInfoAuthor() || key == DocumentInfoKeywords()) {
        GTable<GString> items;
        SplitInfoList(text, items);
        WriteXMPList(*xmp, key, items);
    } else {
        WriteXMPText(*xmp, key, text);
    }
}

int32_t GODocument::GetXMPTrapped(GString& out) {
    const GOXMPMetadata* xmp = CatalogXMP();
    if (!xmp) return GOXMPMetadata::kAbsent;
    // Trapping has no row in the table, so its property is addressed directly, here and in the two
    // other places that handle it.
    return xmp->GetText(GBuffer(kDocumentInfoPDF.uri), GBuffer("Trapped"), out);
}

void GODocument::SetXMPTrapped(const GString& text) {
    // Removing needs no new packet.
    GOXMPMetadata* xmp = GetXMP(!text.IsEmpty());
    if (!xmp) return;
    if (text.IsEmpty()) {
        xmp->Delete(GBuffer(kDocumentInfoPDF.uri), GBuffer("Trapped"));
        return;
    }
    GOXMPMetadata::RegisterNamespace(GBuffer(kDocumentInfoPDF.uri), GBuffer(kDocumentInfoPDF.prefix));
    xmp->SetText(GBuffer(kDocumentInfoPDF.uri), GBuffer("Trapped"), text);
}

// Which side is newer.

void GODocument::ComputeXMPSyncState() {
    GString text;
    GDate xmpDate = DocumentInfoEpoch();
    // "MetadataDate" is preferred, and "ModDate" is read only if the former is missing or empty.
    // Whichever succeeds has left its text in `text`. A "MetadataDate" that is present but does
    // not parse counts as the epoch, without trying the other.
    if ((GetXMPInfoText(GName("MetadataDate"), text) == GOXMPMetadata::kFound && !text.IsEmpty()) ||
        (GetXMPInfoText(DocumentInfoModDate(), text) == GOXMPMetadata::kFound && !text.IsEmpty())) {
        xmpDate = DocumentInfoDateOf(text);
    }
    GDate infoDate = DocumentInfoEpoch();
    if (GetInfoText(DocumentInfoModDate(), text) && !text.IsEmpty()) infoDate = DocumentInfoDateOf(text);
    // State 0 means that the Info dictionary leads, 2 that the packet does, and 1 that it is still
    // undecided. Info must be strictly newer to lead: equal dates, or no dates on either side,
    // give 2.
    fXMPSyncState = infoDate.Compare(xmpDate) > 0 ? 0 : 2;
}

bool GODocument::IsXMPAuthoritative() {
    // The undecided state is settled on the first question and then kept, so that one
    // synchronisation run follows a single side throughout. Without a readable stored packet the
    // Info dictionary leads.
    if (fXMPSyncState == 1) {
        if (CatalogXMP())
            ComputeXMPSyncState();
        else
            fXMPSyncState = 0;
    }
    return fXMPSyncState == 2;
}

// Both sides.

GString& GODocument::GetInfoEntry(const GName& key, GString& out) {
    GString xmpText;
    const int32_t status = GetXMPInfoText(key, xmpText);
    // The Info dictionary is asked when it leads or when the packet gave no usable value. If it
    // has no such entry either, the packet's text is returned, which may be empty.
    if (!IsXMPAuthoritative() || status != GOXMPMetadata::kFound) {
        GString infoText;
        if (GetInfoText(key, infoText)) {
            if (!(key == DocumentInfoAuthor()) || status == GOXMPMetadata::kAbsent) {
                out = infoText;
                return out;
            }
            // Info holds only the first author. If it equals the packet's first, the packet's full
            // list is the better answer: Ann in Info with Ann and Bob in the packet returns
            // "Ann,Bob", whereas Cy in Info returns "Cy".
            GTable<GString> authors;
            if (GetXMPInfoList(key, authors) == GOXMPMetadata::kAbsent || authors.Count() == 0 ||
                !(authors[0] == infoText)) {
                out = infoText;
                return out;
            }
        }
    }
    out = xmpText;
    return out;
}

void GODocument::SetInfoEntry(const GName& key, const GString& text) {
    CheckPermission(kModifyPermission);
    // The packet takes every author and the Info dictionary only the first: "Ann;Bob" stores both
    // in the packet and Ann in Info. GetInfoEntry and SyncInfoAndXMP expect this division.
    if (key == DocumentInfoAuthor()) {
        GTable<GString> authors;
        SplitInfoList(text, authors);
        if (GOXMPMetadata* xmp = GetXMP(true)) WriteXMPList(*xmp, key, authors);
        SetInfoText(key, authors.Count() > 0 ? authors[0] : text);
    } else {
        SetXMPInfoText(key, text);
        SetInfoText(key, text);
    }
    // Saved last because saving can run XMPObserver::Update, which brings the two sides into
    // agreement; with one side still old, the old value could be copied over the new one.
    StoreXMP();
}

bool GODocument::RemoveInfoEntry(const GName& key) {
    // The packet is taken before anything is removed: a packet read only
    // afterwards would still hold the entry, and the agreement run when it
    // is stored would copy it back into the Info dictionary.
    GOXMPMetadata* xmp = GetXMP(false);
    bool removed = false;
    if (xmp) {
        for (const DocumentInfoRow& row : kDocumentInfoRows) {
            // The toolkit's delete succeeds for an absent property too: only
            // a property that exists counts as removed.
            if (DocumentInfoRowIs(row, key) && xmp->Exists(GBuffer(row.schema->uri), GBuffer(row.property))) {
                xmp->Delete(GBuffer(row.schema->uri), GBuffer(row.property));
                removed = true;
            }
        }
    }
    if (HasInfoEntry(key)) {
        GAObject info;
        fDoc.GetInfo(info);
        // HasInfoEntry has already established that the Info object is a dictionary, so it can be
        // wrapped without another check.
        GADict(info).Remove(key);
        removed = true;
    }
    if (xmp) xmp->Save(fDoc);
    return removed;
}

int32_t GODocument::GetTrappedFromInfo(bool& found) const {
    GBuffer bytes;
    // `found` separates a missing entry from one with some other text, as both give 1.
    found = GetTrappedText(bytes);
    return TrappedValueOf(found ? DocumentInfoText(bytes) : GString());
}

int32_t GODocument::GetTrappedFromInfo() const {
    bool found = false;
    return GetTrappedFromInfo(found);
}

int32_t GODocument::GetTrappedFromXMP(bool& found) {
    GString text;
    found = GetXMPTrapped(text) == GOXMPMetadata::kFound;
    return TrappedValueOf(found ? text : GString());
}

int32_t GODocument::GetTrappedFromXMP() {
    bool found = false;
    return GetTrappedFromXMP(found);
}

int32_t GODocument::GetTrapped() {
    GString text;
    const bool inXMP = GetXMPTrapped(text) == GOXMPMetadata::kFound;
    if (!IsXMPAuthoritative() || !inXMP) {
        GBuffer bytes;
        // If the Info dictionary has no entry, `text` keeps what the packet gave, so a value on
        // the trailing side still counts.
        if (GetTrappedText(bytes)) text = DocumentInfoText(bytes);
    }
    return TrappedValueOf(text);
}

void GODocument::SetTrapped(int32_t value) {
    CheckPermission(kModifyPermission);
    // Any value other than 2 or 3 becomes an empty text, which both setters below take as an order
    // to remove the entry.
    const GString text = value == 2 ? GString("True") : value == 3 ? GString("False") : GString();
    SetXMPTrapped(text);
    SetTrappedName(text);
    StoreXMP();
}

// What both sides state of the synchronised entries, as one text.
std::string GODocument::DescribeInfoAndXMP() {
    std::string out;
    GOXMPMetadata* xmp = GetXMP(false);
    for (const char* name : {"CreationDate", "Subject", "Creator", "Keywords", "Producer", "ModDate", "Title",
                             "Copyright", "Author"}) {
        const GName key(name);
        GString text;
        if (GetInfoText(key, text)) out += DocumentInfoUTF8(text);
        // Control characters mark the end of the Info text, of each packet item and of each entry.
        // A value that moves from one side to the other, or a list that is split differently, thus
        // changes the result.
        out += '\x1f';
        if (xmp) {
            GTable<GString> items;
            if (key == DocumentInfoAuthor() || key == DocumentInfoKeywords()) {
                ReadXMPList(*xmp, key, items);
            } else {
                GString value;
                if (ReadXMPText(*xmp, key, value) == GOXMPMetadata::kFound) items.Append(value);
            }
            for (int32_t i = 0; i < items.Count(); ++i) out += DocumentInfoUTF8(items[i]) + '\x1e';
        }
        out += '\x1d';
    }
    return out;
}

bool GODocument::MakeMetadataConsistent(bool allowMultipleAuthors) {
    const std::string before = DescribeInfoAndXMP();
    SyncInfoAndXMP(allowMultipleAuthors);
    // The return value of SyncInfoAndXMP cannot be used here: it is true as soon as some value was
    // handled, even if both sides already agreed. Only a real difference leads to a save.
    if (DescribeInfoAndXMP() == before) return false;
    StoreXMP();
    return true;
}

bool GODocument::SyncInfoAndXMP(bool keepAllAuthors) {
    GOXMPMetadata* xmp = KeptXMP();
    if (xmp) {
        AttachXMPObserver(xmp);
        // Forces a fresh date comparison at the first question, because either side may have
        // changed since the last run.
        fXMPSyncState = 1;
    } else {
        xmp = GetXMP(true);
        // Set after GetXMP, which may have computed a state of its own. For a packet that was not
        // kept before, the Info dictionary leads, and packet values fill only the entries it
        // lacks.
        fXMPSyncState = 0;
    }
    if (!xmp) return false;
    bool wrote = false;
    static const char* const kSynchronised[] = {"CreationDate", "Subject", "Creator", "Keywords",
                                                "Producer",     "ModDate", "Title",   "Copyright"};
    // A value the packet already holds is not written into it again: the
    // write would bring the entry to its normal form (one language, a list
    // split anew, the date spelled anew) and lose what the packet held
    // beyond the value, on every save.
    for (const char* name : kSynchronised) {
        const GName key(name);
        GString value;
        const bool inXMP = ReadXMPText(*xmp, key, value) == GOXMPMetadata::kFound;
        const GString packetValue = value;
        bool have = inXMP;
        // The leading side wins where both have a value, and the other fills the gaps. With Info
        // leading, "New" in Info replaces "Old" in the packet, but a title found only in the
        // packet is kept and copied to Info.
        if (!(inXMP && IsXMPAuthoritative())) {
            GString infoText;
            if (GetInfoText(key, infoText)) {
                value = infoText;
                have = true;
            }
        }
        if (!have) continue;
        if (!(inXMP && value == packetValue)) SetXMPInfoText(key, value);
        // Written even if the value came from Info. For "ModDate" this matters, since SetInfoText
        // passes the date to the handle, which makes the next save keep it.
        SetInfoText(key, value);
        wrote = true;
    }

    // Authors.
    GTable<GString> authors;
    int32_t status = ReadXMPList(*xmp, DocumentInfoAuthor(), authors);
    // Here the status is raised to found, unlike in GetXMPInfoList, so the branches below treat
    // authors from a bag like any others.
    if (status == GOXMPMetadata::kBadPath && ReadAuthorsBag(*xmp, authors)) status = GOXMPMetadata::kFound;
    // Copied before the list is cut down, so the comparison before the write can tell that the
    // packet still holds more authors than are to remain.
    const GTable<GString> packetAuthors = authors;
    const bool authorsInXMP = status == GOXMPMetadata::kFound;
    if (!keepAllAuthors && authors.Count() > 1) {
        const GString first = authors[0];
        authors.RemoveAll();
        authors.Append(first);
    }
    bool writeAuthors = false;
    GString firstAuthor;
    GString infoAuthor;
    if (status == GOXMPMetadata::kFound && IsXMPAuthoritative()) {
        if (authors.Count() > 0) firstAuthor = authors[0];
        writeAuthors = true;
    } else if (GetInfoText(DocumentInfoAuthor(), infoAuthor)) {
        // Info's single author replaces the list only if it differs from the first one. With Ann
        // in Info, the list Ann, Bob survives; with Cy in Info it becomes just Cy.
        if (status != GOXMPMetadata::kFound || (authors.Count() > 0 && !(authors[0] == infoAuthor))) {
            authors.RemoveAll();
            authors.Append(infoAuthor);
        }
        firstAuthor = infoAuthor;
        writeAuthors = true;
    } else if (status == GOXMPMetadata::kFound) {
        if (authors.Count() > 0) firstAuthor = authors[0];
        writeAuthors = true;
    }
    if (writeAuthors) {
        // Count and order must both match for the packet to be left alone. Cutting Ann, Bob to Ann
        // fails on the count and is written.
        bool same = authorsInXMP && authors.Count() == packetAuthors.Count();
        for (int32_t i = 0; same && i < authors.Count(); ++i) same = authors[i] == packetAuthors[i];
        if (!same) WriteXMPList(*xmp, DocumentInfoAuthor(), authors);
        SetInfoText(DocumentInfoAuthor(), firstAuthor);
        wrote = true;
    }

    // Trapping.
    GString trapped;
    const bool trappedInXMP =
        xmp->GetText(GBuffer(kDocumentInfoPDF.uri), GBuffer("Trapped"), trapped) == GOXMPMetadata::kFound;
    const GString packetTrapped = trapped;
    bool writeTrapped = trappedInXMP;
    if (!(trappedInXMP && IsXMPAuthoritative())) {
        GBuffer bytes;
        if (GetTrappedText(bytes)) {
            trapped = DocumentInfoText(bytes);
            writeTrapped = true;
        }
    }
    if (writeTrapped) {
        // The packet is touched only if the text changes, whereas the Info entry is always
        // rewritten, which also turns a string or boolean there into a name.
        if (!(trappedInXMP && trapped == packetTrapped)) SetXMPTrapped(trapped);
        SetTrappedName(trapped);
        wrote = true;
    }
    return wrote;
}

bool GODocument::SyncAndStore(bool keepAllAuthors) {
    const bool wrote = SyncInfoAndXMP(keepAllAuthors);
    if (wrote) StoreXMP();
    return wrote;
}

bool GODocument::IsPDFVT() {
    GString version;
    if (GetXMPInfoText(GName("GTS_PDFVTVersion"), version) != GOXMPMetadata::kFound) return false;
    return version == GString("PDF/VT-1") || version == GString("PDF/VT-2");
}

void GODocument::StoreXMP() {
    // Does nothing when no packet is kept, so it never brings one into being.
    if (GOXMPMetadata* xmp = KeptXMP()) xmp->Save(fDoc);
}

void GODocument::XMPObserver::Update(GSubject* subject, int32_t hint) {
    if (hint != GOXMPMetadata::kWillSerialize) return;
    GOXMPMetadata* kept = fDocument.KeptXMP();
    // A notification from a packet that is no longer the kept one must not change this document.
    // The cast makes both sides base-class pointers, so that the same object compares equal.
    if (!kept || static_cast<GSubject*>(kept) != subject) return;
    // Changes the kept packet only. The date comparison in the following run reads the stored
    // packet through CatalogXMP and so still sees the previous date.
    fDocument.SetXMPInfoText(GName("MetadataDate"), GString());
    // Calls the variant without a save, since the packet is already about to be serialized and a
    // save here would start that again. All authors are kept, so storing does not shorten the
    // list.
    fDocument.SyncInfoAndXMP(true);
}
