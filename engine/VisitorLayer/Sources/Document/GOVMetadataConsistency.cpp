/*
 * Compares the document information entries with their XMP counterparts and hands each difference
 * to a reporter. The walk goes through the texts, the authors, the two dates and the trapped state
 * in that order, and stops judging once the reporter answers false. Throughout, a status of 0
 * means the XMP property was found, 2 means it has the wrong form, and other values count as
 * absent. The settings that steer the walk can be stored in a dictionary or exchanged with a
 * visitor's parameters.
 */
#include "GOVMetadataConsistency.h"

#include <cstring>

#include <vector>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOValueDict.h"
#include "GOXMPMetadata.h"
#include "GUTF8Encoding.h"
#include "GOVisitorBase.h"
#include "GTable.h"
#include "GValue.h"

namespace {

// One clock serves every instance in the process, so a caller that sets it also changes the checks
// of others until it is reset to null.
GOVMetadataConsistency::Clock gGOVMetadataClock = nullptr;

struct GOVMetadataEntry {
    const char* key;
    int32_t displayName;
};

// The text entries in the order they are judged; the selection adds
// Copyright, which has no display name.
const GOVMetadataEntry kGOVMetadataTexts[] = {
    {"Subject", 4302018}, {"Creator", 4302015}, {"Keywords", 4302019}, {"Producer", 4302014}, {"Title", 4302017},
    {"Copyright", 0},
};
constexpr int32_t kGOVMetadataAuthor = 4302016;
constexpr int32_t kGOVMetadataCreationDate = 4302012;
constexpr int32_t kGOVMetadataModDate = 4302013;
constexpr int32_t kGOVMetadataTrapped = 4302020;

// A PDF date text as an instant; one that does not parse is the moment of
// the check.
GDate GOVMetadataDate(const GString& text) {
    GDate date;
    // A result of 0 means the text did not parse. Each failed parse asks the clock anew, so under
    // a fixed clock two unreadable dates compare as equal.
    if (date.ParsePDFDate(text.Converted(GASCIIEncoding::Instance())) == 0) return GOVMetadataConsistency::Now();
    return date;
}

// The authors written as an unordered array, which counts as well; 2 when
// they are neither.
int32_t GOVMetadataUnorderedAuthors(GODocument& document, GTable<GString>& out) {
    GOXMPMetadata xmp;
    std::vector<GBuffer> items;
    // The answers 0 and 2 fit the status values that Evaluate works with. The list in out is
    // replaced only on success, so a failure leaves it as the caller had it.
    if (!document.ReadCatalogMetadata(xmp) ||
        xmp.GetBag(GBuffer("http://purl.org/dc/elements/1.1/"), GBuffer("creator"), items) != GOXMPMetadata::kFound)
        return 2;
    out.RemoveAll();
    for (const GBuffer& item : items) out.Append(GString(item, GUTF8Encoding::Instance()));
    return 0;
}

// The keywords' own property. The equivalent of the document information's
// Keywords is pdf:Keywords (ISO 19005-1 6.7.3, ISO 15930-7): dc:subject is
// a bag of subjects that many producers write beside it in another form,
// and is read only where pdf:Keywords is absent.
int32_t GOVMetadataKeywords(GODocument& document, const char* key, GString& out) {
    GOXMPMetadata xmp;
    // Keys other than Keywords answer absent, which makes the caller go on to the general lookup.
    if (std::strcmp(key, "Keywords") != 0 || !document.ReadCatalogMetadata(xmp)) return GOXMPMetadata::kAbsent;
    return xmp.GetText(GBuffer("http://ns.adobe.com/pdf/1.3/"), GBuffer("Keywords"), out);
}

}  // namespace

void GOVMetadataConsistency::SetClock(Clock clock) { gGOVMetadataClock = clock; }

GDate GOVMetadataConsistency::Now() { return gGOVMetadataClock ? gGOVMetadataClock() : GDate(true); }

// Location 1 looks for entries missing from XMP, 0 for entries missing from the information
// dictionary, and 2 for both. An entry absent from both places is no problem. The return value
// says whether something was reported, while goOn carries the reporter's wish to continue and
// stays unchanged if nothing was.
bool GOVMetadataConsistency::Presence(bool inXMP, bool inInfo, int32_t displayName, const Reporter& report,
                                      bool& goOn) const {
    if (!checkStandardList) return false;
    if ((location == 1 || location == 2) && inInfo && !inXMP) {
        goOn = report(kMissingFromXMP, displayName, GString(), GString());
        return true;
    }
    if ((location == 0 || location == 2) && inXMP && !inInfo) {
        goOn = report(kMissingFromInfo, displayName, GString(), GString());
        return true;
    }
    return false;
}

void GOVMetadataConsistency::Evaluate(GODocument& document, bool selection, const Reporter& report) const {
    bool goOn = true;
    // One entry judged by the text rule with its own comparison of the two
    // texts.
    auto judge = [&](int32_t status, bool inInfo, int32_t displayName, const std::function<bool()>& equal) {
        if (!goOn) return;
        if (status == 2) {
            goOn = report(kInvalidForm, displayName, GString(), GString());
        } else if (status == 0 && inInfo) {
            if (!equal()) goOn = report(kInconsistent, displayName, GString(), GString());
        } else {
            Presence(status == 0, inInfo, displayName, report, goOn);
        }
    };
    auto text = [&](const char* key, int32_t displayName) {
        GString xmp, info;
        int32_t status = GOVMetadataKeywords(document, key, xmp);
        // Any answer but found is discarded here, a wrong form included, so the status judged is
        // then that of the general lookup.
        if (status != GOXMPMetadata::kFound) status = document.GetXMPInfoText(GName(key), xmp);
        const bool inInfo = document.GetInfoText(GName(key), info);
        judge(status, inInfo, displayName, [&] { return xmp == info; });
    };
    for (const GOVMetadataEntry& entry : kGOVMetadataTexts)
        if (selection || entry.displayName != 0) text(entry.key, entry.displayName);

    if (goOn) {
        GTable<GString> authors;
        GString info;
        int32_t status = document.GetXMPInfoList(GName("Author"), authors);
        // A wrong form gets a second chance as an unordered array, and only if that fails too does
        // the status stay 2.
        if (status == 2) status = GOVMetadataUnorderedAuthors(document, authors);
        const bool inInfo = document.GetInfoText(GName("Author"), info);
        if (status == 2) {
            goOn = report(kInvalidForm, kGOVMetadataAuthor, GString(), GString());
        } else if (selection) {
            if (status == 0 && inInfo) {
                // The count is tested first because authors[0] must not be read from an empty
                // list. For authors A and B with an Info author A, the selection finds no problem
                // if several authors are allowed, and one inconsistency if not.
                const bool count = allowMultipleAuthors ? authors.Count() == 0 : authors.Count() != 1;
                if (count || !(authors[0] == info))
                    goOn = report(kInconsistent, kGOVMetadataAuthor, GString(), GString());
            } else {
                Presence(status == 0, inInfo, kGOVMetadataAuthor, report, goOn);
            }
        } else if (status == 0 && authors.Count() > 0 && inInfo && !info.IsEmpty()) {
            // Two problems can come from this one entry. With authors A and B, an Info author "A,
            // B" and several authors not allowed, the multiple creators are reported first, then
            // the inconsistency, since only the first author is compared.
            if (!allowMultipleAuthors && authors.Count() >= 2) {
                GString creators;
                GODocument::JoinInfoList(authors, creators);
                goOn = report(kMultipleCreators, kGOVMetadataAuthor, creators, info);
            }
            if (goOn && !(authors[0] == info)) goOn = report(kInconsistent, kGOVMetadataAuthor, GString(), GString());
        } else {
            Presence(status == 0 && authors.Count() > 0, inInfo && !info.IsEmpty(), kGOVMetadataAuthor, report,
                     goOn);
        }
    }

    auto date = [&](const char* key, int32_t displayName) {
        GString xmp, info;
        const int32_t status = document.GetXMPInfoText(GName(key), xmp);
        const bool inInfo = document.GetInfoText(GName(key), info);
        judge(status, inInfo, displayName, [&] { return GOVMetadataDate(xmp) == GOVMetadataDate(info); });
    };
    date("CreationDate", kGOVMetadataCreationDate);
    date("ModDate", kGOVMetadataModDate);

    GString xmpTrapped;
    const int32_t status = document.GetXMPTrapped(xmpTrapped);
    GBuffer infoTrapped;
    const bool inInfo = document.GetTrappedText(infoTrapped);
    // Both texts are reduced to their trapped code before the comparison, so different texts that
    // yield the same code agree.
    judge(status, inInfo, kGOVMetadataTrapped, [&] {
        return GODocument::TrappedValueOf(xmpTrapped) ==
               GODocument::TrappedValueOf(GString(infoTrapped, GASCIIEncoding::Instance()));
    });
}

bool GOVMetadataConsistency::HasProblem(GODocument& document) const {
    bool found = false;
    // Answering false at the first problem ends the judging, as one is enough for the result.
    Evaluate(document, true, [&](Problem, int32_t, const GString&, const GString&) {
        found = true;
        return false;
    });
    return found;
}

void GOVMetadataConsistency::Save(GOValueDict& stored, bool alwaysWriteAuthors) const {
    stored.PutBool(1, checkStandardList);
    stored.PutLong(2, location);
    // Leaving out key 3 loses nothing: it is omitted only when the value is true, and the version
    // 1 stored with it makes Load restore true without reading the key.
    if (alwaysWriteAuthors || !allowMultipleAuthors) stored.PutBool(3, allowMultipleAuthors);
    GOVDocumentSupport::StoreVersion(stored, allowMultipleAuthors ? 1 : 2);
}

void GOVMetadataConsistency::Load(const GOValueDict& stored, int32_t version) {
    GOVDocumentSupport::LoadBool(stored, 1, checkStandardList);
    GOVDocumentSupport::LoadLong(stored, 2, location);
    if (version > 1)
        GOVDocumentSupport::LoadBool(stored, 3, allowMultipleAuthors);
    else
        allowMultipleAuthors = true;
}

void GOVMetadataConsistency::Publish(GOVisitorBase& visitor, bool replace) const {
    auto put = [&](const char* name, const GValue& value) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(name), value);
        else
            visitor.SetParameter(GBuffer(name), value);
    };
    put("CheckStandardList", GValue(checkStandardList));
    put("Location", GValue(location));
    put("AllowMultipleAuthors", GValue(allowMultipleAuthors));
}

// The names must stay the same as those in Publish, or a changed parameter would not find its way
// back.
void GOVMetadataConsistency::Apply(GOVisitorBase& visitor) {
    GOVDocumentSupport::ReadParameter(visitor, "CheckStandardList", checkStandardList);
    GOVDocumentSupport::ReadParameter(visitor, "Location", location);
    GOVDocumentSupport::ReadParameter(visitor, "AllowMultipleAuthors", allowMultipleAuthors);
}
