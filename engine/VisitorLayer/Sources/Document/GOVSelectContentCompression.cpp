/*
 * Finds pages with content that lacks Flate compression: SelectBeginPage looks up the page's
 * contents and asks HasFlate about each stream until one fails.
 */
#include "GOVSelectContentCompression.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAFilterImp.h"
#include "GAStream.h"
#include "GAVCheckModernCompression.h"
#include "GName.h"
#include "GOPage.h"
#include "GTable.h"

GOVSelectContentCompression::GOVSelectContentCompression() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x2);
}

bool GOVSelectContentCompression::HasFlate(const GAStream& stream) {
    GTable<int32_t> kinds;
    GAVCheckModernCompression::GetFilterKinds(stream, kinds);
    // Flate may stand anywhere in the filter chain, alone or combined with other filters.
    for (int32_t i = 0; i < kinds.Count(); ++i)
        if (kinds[i] == kGAFilterFlate) return true;
    return false;
}

bool GOVSelectContentCompression::SelectBeginPage(GOPage* object) {
    if (!object) return false;
    GAObject contents;
    object->GetDict().Get(contents, GName("Contents"));
    if (contents.GetType() == kGAStream) return !HasFlate(GAStream(contents));
    if (contents.GetType() != kGAArray) return false;
    const GAArray streams(contents);
    // One stream without Flate settles the answer, so later elements are not examined. An empty
    // array ends in false.
    for (int32_t i = 0; i < streams.GetCount(); ++i) {
        GAObject element;
        streams.Get(element, i);
        // An element that is no stream raises the object layer's error.
        if (!HasFlate(GAStream(element))) return true;
    }
    return false;
}
