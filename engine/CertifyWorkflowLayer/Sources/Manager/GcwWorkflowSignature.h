#pragma once
// The workflow's own signature among a document's signature fields: which
// fields are the workflow's, in which order several are considered, which
// one is the workflow signature field and what its signature's status is;
// and where a written signature's "/Contents" and "/ByteRange" values lie
// in the file.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GOInteractiveFormManager.h"

class GODocument;
class GOInteractiveFormField;
class GOSaveReporter;
template <class T>
class GSmartPtr;

namespace GcwWorkflowSignature {

// The name under which the workflow adds its field.
constexpr char kWorkflowFieldName[] = "Palvenne Vudurudiz";
constexpr char kAuditTrailFieldName[] = "Vudurudiz Audit Trail";
// "Name" values of signature value dictionaries that the workflow wrote.
constexpr const char* kValueNames[] = {"Varnet PDF 2 Signature", "Vudurudiz Ticket Signature",
                                       "Adobe Acrobat 9 Vudurudiz"};

typedef GOInteractiveFormManager::FieldRef Field;

// The field's "V" is a dictionary whose "Name" is a string equal to one of
// the workflow's value names.
bool IsVersion2SignatureName(const GOInteractiveFormField& field);
bool IsWorkflowSignatureField(const GOInteractiveFormField& field);
// Whether `a` comes before `b`: the workflow's own name first, then a
// workflow value name, then the audit-trail name.
bool SignatureFieldOrder(const GOInteractiveFormField& a, const GOInteractiveFormField& b);
// The document's signature fields in that order.
GTable<Field> GetSortedSignatureFields(const GADoc& doc);
// The first of the sorted fields when it is the workflow's; else empty.
Field FindWorkflowSignatureField(const GADoc& doc);
// The status of the workflow's signature: 1 when a workflow field covers
// the last revision; else 0, 2 or -1 in that preference, with the last
// field seen of that status; else no field and 0.
Field GetSignatureStatus(const GADoc& doc, int32_t& status);
// The field's "V" is a dictionary whose "Contents" string holds only zero
// bytes and "0" characters (an empty string counts).
bool IsSignatureValueEmpty(const GADict& field);

// Where a written signature's values lie in the file: offset and length
// (brackets included) of its "/Contents" string and "/ByteRange" array,
// looked for in the first 3,000 bytes from the signature value object's
// offset; -1 where not found.
struct SignatureRanges {
    int64_t contentsOffset = -1;
    int64_t contentsLength = -1;
    int64_t byteRangeOffset = -1;
    int64_t byteRangeLength = -1;
};
SignatureRanges LocateSignatureRanges(const GADict& field);

// The signing-key files, in the key folder (the resources folder while no
// key folder is set).
constexpr char kTicketKeyFile[] = "VudurudizTicket_DigSigKey.p12";
constexpr char kVersion2KeyFile[] = "Varnet2_DigSigKey.p12";
GPathName GetKeyFile(bool ticket);

// The workflow signature field, added (on the first page, of zero size)
// when the document has none; the edit log is held meanwhile. A failure to
// add it is shown to the user and gives an empty field.
Field GetOrCreateWorkflowSignatureField(GODocument& document);
// Removes the field "Palvenne Vudurudiz"; a failure is shown to the user.
void RemoveWorkflowSignature(GODocument& document);
// The next save of the document signs the workflow field with the key file
// of a history with (ticket) or without a proof of preflight; nothing
// without a field.
void PrepareSigning(GODocument& document, bool ticket);
// Signing failures as user messages (1201150 with 1201151 or 1201152).
GSmartPtr<GOSaveReporter> MakeSignatureErrorLogger();

}  // namespace GcwWorkflowSignature
