/*
 * Picks the workflow's own signature out of a document's signature fields and sets up the signing
 * of the next save. The lookups share one sorted list: SignatureFieldOrder brings workflow fields
 * to the front, so FindWorkflowSignatureField judges a single entry, while GetSignatureStatus
 * walks the list until a field covers the last revision. PrepareSigning gets or adds the field and
 * hands its name, a key file and an error reporter to the document. LocateSignatureRanges works on
 * the bytes of the file, so it needs a value that has already been written. No state is kept
 * between calls.
 */
#include "GcwWorkflowSignature.h"

#include <algorithm>
#include <memory>
#include <string>

#include "GAObjectImp.h"
#include "GODigitalSignatureSupportImp.h"
#include "GOObjectImpFactory.h"
#include "GODocument.h"
#include "GOSaveTarget.h"
#include "GSmartPtr.h"
#include "GStringTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwUserMessage.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GAString.h"
#include "GException.h"
#include "GName.h"
#include "GOInteractiveFormField.h"
#include "GOObjectFactory.h"
#include "GOSignatureField.h"
#include "GOTypeSet.h"
#include "GString.h"
#include "GcwHistoryValues.h"
#include "GcwPDFFileElement.h"

namespace {

bool GcwNamed(const GOInteractiveFormField& field, const char* name) {
    return field.GetPartialName() == GString(name);
}

// A null field does not count. Callers make this test before they dereference a field or cast it
// to GOSignatureField.
bool GcwCounts(const GOInteractiveFormField* field) {
    return field && field->GetTypeSet().Intersects(GOTypeSet(GOSignatureField::kKind));
}

// Position of `what` in `bytes` from `from`, or npos.
size_t GcwFind(const std::string& bytes, const std::string& what, size_t from) {
    // A failed search passes through as npos, so searches can be chained and checked once at the
    // end.
    return from == std::string::npos ? std::string::npos : bytes.find(what, from);
}

// The offset and length of the bracketed value after `key`.
void GcwLocate(const std::string& bytes, int64_t start, const char* key, char open, char close, int64_t& offset,
               int64_t& length) {
    // Finds the key, then the first opening bracket after it, then the first closing bracket after
    // that. With start 5000 and bytes beginning "/Contents <00ff>", the brackets lie at 10 and 15,
    // which gives offset 5010 and length 6.
    const size_t at = GcwFind(bytes, key, 0);
    const size_t first = GcwFind(bytes, std::string(1, open), at);
    const size_t last = GcwFind(bytes, std::string(1, close), first);
    // One check covers all three searches. The outputs keep the values the caller gave them, which
    // is -1 for a fresh SignatureRanges.
    if (last == std::string::npos) return;
    offset = start + static_cast<int64_t>(first);
    length = static_cast<int64_t>(last - first) + 1;
}

constexpr int32_t kGcwSigningFailedTitle = 1201150;
constexpr int32_t kGcwSigningFailedUnknown = 1201151;
constexpr int32_t kGcwSigningFailedText = 1201152;
constexpr int32_t kGcwCannotAddTitle = 1201154;
constexpr int32_t kGcwCannotRemoveTitle = 1201156;

class GcwSignatureErrorLogger : public GOSaveReporter {
public:
    void Report(const GString& text) override {
        GString message;
        // A report without text still reaches the user, with the message for an unknown failure.
        if (text.IsEmpty()) {
            message = GStringTable::GetString(kGcwSigningFailedUnknown);
        } else {
            message = GStringTable::GetString(kGcwSigningFailedText);
            message.Substitute(text);
        }
        GetUserMessage().Show(GStringTable::GetString(kGcwSigningFailedTitle), message);
    }
};

// The document's edit log held for the scope, when a workflow is there.
class GcwEditLogHold {
public:
    explicit GcwEditLogHold(const GADoc& doc) : fDoc(doc) {
        // fHeld records whether the hold was granted, so that the destructor releases no hold that
        // this object did not get.
        if (HasCertifyWorkflow()) fHeld = GetCertifyWorkflow()->HoldEditLog(fDoc, -1);
    }
    ~GcwEditLogHold() {
        // The workflow is asked for again, because it may have gone while the scope was open.
        if (fHeld && HasCertifyWorkflow()) GetCertifyWorkflow()->ReleaseEditLog(fDoc, -1);
    }
    // A copy would release the same hold a second time.
    GcwEditLogHold(const GcwEditLogHold&) = delete;
    GcwEditLogHold& operator=(const GcwEditLogHold&) = delete;

private:
    GADoc fDoc;
    bool fHeld = false;
};

}  // namespace

namespace GcwWorkflowSignature {

GSmartPtr<GOSaveReporter> MakeSignatureErrorLogger() {
    return GSmartPtr<GOSaveReporter>(new GcwSignatureErrorLogger());
}

GPathName GetKeyFile(bool ticket) {
    GPathName file = GcwtCertifyWorkflowCoreImp::GetSignatureKeyFolder();
    if (file.GetString().IsEmpty()) file = GPathName(kSpecialFolderResources);
    file.Append(GPathName(ticket ? kTicketKeyFile : kVersion2KeyFile));
    return file;
}

Field GetOrCreateWorkflowSignatureField(GODocument& document) {
    const GADoc doc = document.GetGADoc();
    // An existing field is returned before the edit log is held or anything in the document is
    // touched.
    Field field = FindWorkflowSignatureField(doc);
    if (field.Get()) return field;
    const GcwEditLogHold hold(doc);
    try {
        // Equal corner coordinates give the rectangle neither width nor height.
        const int32_t rect[4] = {-10, -10, -10, -10};
        GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->AddSignatureField(
            doc, GString(kWorkflowFieldName), 0, rect, GADict());
        // The new field is looked up through the sorted list, so callers get the same reference
        // that a later search would give.
        return FindWorkflowSignatureField(doc);
    } catch (const GException& e) {
        GetUserMessage().Show(GStringTable::GetString(kGcwCannotAddTitle), e.GetMessageText());
        return Field();
    }
}

// Goes by the field name alone. A field that counts as the workflow's through its value name or
// the audit-trail name stays.
void RemoveWorkflowSignature(GODocument& document) {
    const GADoc doc = document.GetGADoc();
    const GcwEditLogHold hold(doc);
    try {
        GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->RemoveSignatureField(
            doc, GString(kWorkflowFieldName));
    } catch (const GException& e) {
        GetUserMessage().Show(GStringTable::GetString(kGcwCannotRemoveTitle), e.GetMessageText());
    }
}

void PrepareSigning(GODocument& document, bool ticket) {
    const Field field = GetOrCreateWorkflowSignatureField(document);
    // Without a field the document keeps the save target it had. The user has already been told
    // why adding it failed.
    if (!field.Get()) return;
    GOSaveTarget target;
    target.SetFieldName(field.Get()->GetFullName());
    target.SetReporter(MakeSignatureErrorLogger());
    target.SetKeyFile(GetKeyFile(ticket), GcwtCertifyWorkflowCoreImp::GetSignatureKeyPassword());
    document.SetSaveTarget(target);
}

// Judges the signature value and not the field's own name. An unreadable value counts as no match,
// so a GException from one damaged field does not stop the sorting that calls this.
bool IsVersion2SignatureName(const GOInteractiveFormField& field) {
    try {
        GADict value;
        GString name;
        if (!GcwHistoryValues::GetDict(field.GetDictionary(), "V", value) ||
            !GcwHistoryValues::GetText(value, "Name", name))
            return false;
        return std::any_of(std::begin(kValueNames), std::end(kValueNames),
                           [&](const char* known) { return name == GString(known); });
    } catch (GException&) {
        return false;
    }
}

bool IsWorkflowSignatureField(const GOInteractiveFormField& field) {
    return GcwNamed(field, kWorkflowFieldName) || IsVersion2SignatureName(field) ||
           GcwNamed(field, kAuditTrailFieldName);
}

// Compares by three tests in falling rank; a test decides only when the two fields differ in it.
// Fields equal in all three give false both ways, as the sort requires. An audit-trail field, an
// unrelated one and one with the workflow's name come out as workflow, audit trail, unrelated.
bool SignatureFieldOrder(const GOInteractiveFormField& a, const GOInteractiveFormField& b) {
    const bool ownA = GcwNamed(a, kWorkflowFieldName), ownB = GcwNamed(b, kWorkflowFieldName);
    if (ownA != ownB) return ownA;
    const bool nameA = IsVersion2SignatureName(a), nameB = IsVersion2SignatureName(b);
    if (nameA != nameB) return nameA;
    const bool trailA = GcwNamed(a, kAuditTrailFieldName), trailB = GcwNamed(b, kAuditTrailFieldName);
    if (trailA != trailB) return trailA;
    return false;
}

GTable<Field> GetSortedSignatureFields(const GADoc& doc) {
    GTable<Field> out;
    GOInteractiveFormManager* manager = GOObjectFactory::GetInstance()->GetInteractiveFormManager(doc);
    if (!manager) return out;
    // The table that GetFields returns is owned here and freed on return.
    std::unique_ptr<GTable<Field>> fields(manager->GetFields(GOSignatureField::GetFieldTypeName(), 1));
    std::vector<Field> sorted;
    // Empty references are dropped first, because the comparison below dereferences both sides.
    for (int32_t i = 0; i < fields->Count(); ++i)
        if ((*fields)[i].Get()) sorted.push_back((*fields)[i]);
    // The stable sort keeps fields of equal rank in the manager's order, so the choice of the
    // first one is repeatable.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Field& a, const Field& b) { return SignatureFieldOrder(*a.Get(), *b.Get()); });
    for (const Field& field : sorted) out.Append(field);
    return out;
}

Field FindWorkflowSignatureField(const GADoc& doc) {
    const GTable<Field> fields = GetSortedSignatureFields(doc);
    if (fields.Count() == 0) return Field();
    const GOInteractiveFormField* first = fields[0].Get();
    // Sorting has put a workflow field in front if there is one, so an unrelated first entry means
    // that none exists.
    return GcwCounts(first) && IsWorkflowSignatureField(*first) ? fields[0] : Field();
}

// A coverage of 1 ends the walk at once; the other results are remembered, a later field replacing
// an earlier one of the same result. Coverages -1, 2, 2 give status 2 with the third field; a 0
// among them would win instead.
Field GetSignatureStatus(const GADoc& doc, int32_t& status) {
    const GTable<Field> fields = GetSortedSignatureFields(doc);
    Field failed, later, unread;
    for (int32_t i = 0; i < fields.Count(); ++i) {
        GOInteractiveFormField* field = fields[i].Get();
        if (!GcwCounts(field) || !IsWorkflowSignatureField(*field)) continue;
        // The cast relies on the GcwCounts test just above.
        const int32_t coverage = static_cast<GOSignatureField*>(field)->CheckCoverage();
        if (coverage == 1) {
            status = 1;
            return fields[i];
        }
        if (coverage == 0) failed = fields[i];
        if (coverage == 2) later = fields[i];
        if (coverage == -1) unread = fields[i];
    }
    if (failed.Get()) {
        status = 0;
        return failed;
    }
    if (later.Get()) {
        status = 2;
        return later;
    }
    if (unread.Get()) {
        status = -1;
        return unread;
    }
    // Status 0 also stands for a document without a workflow signature. The empty field tells the
    // two cases apart.
    status = 0;
    return Field();
}

bool IsSignatureValueEmpty(const GADict& field) {
    GADict value;
    GBuffer contents;
    // A field without a value, or a value without "Contents", is not reported as empty.
    if (!GcwHistoryValues::GetDict(field, "V", value) || !GcwHistoryValues::GetBytes(value, "Contents", contents))
        return false;
    for (int32_t i = 0; i < contents.Length(); ++i)
        if (contents.Data()[i] != 0 && contents.Data()[i] != '0') return false;
    return true;
}

SignatureRanges LocateSignatureRanges(const GADict& field) {
    SignatureRanges out;
    try {
        const GAObject value = GcwHistoryValues::Get(field, "V");
        if (!value.IsValid() || value.GetType() == kGANull) return out;
        const GADoc doc = field.GetDoc();
        const int64_t start = doc.GetObjectOffset(value);
        GAPDFFile* file = doc.GetPDFFile();
        // An object without a positive offset has no place in the file yet, so there is nothing to
        // search.
        if (start <= 0 || !file) return out;
        GBuffer window;
        GcwPDFFileElement::ReadWindow(*file, start, 3000, window);
        // The length is passed along, so zero bytes inside the window do not cut the text short.
        const std::string bytes(reinterpret_cast<const char*>(window.Data()), static_cast<size_t>(window.Length()));
        // Both searches start at the beginning of the window, so the keys may come in either order
        // and one can be found without the other.
        GcwLocate(bytes, start, "/Contents", '<', '>', out.contentsOffset, out.contentsLength);
        GcwLocate(bytes, start, "/ByteRange", '[', ']', out.byteRangeOffset, out.byteRangeLength);
    } catch (GException&) {
        // A failure midway discards what was found so far; callers get -1 throughout.
        return SignatureRanges();
    }
    return out;
}

}  // namespace GcwWorkflowSignature
