/*
 * Resolves a string id to text, with fallback texts that travel with the value. SetID fills those
 * from the string tables, Write saves them under their language codes, and Read brings back the
 * English one and the one for the language current at that time. GetText asks the tables first and
 * uses the stored texts only when they do not know the id.
 */
#include "GrValueStringID.h"

#include "GADict.h"
#include "GASCIIEncoding.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrValueVisitor.h"

namespace {

const GString& GrStringIDEnglish() {
    static const GString english("enUS");
    return english;
}

}  // namespace

GBuffer GrValueStringID::CurrentLanguage() {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    return language.Converted(GASCIIEncoding::Instance());
}

GAutoPtr<GrValue> GrValueStringID::Clone() const {
    // The constructor's lookup for id 0 is overwritten at once: CopyFrom replaces all four fields,
    // so texts read from a document survive the copy.
    GrValueStringID* copy = new GrValueStringID(0);
    copy->CopyFrom(*this);
    return GAutoPtr<GrValue>(copy);
}

void GrValueStringID::CopyFrom(const GrValueStringID& other) {
    fID = other.fID;
    fLocalText = other.fLocalText;
    fLanguage = other.fLanguage;
    fEnglishText = other.fEnglishText;
}

void GrValueStringID::SetID(int32_t id) {
    fID = id;
    GStringTable::GetLanguageString(GrStringIDEnglish(), id, fEnglishText);
    const GBuffer language = CurrentLanguage();
    if (language != GBuffer("enUS")) {
        GStringTable::GetString(id, fLocalText);
        fLanguage = language;
    } else {
        fLocalText.Clear();
        // An empty fLanguage marks that no local text is held; GetText and Write both test it.
        fLanguage.Clear();
    }
}

GString GrValueStringID::GetText() const {
    GString text;
    if (GStringTable::GetString(fID, text)) return text;
    if (!fLanguage.IsEmpty() && CurrentLanguage() == fLanguage) return fLocalText;
    return fEnglishText;
}

void GrValueStringID::Read(const GAObject& object) {
    const GADict dict(object);
    GANumber id;
    dict.GetNumber(id, GName("StringID"));
    fID = id.GetLong();
    GAString english;
    dict.GetString(english, GName("enUS"));
    english.GetText(fEnglishText);
    fLocalText.Clear();
    fLanguage.Clear();
    const GBuffer language = CurrentLanguage();
    if (language != GBuffer("enUS") && !language.IsEmpty()) {
        GAObject local;
        dict.Get(local, GName(language));
        // A dictionary with "enUS" and "deDE" read while "frFR" is current yields no string here,
        // so fLanguage stays empty and GetText can fall back to English.
        if (local.GetType() == kGAString) {
            GAString(local).GetText(fLocalText);
            fLanguage = language;
        }
    }
}

GAObject GrValueStringID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "StringID", kGADirect);
    dict.Put(GName("StringID"), GANumber(doc, fID, kGADirect));
    dict.Put(GName("enUS"), GAString(doc, fEnglishText, kGADirect));
    if (!fLanguage.IsEmpty()) dict.Put(GName(fLanguage), GAString(doc, fLocalText, kGADirect));
    return dict;
}

bool GrValueStringID::IsEqual(const GrValue& other) const {
    return other.GetKind() == kStringID && static_cast<const GrValueStringID&>(other).fID == fID;
}

bool GrValueStringID::IsLess(const GrValue& other) const {
    bool less = false;
    if (OrderByKind(other, less)) return less;
    // Order follows the shown text and so can change with the current language, while equality and
    // hash go by the id.
    return GetText() < static_cast<const GrValueStringID&>(other).GetText();
}

void GrValueStringID::Accept(GrValueVisitor& visitor) const { visitor.VisitStringID(*this); }
