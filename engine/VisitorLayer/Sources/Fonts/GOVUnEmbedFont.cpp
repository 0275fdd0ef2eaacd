/*
 * Takes embedded font programs away from texts and records what became of each one. ChangeTextBase
 * is the entry for a text: it either points the text at a stripped copy of its font or lets a
 * replacer rewrite the text, then logs the result under a configuration made by SetUpMessages,
 * which therefore has to run first. Copies, replacers and installed-font answers are kept in maps
 * keyed by the font's PDF object, so texts that share a font share the work, and FinishRun empties
 * these maps. WriteRecordReport later turns the logged records into report lines, using the font
 * name stored with the hit.
 */
#include "GOVUnEmbedFont.h"

#include <string>
#include <vector>

#include "GADict.h"
#include "GAShallowCloneStrategy.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFFont.h"
#include "GFFontNames.h"
#include "GFFontSystem.h"
#include "GName.h"
#include "GrValueStringID.h"
#include "GOFontResource.h"
#include "GOObjectFactory.h"
#include "GOSimpleFontResource.h"
#include "GOTextBase.h"
#include "GOType0FontResource.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVFontReplacer.h"
#include "GOVInformEntry.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVUnEmbedName = 410265;
constexpr uint32_t kGOVUnEmbedCertify = 0x6000;
constexpr int32_t kGOVUnEmbedFailedCategory = 14;
// Its text is compared with the message a replacer hands back; that comparison is how
// ChangeTextBase tells a width change from other outcomes.
constexpr int32_t kGOVUnEmbedWidthChanged = 1114019;
// This id and the next are the reasons attached to a failed hit as "ExtraInfo".
constexpr int32_t kGOVUnEmbedNotReliableInfo = 4301179;
constexpr int32_t kGOVUnEmbedWidthInfo = 4301180;
constexpr const char* kGOVUnEmbedParameter = "FailIfUnsafe";
// The key under which ChangeTextBase logs the font name and WriteRecordReport reads it back; both
// must use the same one or the report gets no lines.
constexpr const char* kGOVUnEmbedFontName = "FontName";
// The report lines: "Unembedded font %1" and its emulated-fonts form.
constexpr int32_t kGOVUnEmbedLine = 301060;
constexpr int32_t kGOVUnEmbedEmulatedLine = 301061;
// Changed: the change logger hears of it. This fix writes its own records
// (one of five messages, with the font's name), so the family's plain hit
// under the visitor's own configuration is not asked for.
constexpr int32_t kGOVUnEmbedChanged = 2;

// The messages of the two identities: unembedded, no system font, encoding
// not reliable, width changed, failed.
struct GOVUnEmbedMessages {
    int32_t identity;
    int32_t messages[5];
};
constexpr GOVUnEmbedMessages kGOVUnEmbedPlain = {1035, {4301060, 4301171, 4301172, 4301173, 4301177}};
constexpr GOVUnEmbedMessages kGOVUnEmbedEmulated = {1037, {4301061, 4301174, 4301175, 4301176, 4301178}};

// The format classes of the installed-font lookup for a kind, in order.
std::vector<const char*> GOVUnEmbedFormats(int32_t kind) {
    // The kinds are the answers of SystemFontKind. Order matters because FindSystemFont stops at
    // the first match: kind 5 tries FontOTFCFF before FontType1, kind 4 the other way round.
    switch (kind) {
        case 5: return {"FontOTFCFF", "FontType1"};
        case 6:
        case 3: return {"FontTrueType"};
        case 4: return {"FontType1", "FontOTFCFF"};
        // One entry rather than an empty list, so the format loop in FindSystemFont still runs
        // once for each name.
        default: return {""};
    }
}

// The font's name as the installed fonts are named: without a subset tag;
// for a composite font the descendant's name.
std::string GOVUnEmbedLookupName(GOFontResource* font) {
    // The reported name is the fallback: it stays when a composite font has no descendant, the
    // descendant has no BaseFont, or nothing is left of that name after the prefix is stripped.
    std::string name = GOVFontFacts::ReportName(font).ToStdString(GPlatformEncoding::Default());
    if (GOType0FontResource* composite = dynamic_cast<GOType0FontResource*>(font)) {
        GADict descendant;
        std::string base;
        if (composite->GetDescendant(descendant) && gofont::GetName(descendant, "BaseFont", base)) {
            GBuffer bytes(base.data(), static_cast<int32_t>(base.size()));
            GOFontResource::StripSubsetPrefix(bytes);
            if (bytes.Length() > 0) name.assign(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
        }
    }
    return name;
}

}  // namespace

// Members are initialized before the body runs, so PublishParameters publishes "FailIfUnsafe" as
// true. The call reaches this class's own version, since a constructor does not dispatch to a
// derived class.
GOVUnEmbedFont::GOVUnEmbedFont(bool variant) : fVariant(variant) {
    // Every content container, text clips and font resources.
    for (int32_t kind : {85, 26, 34}) GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(variant ? kGOVUnEmbedEmulated.identity : kGOVUnEmbedPlain.identity);
    SetCertifyCategory(kGOVUnEmbedCertify);
    PublishParameters();
}

// Used by Clone. Copies, installed-font answers, reported names and the configuration pointers
// start empty in the new object, so it needs its own SetUpMessages call. The replacers are shared
// pointers: both objects then work with the same replacer instances.
GOVUnEmbedFont::GOVUnEmbedFont(const GOVUnEmbedFont& other)
    : GOVDefaultChange(other),
      fVariant(other.fVariant),
      fFailIfUnsafe(other.fFailIfUnsafe),
      fReplacers(other.fReplacers) {}

GOVUnEmbedFont::~GOVUnEmbedFont() = default;

void GOVUnEmbedFont::Register() {
    GOVRegistry::RegisterPrototype(new GOVUnEmbedFont(false));
    GOVRegistry::RegisterPrototype(new GOVUnEmbedFont(true));
}

void GOVUnEmbedFont::GetName(GString& out) const { GStringTable::GetString(kGOVUnEmbedName, out); }

// The default needs no stored value: true is written as version 1 alone, and false as a bool under
// key 0 with version 2. LoadParameters relies on this pairing.
void GOVUnEmbedFont::SaveParameters(GOValueDict& stored) {
    if (fFailIfUnsafe) {
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutBool(0, false);
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVUnEmbedFont::LoadParameters(const GOValueDict& stored) {
    // Reset first, so loading version 1 into an object that was set to false still gives true, and
    // a value that TakeBool leaves untouched has the default.
    fFailIfUnsafe = true;
    if (GetStoredVersion(stored) != 1) GOVDocumentSupport::TakeBool(stored, 0, fFailIfUnsafe);
    // Brings the published parameter in line with the field just loaded.
    UpdateParameters();
}

void GOVUnEmbedFont::PublishParameters() { SetParameter(GBuffer(kGOVUnEmbedParameter), GValue(fFailIfUnsafe)); }

void GOVUnEmbedFont::UpdateParameters() { ReplaceParameter(GBuffer(kGOVUnEmbedParameter), GValue(fFailIfUnsafe)); }

void GOVUnEmbedFont::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVUnEmbedParameter, fFailIfUnsafe);
}

void GOVUnEmbedFont::SetUpMessages() {
    const GOVUnEmbedMessages& texts = fVariant ? kGOVUnEmbedEmulated : kGOVUnEmbedPlain;
    // The slots stand in the order of the first four messages of GOVUnEmbedMessages; moving one
    // without the other would attach a wrong text to an outcome.
    GrRecordConfiguration** slots[] = {&fUnembedded, &fNoSystemFont, &fNotReliable, &fWidthChanged};
    for (int32_t i = 0; i < 4; ++i) {
        *slots[i] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(*slots[i], texts.messages[i]);
    }
    // Failures get a category of their own instead of the visitor's level. WriteRecordReport
    // compares the record's level field with the same constant to leave failures out.
    fFailed = CreateConfiguration(GetLevel(), kGOVUnEmbedFailedCategory);
    SetConfigurationMessage(fFailed, texts.messages[4]);
}

// fInstalled is keyed by the addresses of objects that fCopies keeps alive, so the two are cleared
// together; an entry left behind could answer for a later object at the same address. Replacers
// given through SetReplacer go too and must be given again for another run.
void GOVUnEmbedFont::ClearWorkingState() {
    fReplacers.clear();
    fCopies.clear();
    fInstalled.clear();
}

void GOVUnEmbedFont::PrepareRun() {
    GOVDefaultChange::PrepareRun();
}

// The names already reported are not part of the working state and survive this call.
void GOVUnEmbedFont::FinishRun() {
    ClearWorkingState();
    GOVDefaultChange::FinishRun();
}

int32_t GOVUnEmbedFont::SystemFontKind(GOFontResource* font) {
    // Tested before the font type, so a composite font whose descendant kind is neither 1 nor 2
    // answers 0 at once. A null font fails the cast and is caught below.
    if (GOType0FontResource* composite = dynamic_cast<GOType0FontResource*>(font)) {
        switch (composite->GetDescendantKind()) {
            case 1: return 5;
            case 2: return 6;
            default: return 0;
        }
    }
    if (!font) return 0;
    switch (font->GetFontType()) {
        case GOFontResource::kTrueType: return 3;
        case GOFontResource::kType1: return 4;
        default: return 0;
    }
}

bool GOVUnEmbedFont::FindSystemFont(GOFontResource* font, GFFont& out) {
    if (!font) return false;
    const std::string name = GOVUnEmbedLookupName(font);
    if (name.empty()) return false;
    // The font's own name comes first and the alternatives after it, so an exact match wins over
    // an alias.
    std::vector<std::string> names(1, name);
    for (const std::string& other : GFAlternativeFontNames(name)) names.push_back(other);
    GFParsedStreamManager* manager = GFFontSystem::GetManager();
    // Every format is tried for a name before the next name. With kind 5 and one alternative the
    // order is name as FontOTFCFF, name as FontType1, alternative as FontOTFCFF, alternative as
    // FontType1.
    for (const std::string& each : names)
        for (const char* format : GOVUnEmbedFormats(SystemFontKind(font)))
            if (manager->FindFont(each, format, false, out)) return true;
    return false;
}

bool GOVUnEmbedFont::NeedsCare(GOFontResource* font) {
    if (GOType0FontResource* composite = dynamic_cast<GOType0FontResource*>(font)) {
        std::string registry, ordering;
        composite->GetCIDSystemInfo(registry, ordering);
        // rfind with position 0 can match only at the start, so these are prefix tests: an
        // ordering of "Identity-X" counts as well. Missing values are empty strings here and fail
        // the test.
        if (registry.rfind("Adobe", 0) == 0 && ordering.rfind("Identity", 0) == 0) return true;
        // Outside the Identity orderings only descendant kind 2 needs care, and only while no CMap
        // is loaded for the font.
        return composite->GetDescendantKind() == 2 && !composite->GetCMap().IsLoaded();
    }
    if (GOSimpleFontResource* simple = dynamic_cast<GOSimpleFontResource*>(font))
        return simple->GetEncodingName() == "BuiltInEncoding" || simple->HasDelegateEncoding();
    return false;
}

// Looks up without creating. Indexing the map instead would insert an empty slot, which a const
// method cannot do.
GOVFontReplacer* GOVUnEmbedFont::FindReplacer(GOFontResource* font) const {
    if (!font) return nullptr;
    auto found = fReplacers.find(font->GetObject().GetObjectImp());
    return found == fReplacers.end() ? nullptr : found->second.get();
}

GOFontResource* GOVUnEmbedFont::FindCopy(GOFontResource* font) const {
    if (!font) return nullptr;
    auto found = fCopies.find(font->GetObject().GetObjectImp());
    return found == fCopies.end() ? nullptr : found->second.Get();
}

// Overwrites an earlier entry for the same font. A null replacer leaves an empty slot, which
// ReplacerFor fills as if nothing had been given.
void GOVUnEmbedFont::SetReplacer(GOFontResource* font, std::shared_ptr<GOVFontReplacer> replacer) {
    if (font) fReplacers[font->GetObject().GetObjectImp()] = std::move(replacer);
}

GOVFontReplacer* GOVUnEmbedFont::ReplacerFor(GOFontResource* font) {
    // A reference into the map, so every assignment below is cached at once. Map references stay
    // valid when other entries are added. The font must not be null.
    std::shared_ptr<GOVFontReplacer>& slot = fReplacers[font->GetObject().GetObjectImp()];
    if (slot) return slot.get();
    GFFont program;
    const GString name = GOVFontFacts::ReportName(font);
    if (!FindSystemFont(font, program)) {
        // The failure is cached as a replacer too, so the fonts are searched once for this font
        // and not again for each of its texts.
        slot.reset(new GOVFailingFontReplacer(GString()));
        return slot.get();
    }
    try {
        // Not embedded, either encoding kind; with "FailIfUnsafe" every
        // character must have a glyph and the widths must stay.
        slot = std::shared_ptr<GOVFontReplacer>(
            GOVMakeFontReplacer(name, program, 1, 1, 1, fFailIfUnsafe ? 1 : 0, fFailIfUnsafe ? 0 : 1).release());
    } catch (const GException&) {
        // A replacer that could not be built is treated like a missing installed font, and the
        // exception does not reach the text being changed.
        slot.reset(new GOVFailingFontReplacer(GString()));
    }
    return slot.get();
}

GOFontResource* GOVUnEmbedFont::CopyFor(GOFontResource* font) {
    // The slot is filled only after a font resource was made; after a failure it stays empty and
    // the next text with this font tries again.
    GSharedObject<GOFontResource>& slot = fCopies[font->GetObject().GetObjectImp()];
    if (slot) return slot.Get();
    // A dictionary of the font's own: the original stays with the texts
    // that keep their embedded font.
    GAObject copy(font->GetObject());
    GAShallowCloneStrategy shallow;
    // Has to come before the font resource is made: until the clone, the handle refers to the
    // original's object, and removing the program would hit the original as well.
    copy.Clone(shallow, copy.GetDoc());
    if (copy.GetType() != kGADict) return nullptr;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOFontResource* made = factory ? factory->CreateFontResource(GADict(copy)) : nullptr;
    if (!made) return nullptr;
    slot = made;
    made->RemoveEmbeddedFontProgram();
    return made;
}

int32_t GOVUnEmbedFont::ChangeTextBase(GOTextBase* text) {
    GOFontResource* font = GOVFontFacts::FontOf(text);
    // A Type 3 font's glyphs are its own procedures: there is no program to
    // take out.
    if (!font || font->IsType3() || !GOVFontFacts::IsEmbedded(font)) return 0;
    const GString fontName = GOVFontFacts::ReportName(font);
    GrRecordConfiguration* chosen = nullptr;
    int32_t extra = 0;
    int32_t answer = 0;
    // Without special care the character codes can stay as they are, and exchanging the font
    // resource is enough.
    if (!NeedsCare(font)) {
        GOFontResource* copy = CopyFor(font);
        // No copy means no change and no record; the text keeps its font.
        if (!copy) return 0;
        text->SetFont(copy);
        chosen = fUnembedded;
        answer = kGOVUnEmbedChanged;
    } else {
        GOVFontReplacer* replacer = ReplacerFor(font);
        GString message;
        const bool replaced = replacer->Replace(text, message);
        const GString widthChanged = GStringTable::GetString(kGOVUnEmbedWidthChanged);
        if (replaced) {
            chosen = message == widthChanged ? fWidthChanged : fUnembedded;
            answer = kGOVUnEmbedChanged;
        } else if (message == widthChanged) {
            // A width failure leaves the text alone whatever "FailIfUnsafe" says, because this
            // test comes before the one on that setting.
            chosen = fFailed;
            extra = kGOVUnEmbedWidthInfo;
        } else if (!fFailIfUnsafe) {
            // The replacer failed for another reason and the setting allows going on: the program
            // is removed without re-encoding, and the record says that the encoding is not
            // reliable.
            GOFontResource* copy = CopyFor(font);
            if (!copy) return 0;
            text->SetFont(copy);
            chosen = fNotReliable;
            answer = kGOVUnEmbedChanged;
        } else {
            chosen = fFailed;
            extra = kGOVUnEmbedNotReliableInfo;
        }
    }
    // Only a plain success is checked for an installed font; the width and reliability messages
    // are kept as they are. The font looked up is the one the text has now, not the one it came
    // with.
    if (chosen == fUnembedded) {
        GOFontResource* copy = text->GetFont();
        const void* key = copy ? copy->GetObject().GetObjectImp() : nullptr;
        auto known = fInstalled.find(key);
        if (known == fInstalled.end()) {
            GFFont installed;
            known = fInstalled.emplace(key, FindSystemFont(copy, installed)).first;
        }
        // Only the message changes. The text has already been given its new font, so the answer
        // still reports a change.
        if (!known->second) chosen = fNoSystemFont;
    }
    if (chosen) {
        // The reason goes with the hit, as the font name does: put on the
        // configuration it would stand for every failure of the run, the
        // last one's reason for all.
        ConfigurationScope scope(*this, chosen);
        // The reason is logged only after the hit itself was, and only for the two failure cases;
        // extra is 0 in the others.
        if (LogHitWithText(GBuffer(kGOVUnEmbedFontName), fontName) && extra != 0)
            LogValue(GName("ExtraInfo"), GAutoPtr<GrValue>(new GrValueStringID(extra)));
    }
    return answer;
}

bool GOVUnEmbedFont::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t level = 0;
    // Answers true like every other path here, so a skipped record is not told apart from a
    // written one.
    if (record.GetLong(GOVDocumentSupport::kFieldLevel, level) && level == kGOVUnEmbedFailedCategory) return true;
    // The name the hit was logged with, in the form the value keeps itself.
    GString name;
    if (!GOVInformEntry::GetText(record, kGOVUnEmbedFontName, name)) return true;
    // Compares names, not font objects: records for A, A and B give two lines, even if the two A
    // records came from different fonts.
    for (int32_t i = 0; i < fReportedNames.Count(); ++i)
        if (fReportedNames[i] == name) return true;
    fReportedNames.Append(name);
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed,
                                  GOVDocumentSupport::FormatText(fVariant ? kGOVUnEmbedEmulatedLine : kGOVUnEmbedLine,
                                                                 name));
    return true;
}
