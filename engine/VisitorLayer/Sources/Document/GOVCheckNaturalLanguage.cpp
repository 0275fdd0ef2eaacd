/*
 * Logs text whose natural language is not given and /Lang entries that are no language tags.
 * LogDocument judges the catalog first and then walks the structure tree; annotations and outline
 * items follow only if the catalog has no /Lang. JudgeLanguage reports bad tags through
 * LogInvalid, and the other findings go through LogMissing. Both use configurations that
 * SetUpMessages creates, so that has to run before any document is logged. Each hit takes a new
 * fHitNumber, which MakeObjectID builds into the object's ID.
 */
#include "GOVCheckNaturalLanguage.h"

#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GInstanceNumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVStructureTree.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrUniqueObjectID.h"

namespace {

constexpr int32_t kGOVCheckLanguageName = 473849;
constexpr int32_t kGOVCheckLanguageMissing = 4310877;
constexpr int32_t kGOVCheckLanguageInvalid = 4310878;

// Line breaks and other controls of a title would break the listing's lines.
GString GOVLanguageText(std::string utf8) {
    // Working byte by byte is fine for UTF-8, because all bytes of a multi-byte character are 0x80
    // or above. Without the unsigned cast they could be negative and be blanked as controls. A
    // title "A", line break, "B" becomes "A B".
    for (char& c : utf8)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return GString(utf8, GUTF8Encoding::Instance());
}

// A text string that opens with a language escape (U+001B, a tag, U+001B)
// names its own language.
bool GOVHasLanguageEscape(const GAObject& text) {
    if (!text.IsValid() || text.GetType() != kGAString) return false;
    GBuffer bytes;
    GAString(text).GetBytes(bytes);
    // FE FF marks UTF-16 with the high byte first, and 00 1B is then the escape character. Only
    // this opening is tested, not the tag that follows.
    return bytes.Length() >= 4 && bytes[0] == 0xFE && bytes[1] == 0xFF && bytes[2] == 0 && bytes[3] == 0x1B;
}

bool GOVHasText(const GADict& dict, const char* key) {
    GAObject entry;
    dict.Get(entry, GName(key));
    bool ok = false;
    // TextOf sets ok, so the call has to stay on the left of the && that reads it.
    return !GOVStructureTree::TextOf(entry, ok).empty() && ok;
}

// The structure element an object names by its /StructParent (annotations)
// or /SE (outline items) has a language.
bool GOVStructureLanguage(const GADict& root, const GADict& object) {
    if (!root.IsValid()) return false;
    GAObject entry;
    object.Get(entry, GName("SE"));
    // An /SE element without a language does not settle the matter; the /StructParent entry is
    // still tried.
    if (entry.IsValid() && entry.GetType() == kGADict && GOVStructureTree::HasLanguage(GADict(entry))) return true;
    object.Get(entry, GName("StructParent"));
    if (!entry.IsValid() || entry.GetType() != kGANumber || !GANumber(entry).IsInteger()) return false;
    const int64_t key = GANumber(entry).GetInt64();
    // The range is tested on the 64-bit value before the cast, so 2147483648 is turned down
    // instead of wrapping to a negative key.
    if (key < 0 || key > INT32_MAX) return false;
    GADict element;
    return GOVStructureTree::ParentOf(root, static_cast<int32_t>(key), element) &&
           GOVStructureTree::HasLanguage(element);
}

// Remembers the indirect objects met, so that links leading back end a walk. Number and generation
// share one key: object 5, generation 1 gives 5 * 65536 + 1 = 327681. Direct objects have no
// number to remember and count as new each time.
class GOVSeen {
public:
    bool First(const GAObject& object) {
        if (!object.IsValid() || !object.IsIndirect()) return true;
        return fSeen.insert((static_cast<uint64_t>(object.GetObjectNumber()) << 16) | object.GetGeneration()).second;
    }

private:
    std::set<uint64_t> fSeen;
};

}  // namespace

GOVCheckNaturalLanguage::GOVCheckNaturalLanguage(int32_t level) : fLevel(level) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    PublishParameters();
}

// The configuration pointers are copied as pointers, so the copy refers to the same configurations
// until its own SetUpMessages replaces them. fHitNumber is left out and starts at 0.
GOVCheckNaturalLanguage::GOVCheckNaturalLanguage(const GOVCheckNaturalLanguage& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fLevel(other.fLevel),
      fMissing(other.fMissing),
      fInvalid(other.fInvalid) {}

void GOVCheckNaturalLanguage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNaturalLanguage(0)); }

GOVisitorBase* GOVCheckNaturalLanguage::Clone() const {
    GOVCheckNaturalLanguage* clone = new GOVCheckNaturalLanguage(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckNaturalLanguage::GetName(GString& out) const { GStringTable::GetString(kGOVCheckLanguageName, out); }

void GOVCheckNaturalLanguage::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fLevel); }

void GOVCheckNaturalLanguage::LoadParameters(const GOValueDict& stored) {
    // A level that can't be loaded becomes 0, not the level held before.
    if (!GOVDocumentSupport::LoadLong(stored, 1, fLevel)) fLevel = 0;
    UpdateParameters();
}

void GOVCheckNaturalLanguage::PublishParameters() { SetParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckNaturalLanguage::UpdateParameters() { ReplaceParameter(GBuffer("Version"), GValue(fLevel)); }

void GOVCheckNaturalLanguage::ApplyParameters() {
    int32_t level = 0;
    GOVDocumentSupport::ReadParameter(*this, "Version", level);
    fLevel = level;
}

void GOVCheckNaturalLanguage::SetUpMessages() {
    // Missing and invalid languages have a configuration each, since each carries its own message.
    // GetLevel is inherited and is not the PDF/A level, which GetPDFALevel returns.
    fMissing = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMissing, kGOVCheckLanguageMissing);
    fInvalid = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fInvalid, kGOVCheckLanguageInvalid);
}

void GOVCheckNaturalLanguage::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    // The hit number tells apart hits logged on the same document. Release gives up ownership, so
    // inner does not delete the ID it passes on.
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

bool GOVCheckNaturalLanguage::IsLanguageTag(const std::string& tag, bool pdfa1) {
    // ISO 32000-1 gives the empty text the meaning "unknown"; PDF 1.4 knows
    // only RFC 1766 tags.
    if (tag.empty()) return !pdfa1;
    // Starts with one empty subtag so that back() is valid for the first character. "en-US" splits
    // into "en" and "US"; "en-" leaves an empty last subtag, which is turned down below.
    std::vector<std::string> subtags(1);
    for (char c : tag) {
        if (c == '-')
            subtags.emplace_back();
        else
            subtags.back() += c;
    }
    for (size_t i = 0; i < subtags.size(); ++i) {
        const std::string& subtag = subtags[i];
        if (subtag.empty() || subtag.size() > 8) return false;
        for (char c : subtag) {
            const unsigned char u = static_cast<unsigned char>(c);
            // The test against 0x80 keeps the result independent of the locale, which could count
            // other bytes as letters. With these rules "de-1996" passes for PDF/A-2 and fails for
            // PDF/A-1.
            const bool letter = u < 0x80 && std::isalpha(u);
            const bool digit = u < 0x80 && std::isdigit(u);
            // RFC 1766 subtags are letters; RFC 3066 lets later ones have
            // digits, never the primary tag.
            if (!letter && !(digit && i > 0 && !pdfa1)) return false;
        }
    }
    // Two letters name an ISO 639 language, three an ISO 639-2 one; "i" is
    // registered, "x" private. Longer primary tags are reserved.
    const size_t primary = subtags[0].size();
    // "x-abc" passes here and "a-bc" does not.
    if (primary == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(subtags[0][0])));
        return c == 'i' || c == 'x';
    }
    return primary == 2 || primary == 3;
}

void GOVCheckNaturalLanguage::LogMissing(const std::string& owner) {
    SetFailed();
    // The number has to be drawn before the hit is logged, because MakeObjectID reads it.
    fHitNumber = GNextSerialNumber();
    ConfigurationScope scope(*this, fMissing);
    LogHitWithText(GBuffer("LanguageOwner"), GOVLanguageText(owner));
}

void GOVCheckNaturalLanguage::LogInvalid(const std::string& tag, const std::string& owner) {
    SetFailed();
    fHitNumber = GNextSerialNumber();
    ConfigurationScope scope(*this, fInvalid);
    // Set while the scope for invalid tags is open and before the hit is logged, so the record can
    // carry the tag.
    SetRecordText(GBuffer("LanguageTag"), GOVLanguageText(tag));
    LogHitWithText(GBuffer("LanguageOwner"), GOVLanguageText(owner));
}

// The result says whether an entry exists, not whether it is good: a malformed /Lang is reported
// once here and callers do not report it again as missing. An absent or null entry gives false.
bool GOVCheckNaturalLanguage::JudgeLanguage(const GADict& dict, const std::string& owner, bool pdfa1) {
    GAObject entry;
    dict.Get(entry, GName("Lang"));
    if (!entry.IsValid() || entry.GetType() == kGANull) return false;
    bool text = false;
    std::string tag = GOVStructureTree::TextOf(entry, text);
    // A /Lang given as a name is reported whatever it spells, since text stays false; the name is
    // fetched only for the message.
    if (!text) tag = GOVStructureTree::NameOf(entry);
    if (!text || !IsLanguageTag(tag, pdfa1)) LogInvalid(tag, owner);
    return true;
}

void GOVCheckNaturalLanguage::LogDocument(GODocument* document) {
    if (!document) return;
    const bool pdfa1 = GOPDFXSupport::PDFAKindOfLevel(fLevel) != 7;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    // A /Lang of the catalog, even one reported as no tag, is the language
    // the rest inherits.
    const bool catalogLanguage = JudgeLanguage(catalog, "the document catalog", pdfa1);

    GADict root;
    const bool tagged = GOVStructureTree::GetRoot(*document, root);
    if (tagged) {
        GAObject entry;
        root.Get(entry, GName("RoleMap"));
        // A missing role map, or one that is no dictionary, becomes an empty dictionary.
        const GADict roleMap = entry.IsValid() && entry.GetType() == kGADict ? GADict(entry) : GADict();
        std::set<std::string> missing;
        GOVStructureTree::Walk(root, [&](const GOVStructureTree::Element& element) {
            const std::string owner = "structure element " + (element.type.empty() ? "without type" : element.type) +
                                      " (object " + GOVStructureTree::ObjectText(element.dict) + ")";
            // JudgeLanguage has to come first in this chain. Behind catalogLanguage or
            // languageAbove it would be skipped, and bad tags below a given language would go
            // unreported.
            if (JudgeLanguage(element.dict, owner, pdfa1) || catalogLanguage || element.languageAbove) return true;
            const bool described = GOVHasText(element.dict, "Alt") || GOVHasText(element.dict, "ActualText") ||
                                   GOVHasText(element.dict, "E");
            // An element with an Alt, ActualText or E text needs a language even without content.
            // The others need one only if they have content and do not resolve to a figure: a Span
            // with content is reported, a Figure without Alt is not.
            if (!described) {
                if (!element.hasContent) return true;
                std::string resolved;
                if (GOVStructureTree::Resolve(roleMap, element.type, pdfa1, resolved) ==
                        GOVStructureTree::Role::kStandard &&
                    resolved == "Figure")
                    return true;
            }
            // The first element of each type stands for the others.
            if (missing.insert(element.type).second) LogMissing(owner);
            return true;
        });
    }
    // Returning only now lets the tags in the structure tree be judged even when the catalog names
    // a language.
    if (catalogLanguage) return;

    const int32_t pages = document->GetPageCount();
    for (int32_t p = 0; p < pages; ++p) {
        GSharedObject<GOPage> page = document->GetPage(p);
        if (!page) continue;
        GAObject annots;
        page->GetDict().Get(annots, GName("Annots"));
        if (!annots.IsValid() || annots.GetType() != kGAArray) continue;
        const GAArray list(annots);
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            GAObject annot;
            list.Get(annot, i);
            if (!annot.IsValid() || annot.GetType() != kGADict) continue;
            const GADict dict(annot);
            if (!GOVHasText(dict, "Contents")) continue;
            GAObject contents;
            dict.Get(contents, GName("Contents"));
            // With no structure root GOVStructureLanguage gives false, so in an untagged document
            // only the escape can spare an annotation.
            if (GOVHasLanguageEscape(contents) || GOVStructureLanguage(root, dict)) continue;
            GAObject subtype;
            dict.Get(subtype, GName("Subtype"));
            const std::string kind = GOVStructureTree::NameOf(subtype);
            // Every such annotation is reported, unlike structure elements, which are reported
            // once per type. Page indices start at 0, hence the + 1 in the text.
            LogMissing("annotation " + (kind.empty() ? std::string("without subtype") : kind) + " (object " +
                       GOVStructureTree::ObjectText(annot) + ") on page " + std::to_string(p + 1));
        }
    }

    GAObject outlines;
    catalog.Get(outlines, GName("Outlines"));
    if (!outlines.IsValid() || outlines.GetType() != kGADict) return;
    GOVSeen seen;
    // Marks the outline root as seen, so an item that links back to an indirect root does not make
    // it an item.
    seen.First(outlines);
    std::vector<GAObject> pending;
    GAObject first;
    GADict(outlines).Get(first, GName("First"));
    if (first.IsValid() && first.GetType() == kGADict) pending.push_back(first);
    while (!pending.empty()) {
        const GAObject item = pending.back();
        pending.pop_back();
        if (!seen.First(item)) continue;
        const GADict dict(item);
        GAObject next, child, title;
        dict.Get(next, GName("Next"));
        // Next is pushed before the first child, so the child is popped first and items come in
        // reading order. If A has child A1 and sibling B, the order is A, A1, B. Both links are
        // followed before the title is judged, so an item without a title still leads on to the
        // rest.
        if (next.IsValid() && next.GetType() == kGADict) pending.push_back(next);
        dict.Get(child, GName("First"));
        if (child.IsValid() && child.GetType() == kGADict) pending.push_back(child);
        dict.Get(title, GName("Title"));
        bool ok = false;
        const std::string text = GOVStructureTree::TextOf(title, ok);
        if (!ok || text.empty() || GOVHasLanguageEscape(title) || GOVStructureLanguage(root, dict)) continue;
        LogMissing("outline item \"" + text + "\"");
    }
}
