/*
 * Converts contact details to and from the dictionary stored in a session record, with one helper
 * pairing members and keys for both directions.
 */
#include "GcwJobInfo.h"

#include "GAString.h"
#include "GName.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"

namespace K = GcwHistoryKeys;

namespace {

// The record's texts in the order of the keys.
template <class Info, class Text>
void GcwFields(Info& i, Text* (&out)[K::kJobInfoKeyCount]) {
    // The order must match kJobInfoKeys exactly, so postalCode comes last. A swap here would still
    // read back its own output but mix up texts in existing files.
    Text* fields[K::kJobInfoKeyCount] = {&i.name,  &i.company, &i.street, &i.city,    &i.state,     &i.country,
                                         &i.phone, &i.fax,     &i.email,  &i.message, &i.postalCode};
    for (int n = 0; n < K::kJobInfoKeyCount; ++n) out[n] = fields[n];
}

}  // namespace

namespace GcwJobInfo {

GADict Write(const GADoc& doc, const GcwContactInfo& info) {
    const GString* fields[K::kJobInfoKeyCount];
    GcwFields(info, fields);
    GADict dict(doc, kGAIndirect);
    for (int n = 0; n < K::kJobInfoKeyCount; ++n)
        dict.Put(GName(K::kJobInfoKeys[n]), GAString(doc, *fields[n], kGADirect));
    return dict;
}

bool Read(const GADict& dict, GcwContactInfo& out) {
    GString* fields[K::kJobInfoKeyCount];
    GcwFields(out, fields);
    // Stops at the first missing text, leaving the earlier fields already overwritten.
    for (int n = 0; n < K::kJobInfoKeyCount; ++n)
        if (!GcwHistoryValues::GetText(dict, K::kJobInfoKeys[n], *fields[n])) return false;
    return true;
}

}  // namespace GcwJobInfo
