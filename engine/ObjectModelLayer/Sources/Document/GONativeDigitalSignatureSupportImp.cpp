/*
 * Adds and removes PDF signature fields, and signs a field in two stages around a save. Before the
 * save, PrepareSignatureValue gives the field a new "V" whose "ByteRange" and "Contents" are
 * fixed-width placeholders. A DigSigPatcher, which must be connected before the save ends, then
 * receives the did-save signal, looks the field up by its full name and calls PatchSignature. That
 * overwrites both placeholders inside the saved file, byte for byte, so no offset in the file
 * moves. Field objects come from the document's form manager, and other code follows the changes
 * through signals.
 */
#include "GONativeDigitalSignatureSupportImp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>

#include "GAArray.h"
#include "GADocSignals.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GInStreamConnector.h"
#include "GName.h"
#include "GOAnnotWidget.h"
#include "GODocument.h"
#include "GOInteractiveFormField.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOSignatureField.h"
#include "GOpenSSLPKCS7Imp.h"
#include "GPartialInStream.h"
#include "GPathName.h"
#include "GSignal.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GX509Subject.h"

namespace {

// The "ByteRange" placeholder: numbers of ten, ten and eight digits.
const double kGONDSRangePlaceholder[4] = {0, 2147483647.0, 2147483647.0, 21474836.0};

std::string GONDSPath(const GADoc& document) {
    return document.PathName().GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
}

// Writes the bytes at the offset of the saved file; false when any fails.
bool GONDSWriteAt(const GADoc& document, int64_t offset, const std::string& bytes) {
    // Opened without O_CREAT or O_TRUNC: the saved file must already exist, and its bytes outside
    // the patched run stay as they are.
    const int fd = ::open(GONDSPath(document).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take fewer bytes than asked, so the loop goes on from the count already
        // written. An error or a zero ends it, and the size check below then reports failure.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    const bool closed = ::close(fd) == 0;
    return closed && done == bytes.size();
}

// Up to `length` bytes of the file from `offset`.
std::string GONDSReadAt(GFileInStream& file, int64_t offset, int64_t length) {
    // Callers must check what they get: the result is empty when the file ends before the offset,
    // and shorter than asked when it ends within the run.
    std::string out;
    file.Rewind();
    if (file.Skip(offset) != offset) return out;
    GBuffer piece;
    while (static_cast<int64_t>(out.size()) < length) {
        const int32_t n = file.Read(piece, static_cast<int32_t>(std::min<int64_t>(length - out.size(), 65536)));
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(piece.Data()), static_cast<size_t>(piece.Length()));
    }
    return out;
}

// The delimited run after `key` in the object's text (between `open` and
// `close`, both included), or an empty placeholder.
GONativeDigitalSignatureSupportImp::Placeholder GONDSFind(const std::string& text, size_t limit, const char* key,
                                                         char open, char close, int64_t base) {
    // All three positions must lie below the limit, or the placeholder stays empty. With base 100
    // and the text "/ByteRange [0 1]", the bracket opens at index 11 and closes at 15, which gives
    // offset 111 and length 5.
    GONativeDigitalSignatureSupportImp::Placeholder place;
    const size_t at = text.find(key);
    if (at == std::string::npos || at >= limit) return place;
    const size_t first = text.find(open, at);
    if (first == std::string::npos || first >= limit) return place;
    const size_t last = text.find(close, first);
    if (last == std::string::npos || last >= limit) return place;
    place.offset = base + static_cast<int64_t>(first);
    place.length = static_cast<int64_t>(last - first + 1);
    return place;
}

// Whether the text opens with the header "N G obj" of that object.
bool GONDSHeaderMatches(const std::string& text, uint32_t number, uint16_t generation) {
    // The longest header takes 20 characters, ten for the number and five for the generation, so
    // the buffer cannot overflow. Only the start of the text is compared; what follows "obj" does
    // not matter.
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%" PRIu32 " %u obj", number, static_cast<unsigned>(generation));
    return text.compare(0, std::char_traits<char>::length(expected), expected) == 0;
}

}  // namespace

GONativeDigitalSignatureSupportImp::~GONativeDigitalSignatureSupportImp() = default;

void GONativeDigitalSignatureSupportImp::Send(int32_t id, const GADoc& document, const GADict& field,
                                              const GADict& signature) {
    GSignal<GADocDigSignatureMessage>::Get(id)->Send(GADocDigSignatureMessage(document, field, signature));
}

bool GONativeDigitalSignatureSupportImp::IsWidget(const GADict& annotation) {
    GAObject subtype;
    annotation.Get(subtype, GName("Subtype"));
    return subtype.GetType() == kGAName && GAName(subtype).Equals("Widget");
}

// Makes a root field that doubles as its own widget on the given page. When there is no such page,
// nothing changes and no signal is sent.
void GONativeDigitalSignatureSupportImp::AddSignatureField(const GADoc& document, const GString& partialName,
                                                           int32_t pageIndex, const int32_t rect[4],
                                                           const GADict& appearance) {
    GODocument model(document, false);
    GSharedObject<GOPage> page = model.GetPage(pageIndex);
    if (!page) return;
    // Asked before the field is made, so that a refusal leaves no field
    // without its widget.
    model.CheckPermission(GODocument::kModifyPermission);
    GOInteractiveFormManager* manager = GOObjectFactory::GetInstance()->GetInteractiveFormManager(document);
    GSharedObject<GOInteractiveFormField> field = manager->NewSignatureField(partialName);
    const GADict dict = field->GetDictionary();
    // The field is its own widget: one dictionary for both.
    dict.Put(GName("Type"), GAName(document, GBuffer("Annot"), kGADirect));
    dict.Put(GName("Subtype"), GAName(document, GBuffer("Widget"), kGADirect));
    const GAArray box(document, kGADirect);
    for (int32_t i = 0; i < 4; ++i) box.Append(GANumber(document, static_cast<double>(rect[i]), kGADirect));
    dict.Put(GName("Rect"), box);
    dict.Put(GName("P"), page->GetDict());
    // Without a valid appearance the field ends up with no "AP" at all, whatever the manager put
    // there.
    if (appearance.IsValid()) {
        dict.Put(GName("AP"), appearance);
    } else {
        dict.Remove(GName("AP"));
    }
    // Through the page's annotation table, which keeps the widget object
    // with the page's other annotations.
    page->AddAnnotation(new GOAnnotWidget(dict));
    // Sent last, so that receivers find the field complete and its widget already on the page.
    Send(kFieldAddedSignal, dict.GetDoc(), dict);
}

// Finds a root field by its own "T", takes its widgets off the pages, then takes the field out of
// the form. Without a form, a "Fields" array or a matching name it returns without a change or a
// signal.
void GONativeDigitalSignatureSupportImp::RemoveSignatureField(const GADoc& document, const GString& name) {
    GADict catalog;
    document.GetCatalog(catalog);
    GAObject form;
    catalog.Get(form, GName("AcroForm"));
    if (form.GetType() != kGADict) return;
    GAObject fieldsObject;
    GADict(form).Get(fieldsObject, GName("Fields"));
    if (fieldsObject.GetType() != kGAArray) return;
    const GAArray fields(fieldsObject);
    GADict found;
    // Walks from the end, so of several root fields with the same name the last one is removed,
    // and only that one.
    for (int32_t i = fields.GetCount() - 1; i >= 0 && !found.IsValid(); --i) {
        GAObject element;
        fields.Get(element, i);
        if (element.GetType() != kGADict) continue;
        GAObject title;
        GADict(element).Get(title, GName("T"));
        if (title.GetType() != kGAString) continue;
        GString text;
        GAString(title).GetText(text);
        if (text == name) found = GADict(element);
    }
    if (!found.IsValid()) return;

    GODocument model(document, false);
    for (int32_t p = model.GetPageCount() - 1; p >= 0; --p) {
        GSharedObject<GOPage> page = model.GetPage(p);
        if (!page) continue;
        // A copy: removing deletes the object from the page's table.
        const GTable<GOAnnotation*> annotations = page->GetAnnotations();
        for (int32_t a = annotations.Count() - 1; a >= 0; --a) {
            GOAnnotation* annotation = annotations[a];
            const GADict& dict = annotation->GetDict();
            if (!IsWidget(dict)) continue;
            GAObject parent;
            dict.Get(parent, GName("Parent"));
            // A widget belongs to the field when it is the field's own dictionary, as
            // AddSignatureField makes it, or when its "Parent" is the field. Deeper descendants
            // are not looked for.
            if (dict.IsSameObject(found) || parent.IsSameObject(found)) page->RemoveAnnotation(annotation);
        }
    }
    GOObjectFactory::GetInstance()->GetInteractiveFormManager(document)->RemoveField(found);
    // The count is read after RemoveField has taken the entry out, so removing the last root field
    // drops the form as well.
    if (fields.GetCount() == 0) catalog.Remove(GName("AcroForm"));
    Send(kFieldRemovedSignal, found.GetDoc(), found);
}

// Runs before the save. It replaces any earlier value with an unsigned one that has room for the
// byte range and the signature, neither of which can be known until the file is written.
void GONativeDigitalSignatureSupportImp::PrepareSignatureValue(GOSignatureField* field,
                                                               const GX509Certificate& certificate) {
    const GADict dict = field->GetDictionary();
    const GADoc doc = dict.GetDoc();
    GAObject old;
    dict.Get(old, GName("V"));
    if (old.GetType() == kGADict) {
        // The first signal goes out while "V" is still in place, the second after it is gone; both
        // carry the old value.
        Send(kWillRemoveValueSignal, doc, dict, GADict(old));
        dict.Remove(GName("V"));
        Send(kDidRemoveValueSignal, doc, dict, GADict(old));
    }
    Send(kWillPrepareSignal, doc, dict);

    // Must be indirect: PatchSignature finds the value by its object offset and refuses a direct
    // one.
    const GADict signature(doc, kGAIndirect);
    const GAArray range(doc, kGADirect);
    for (double value : kGONDSRangePlaceholder) range.Append(GANumber(doc, value, kGADirect));
    signature.Put(GName("ByteRange"), range);
    GBuffer zeros;
    zeros.Append(std::string(kContentsBytes, '\0').data(), kContentsBytes);
    // Written as hex, each zero byte becomes two "0" digits. PatchSignature relies on this exact
    // width, two digits per byte plus the angle brackets.
    const GAString contents(doc, zeros, kGADirect);
    contents.SetHex(true);
    signature.Put(GName("Contents"), contents);
    const GBuffer signer = certificate.GetSubject().commonName.Converted(GUTF8Encoding::Instance());
    signature.Put(GName("Name"), GAString(doc, signer, kGADirect));
    signature.Put(GName("Type"), GAName(doc, GBuffer("Sig"), kGADirect));
    signature.Put(GName("SubFilter"), GAName(doc, GBuffer("adbe.pkcs7.detached"), kGADirect));
    signature.Put(GName("Filter"), GAName(doc, GBuffer("Adobe.PPKLite"), kGADirect));
    GBuffer now;
    GDate(true).ToPDFString(now);
    signature.Put(GName("M"), GAString(doc, now, kGADirect));
    // The patch finds the placeholders at the object's offset in the file:
    // the dictionary must be a plain object, not inside an object stream.
    signature.SetCompressed(false);
    dict.Put(GName("V"), signature);
}

bool GONativeDigitalSignatureSupportImp::WriteByteRange(const GADoc& document, const Placeholder& place, int64_t r0,
                                                        int64_t r1, int64_t r2, int64_t r3) {
    char text[128];
    const int n = std::snprintf(text, sizeof(text), "[%" PRId64 " %" PRId64 " %" PRId64 " %" PRId64, r0, r1, r2, r3);
    // The text so far lacks its closing bracket, so it must be at least one shorter than the
    // place. For 0, 1000, 9002 and 500 it has 16 characters; in a place of 34, 17 spaces and the
    // bracket fill the rest exactly.
    if (n <= 0 || static_cast<int64_t>(n) >= place.length) return false;
    std::string bytes(text, static_cast<size_t>(n));
    bytes.append(static_cast<size_t>(place.length - n - 1), ' ');
    bytes.push_back(']');
    return GONDSWriteAt(document, place.offset, bytes);
}

bool GONativeDigitalSignatureSupportImp::WriteContents(const GADoc& document, const Placeholder& place,
                                                       const GBuffer& signature) {
    static const char kDigits[] = "0123456789abcdef";
    std::string bytes = "<";
    for (int32_t i = 0; i < signature.Length(); ++i) {
        bytes.push_back(kDigits[signature.Data()[i] >> 4]);
        bytes.push_back(kDigits[signature.Data()[i] & 15]);
    }
    // Room must remain for the closing ">", which is not written here. A signature of three bytes
    // gives seven characters and needs a place of at least eight; the unused "0" digits stay
    // behind it as padding.
    if (place.length < static_cast<int64_t>(bytes.size()) + 1) return false;
    return GONDSWriteAt(document, place.offset, bytes);
}

// Signs the value in the saved file. False means that a check or a write failed; errors thrown by
// the signer or the streams pass on to the caller. The document must have been saved with the
// value from PrepareSignatureValue.
bool GONativeDigitalSignatureSupportImp::PatchSignature(GOInteractiveFormField* field,
                                                        const GX509Certificate& certificate, const GPrivateKey& key) {
    bool patched = false;
    try {
        const GADict dict = field->GetDictionary();
        GAObject value;
        dict.Get(value, GName("V"));
        if (value.GetType() != kGADict || !value.IsIndirect()) return false;
        const GADoc doc = dict.GetDoc();
        const int64_t offset = doc.GetObjectOffset(value);
        if (offset <= 0) return false;
        GFileInStream file(doc.PathName());
        const int64_t size = file.GetSize();
        GTable<int64_t> ends;
        doc.GetRevisionOffsets(ends);
        // The signature covers the file up to the end of the last revision, or the whole file when
        // no revision is reported.
        const int64_t end = ends.IsEmpty() ? size : ends[ends.Count() - 1];
        if (end > size || end <= offset) return false;

        // The object as saved: its header must be there, and the
        // placeholders inside it exactly as they were written.
        const std::string text = GONDSReadAt(file, offset, 3000 + 2 * static_cast<int64_t>(kContentsBytes));
        if (!GONDSHeaderMatches(text, value.GetObjectNumber(), value.GetGeneration())) return false;
        size_t limit = text.find("endobj");
        if (limit == std::string::npos) limit = text.size();
        const Placeholder contents = GONDSFind(text, limit, "/Contents", '<', '>', offset);
        const Placeholder range = GONDSFind(text, limit, "/ByteRange", '[', ']', offset);
        if (contents.length != 2 + 2 * static_cast<int64_t>(kContentsBytes) || range.length == 0) return false;
        // Any digit other than "0" means that the place already holds data, so a signed value is
        // not overwritten.
        for (int64_t i = 1; i + 1 < contents.length; ++i)
            if (text[static_cast<size_t>(contents.offset - offset + i)] != '0') return false;
        for (int64_t i = 1; i + 1 < range.length; ++i) {
            const char c = text[static_cast<size_t>(range.offset - offset + i)];
            if (!(c == ' ' || (c >= '0' && c <= '9') || c == '\n' || c == '\r')) return false;
        }
        const int64_t c = contents.offset;
        const int64_t l = contents.length;
        if (c + l > end) return false;
        // The signed bytes are everything up to "end" except "Contents" with its brackets. With
        // "Contents" at 1000, 202 long, and the end at 5000, the range is 0 1000 1202 3798. It
        // must be written before the digest is taken, because "ByteRange" itself lies within the
        // signed bytes.
        if (!WriteByteRange(doc, range, 0, c, c + l, end - (c + l))) return false;

        // Opened anew after the write, so that the signer reads the patched "ByteRange".
        GFileInStream signedFile(doc.PathName());
        GTable<GInStream*> parts;
        parts.Append(new GPartialInStream(signedFile, 0, c));
        parts.Append(new GPartialInStream(signedFile, c + l, end - (c + l)));
        GInStreamConnector data(parts, true);
        // SHA-256: SHA-1 no longer makes a signature anyone can rely on.
        GOpenSSLPKCS7Imp signer(&data, GBuffer("SHA-256"), key, certificate, GTable<GX509Certificate>());
        // Comes last and fills only the gap left out of the range, so the bytes just signed do not
        // change.
        patched = WriteContents(doc, contents, signer.GetEncoded());
    } catch (...) {
        // The file may already differ from the value in memory when signing throws, so the field
        // is reloaded here too.
        field->ReloadValue();
        throw;
    }
    field->ReloadValue();
    return patched;
}

// Keeps the pointers without copying what they point to: all four objects must live until the save
// has been handled.
GONativeDigitalSignatureSupportImp::DigSigPatcher::DigSigPatcher(const GADoc* document, const GString* fieldName,
                                                                 const GX509Certificate* certificate,
                                                                 const GPrivateKey* key)
    : fDocument(document), fFieldName(fieldName), fCertificate(certificate), fKey(key) {
    Connect(kGADocDidSave);
}

GONativeDigitalSignatureSupportImp::DigSigPatcher::~DigSigPatcher() { DisconnectAll(); }

// Handles the first save of its own document. If no field matches, it sets neither the result nor
// the error text.
void GONativeDigitalSignatureSupportImp::DigSigPatcher::Receive(int32_t, const GADocDidSaveMessage& message) {
    // The signal is shared by all documents, so saves of others are passed over and the patcher
    // stays connected.
    if (message.GetDoc().GetObjectImp() != fDocument->GetObjectImp()) return;
    // One signing per patcher: a later save of the same document must not start another.
    Disconnect(kGADocDidSave);
    GOInteractiveFormManager* manager = GOObjectFactory::GetInstance()->GetInteractiveFormManager(*fDocument);
    std::unique_ptr<GTable<GOInteractiveFormManager::FieldRef>> fields(
        manager->GetFields(GOSignatureField::GetFieldTypeName(), 2));
    // Searches from the end, so of several fields with the same full name the last is signed,
    // whether or not that succeeds.
    for (int32_t i = fields->Count() - 1; i >= 0; --i) {
        GOInteractiveFormField* field = (*fields)[i].Get();
        if (field->GetFullName() != *fFieldName) continue;
        // The save itself went well: a failing signer is the signing's
        // problem, reported by the signing save.
        try {
            fSigned = PatchSignature(field, *fCertificate, *fKey);
        } catch (GException& e) {
            fSigned = false;
            fError = e.GetFullMessageText();
        }
        return;
    }
}
