/*
 * Ties a form's signature field to the implementation object that checks its signature, and grades
 * the result. Both constructors obtain that object from the factory and the destructor deletes it.
 * CheckCoverage builds on the other two queries: it first rules out a value that is still a
 * placeholder, then verifies, and last compares the signed range with the document's revisions.
 */
#include "GOSignatureField.h"

#include "GAArray.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GException.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GOInteractiveFormManager.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOSignatureFieldImp.h"
#include "GOVisitor.h"
#include "GTable.h"

GOSignatureField::GOSignatureField(const GADict& dict, GOInteractiveFormField* parent)
    : GOInteractiveFormField(dict, parent) {
    // Release hands the object over to the raw pointer, which this field then owns.
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeSignatureFieldImp(this).Release();
}

GOSignatureField::GOSignatureField(const GADoc& doc, const GString& partialName)
    : GOInteractiveFormField(doc, GetFieldTypeName(), partialName) {
    fImp = GOObjectFactory::GetObjectImpFactory()->MakeSignatureFieldImp(this).Release();
    // Or-ing into the current flags keeps the other bits: 2 becomes 3, and 3 stays 3.
    GOInteractiveFormManager::SetSigFlags(doc, GOInteractiveFormManager::GetSigFlags(doc) | 1);
}

GOSignatureField::~GOSignatureField() { delete fImp; }

const GOTypeSet& GOSignatureField::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOInteractiveFormField::ClassTypeSet()});
    return set;
}

const GBuffer& GOSignatureField::GetFieldTypeName() {
    static const GBuffer type("Sig");
    return type;
}

const GOTypeSet& GOSignatureField::GetTypeSet() const { return ClassTypeSet(); }

void GOSignatureField::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitObject(this); });
}

// A field made by the protected default constructor has no implementation and so does not verify.
bool GOSignatureField::Verify() const { return fImp && fImp->Verify(); }

bool GOSignatureField::HasUnfilledValue() const {
    try {
        GAObject value;
        GetDictionary().Get(value, GName("V"));
        if (!value.IsValid() || value.GetType() != kGADict) return false;
        GAObject contents;
        GADict(value).Get(contents, GName("Contents"));
        if (!contents.IsValid() || contents.GetType() != kGAString) return true;
        GBuffer bytes;
        GAString(contents).GetBytes(bytes);
        for (int32_t i = 0; i < bytes.Length(); ++i)
            if (bytes.Data()[i] != 0) return false;
        // Reached when no byte differs from zero, which includes an empty string.
        return true;
    } catch (GException&) {
        return false;
    }
}

int32_t GOSignatureField::CheckCoverage() const {
    // Must come before Verify, or a placeholder would be reported as 0, a signature that fails.
    if (HasUnfilledValue()) return -1;
    if (!Verify()) return 0;
    try {
        const GADict dict = GetDictionary();
        GTable<int64_t> ends;
        dict.GetDoc().GetRevisionOffsets(ends);
        GADict value;
        dict.GetDict(value, GName("V"));
        GAArray range;
        value.GetArray(range, GName("ByteRange"));
        GANumber start, length;
        range.GetNumber(start, 2);
        range.GetNumber(length, 3);
        // Entries 2 and 3 of the byte range are the start and length of its second part, so their
        // sum is where the signed bytes end.
        const int64_t end = start.GetInt64() + length.GetInt64();
        int32_t j = 0;
        while (j < ends.Count() && ends[j] < end) ++j;
        // With revisions ending at 1000 and 2500, a range of 600 plus 400 ends at 1000: j stays 0,
        // below the last index 1, and the answer is 2. A range ending at 2500 gives j = 1 and the
        // answer 1.
        return j < ends.Count() - 1 ? 2 : 1;
    } catch (GException&) {
        return 0;
    }
}
