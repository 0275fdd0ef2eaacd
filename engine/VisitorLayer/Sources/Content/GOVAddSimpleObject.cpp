/*
 * Draws one configurable object, a shape or a line of text, on a page and lets follow-up steps of
 * the same action align it. Settings live in fields that are mirrored as named parameters and
 * stored in a value dictionary, so a change to a field has to reach both forms. AppendExpansion
 * wraps a clone of the action in the steps that mark, select and move what the clone adds. During
 * a run, PrepareRun clears the cached font, then AddBeginPage builds the object for a page and
 * hands it to Append, directly for lines and through Place for the rest. Text first passes
 * PrepareFont, which caches either a usable font or a failure code for the current document, and
 * MakeText relies on that font.
 */
#include "GOVAddSimpleObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GEncoding.h"
#include "GException.h"
#include "GFEncoding.h"
#include "GFEncodingNormalizer.h"
#include "GFFont.h"
#include "GMatrixBase.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContainerFile.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOElement.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVChangeMove.h"
#include "GOVChangePosition.h"
#include "GOVFontFacts.h"
#include "GOVPDFXOutputIntentSettings.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVVariableTranslator.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVAddSimpleName = 471500;
constexpr int32_t kGOVAddSimpleDescription = 471501;
constexpr int32_t kGOVAddSimpleKindTexts = 471510;
constexpr uint32_t kGOVAddSimpleCertify = 0x0C01F080;
// The numbers ending in Hit belong to records written during a run, and TextFailure and
// fRunFailure also use them as failure codes, with 0 for no failure. The 4715xx texts further down
// are what IsReady shows before a run, so a new kind of text failure needs a number in both
// groups.
constexpr int32_t kGOVAddSimpleAdded = 4308105;
constexpr int32_t kGOVAddSimpleNoFontHit = 4308192;
constexpr int32_t kGOVAddSimpleUnusableHit = 4308193;
constexpr int32_t kGOVAddSimpleMissingHit = 4308194;
constexpr int32_t kGOVAddSimpleNoEncodingHit = 4308195;
constexpr int32_t kGOVAddSimpleLine = 308105;
constexpr int32_t kGOVAddSimpleNoPaint = 471554;
constexpr int32_t kGOVAddSimpleNoFont = 471550;
constexpr int32_t kGOVAddSimpleNoText = 471551;
constexpr int32_t kGOVAddSimpleMissing = 471556;
constexpr int32_t kGOVAddSimpleNoEncoding = 471557;
// Holds the offset of the legacy variable form. It is written for stored versions 2 and 3 and
// removed for version 1.
constexpr int32_t kGOVAddSimpleOffsetKey = 16;
const char* const kGOVAddSimpleSampleName = "AddSimpleObject";
const char* const kGOVAddSimpleFontParameter = "Font";
// Control-point offset of a quarter ellipse, as a fraction of the width
// or height.
constexpr double kGOVAddSimpleKappa = 0.276;

// A number outside the range from media box to bleed box falls back to the media box, so a stray
// stored or published value is not cast to an enumerator that does not exist.
GOPage::PageBoxType GOVAddSimpleBox(int32_t box) {
    return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? static_cast<GOPage::PageBoxType>(box)
                                                                 : GOPage::kMediaBox;
}

// A colour switched on without a space paints black.
GOColorSpec GOVAddSimpleUsable(const GOColorSpec& color) {
    if (color.HasColorSpace()) return color;
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOColorNValue(1));
}

// Keeps the encoding the normalizer chose for the characters (owned by the
// normalizer).
class GOVAddSimpleEncodingMaker : public GFEncodingNormalizerPDF {
public:
    GOVAddSimpleEncodingMaker() : GFEncodingNormalizerPDF(kSimpleOnly) {}
    GFEncoding* GetEncoding() const { return fEncoding; }

protected:
    // Reporting success accepts the encoding as offered. Since the pointer belongs to the
    // normalizer, it has to be used while the maker still exists.
    bool ApplyEncoding(const GBuffer&, GFEncoding* encoding, bool) override {
        fEncoding = encoding;
        return true;
    }
    // Forgets an encoding kept earlier, so that MakeFontForText sees null and gives up.
    void NormalizationFailed() override { fEncoding = nullptr; }

private:
    GFEncoding* fEncoding = nullptr;
};
}  // namespace

// Limits the action to pages and publishes the default field values last, once the members hold
// them.
GOVAddSimpleObject::GOVAddSimpleObject() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddSimpleCertify);
    PublishParameters();
}

// Clone depends on this list, so a new field has to be added here or the clone placed in the
// program silently runs with its default. The record configurations are copied as plain pointers
// and shared with the source. The run state is copied too, and PrepareRun clears it before it is
// used.
GOVAddSimpleObject::GOVAddSimpleObject(const GOVAddSimpleObject& other)
    : GOVDefaultAdd(other),
      fObject(other.fObject),
      fForeground(other.fForeground),
      fObjectRelative(other.fObjectRelative),
      fBoxRelative(other.fBoxRelative),
      fBox(other.fBox),
      fBoxOffset(other.fBoxOffset),
      fFrom(other.fFrom),
      fTo(other.fTo),
      fWidth(other.fWidth),
      fHeight(other.fHeight),
      fText(other.fText),
      fFontSize(other.fFontSize),
      fStrokeWidth(other.fStrokeWidth),
      fFillColor(other.fFillColor),
      fHasFillColor(other.fHasFillColor),
      fStrokeColor(other.fStrokeColor),
      fHasStrokeColor(other.fHasStrokeColor),
      fFont(other.fFont),
      fNoFont(other.fNoFont),
      fUnusable(other.fUnusable),
      fMissing(other.fMissing),
      fNoEncoding(other.fNoEncoding),
      fPreparedFor(other.fPreparedFor),
      fPrepared(other.fPrepared),
      fRunFailure(other.fRunFailure) {
    PublishParameters();
}

GOVAddSimpleObject::~GOVAddSimpleObject() = default;

void GOVAddSimpleObject::Register() { GOVRegistry::RegisterPrototype(new GOVAddSimpleObject()); }

void GOVAddSimpleObject::GetName(GString& out) const { GStringTable::GetString(kGOVAddSimpleName, out); }

// Appends a text chosen by the kind to the general description. For example, kText is 4 and takes
// string 471510 + 4 = 471514.
void GOVAddSimpleObject::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVAddSimpleDescription, out);
    GString kind;
    GStringTable::GetString(kGOVAddSimpleKindTexts + fObject, kind);
    out = out + kind;
}

bool GOVAddSimpleObject::IsReady(GString& message) {
    // A line has no area to fill, so a fill colour alone does not make it ready, while the other
    // kinds need just one of the two colours.
    if ((!fHasFillColor && !fHasStrokeColor) || (fObject == kLine && !fHasStrokeColor)) {
        GStringTable::GetString(kGOVAddSimpleNoPaint, message);
        return false;
    }
    // A kind outside 1 to 3 is treated as text here, and AddBeginPage makes the same choice. The
    // two tests have to stay in step.
    if (fObject >= kLine && fObject <= kEllipse) return true;
    int32_t failure = 0;
    if (!fFont) {
        failure = kGOVAddSimpleNoFont;
    } else if (fText.IsEmpty()) {
        failure = kGOVAddSimpleNoText;
    } else {
        // This checks the text as typed, with its variables not yet replaced. The values of a page
        // can still fail later, which is why MakeText checks again. The run code is then mapped to
        // its dialog text, for example 4308195 to 471557.
        const int32_t text = TextFailure(fFont.Get(), fText);
        failure = text == kGOVAddSimpleNoEncodingHit ? kGOVAddSimpleNoEncoding
                  : text == kGOVAddSimpleMissingHit  ? kGOVAddSimpleMissing
                                                     : 0;
    }
    if (failure == 0) return true;
    GStringTable::GetString(failure, message);
    return false;
}

bool GOVAddSimpleObject::EncodeText(GOFontResource* font, const GString& text, GBuffer& out) {
    // Clearing first means that a font without an encoding leaves an empty buffer. After any false
    // result the caller should not use the codes.
    out.Clear();
    const GEncoding* encoding = font ? font->GetTextEncoding() : nullptr;
    if (!encoding) return false;
    return text.ConvertTo(out, encoding) == kEncodingExact;
}

GOFontResource* GOVAddSimpleObject::MakeFontForText(const GFFont& program, const GString& name, const GString& text,
                                                    const GADoc& document, bool embed) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory || program.IsEmpty()) return nullptr;
    try {
        // The maker has to outlive the call that creates the font resource, because the encoding
        // it returns is owned by the normalizer base.
        GOVAddSimpleEncodingMaker maker;
        maker.NormalizeCharacters(GFCharactersOf(text), program, embed, 0);
        const GFEncoding* encoding = maker.GetEncoding();
        if (!encoding) return nullptr;
        return factory->CreateFontResourceForEncoding(document, *encoding, name.Converted(GUTF8Encoding::Instance()),
                                                      embed ? 2 : 1);
    } catch (const GException&) {
        return nullptr;
    }
}

GOFontResource* GOVAddSimpleObject::RemakeFontForText(GOFontResource* font, const GString& text) {
    if (!font) return nullptr;
    const GADoc document = font->GetDocument();
    GString name;
    font->GetFontName(name, 1);
    try {
        if (GOVFontFacts::IsEmbedded(font)) {
            // A Type 3 font draws its glyphs with content streams and has no font program from
            // which a new encoding could be built.
            if (font->IsType3()) return nullptr;
            return MakeFontForText(font->GetFont(), name, text, document, true);
        }
        // An installed font stands in only for the whole font, not a subset.
        if (GOVFontFacts::IsSubset(font)) return nullptr;
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        return factory ? factory->CreateFontResourceByName(name, document, 1, text, nullptr, 0, false) : nullptr;
    } catch (const GException&) {
        return nullptr;
    }
}

// The order matters. Old last-added marks are cleared first, so that the later selection finds
// just the object drawn by the clone, and each of the two selections is closed by its own pop. A
// line stops after the clone because AddBeginPage already gives it its final position. Other kinds
// are drawn near the origin, aligned by the move steps, and shifted by the box offset last, since
// aligning after the shift would undo it.
void GOVAddSimpleObject::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    AppendStep(out, new GOVSetLastAdded(false));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
    AppendStep(out, Clone());
    if (fObject == kLine) return;
    AppendStep(out, new GOVSelectLastAdded());
    GOVChangeMove(fObjectRelative, fBoxRelative, fBox, true).AppendExpansion(out);
    AppendStep(out, new GOVChangePosition(fBoxOffset.x, fBoxOffset.y, GOPage::kCropBox));
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kPop));
}

void GOVAddSimpleObject::SaveParameters(GOValueDict& stored) {
    stored.PutLong(0, fObject);
    stored.PutBool(1, fForeground);
    stored.PutLong(2, fObjectRelative);
    stored.PutLong(3, fBoxRelative);
    stored.PutLong(4, fBox);
    stored.PutPoint(5, fBoxOffset);
    stored.PutPoint(6, fFrom);
    stored.PutPoint(7, fTo);
    stored.PutDouble(8, fWidth);
    stored.PutDouble(9, fHeight);
    // Stores the text under the lowest version that can express it. A text that converts to the
    // legacy form with offset 0 is version 1, one that converts with another offset is version 2,
    // and one that does not convert is version 3. The conversion works on a copy and may have
    // changed it before failing, so the failure branch restores both text and offset.
    GString text = fText;
    int32_t offset = 0;
    int32_t version = 3;
    if (GOVVariableTranslator::ToLegacy(text, offset)) {
        version = offset == 0 ? 1 : 2;
    } else {
        text = fText;
        offset = 0;
    }
    stored.PutString(10, text);
    stored.PutDouble(11, fFontSize);
    stored.PutDouble(12, fStrokeWidth);
    if (version >= 2) {
        stored.PutLong(kGOVAddSimpleOffsetKey, offset);
    } else {
        // Removes an offset left by an earlier save into the same dictionary, so that version 1
        // data carries no such key.
        stored.Remove(kGOVAddSimpleOffsetKey);
    }
    int32_t key = kObjectsKey;
    GOContainerFile* container = GetValueContainer();
    // A colour without a space is replaced before saving even when it is switched off, so both
    // samples can be stored. The two flags keep track of whether each colour is in use.
    SaveFillStrokeColors(stored, container, key, GBuffer(kGOVAddSimpleSampleName), GOVAddSimpleUsable(fFillColor),
                         fHasFillColor, GOVAddSimpleUsable(fStrokeColor), fHasStrokeColor);
    // The font as a one-character text set in it, after the two colours.
    const int32_t fontKey = kObjectsKey + 2;
    if (!fFont || !container) {
        // Without this, a font stored earlier would come back on the next load although the action
        // no longer has one.
        stored.Remove(fontKey);
    } else {
        const GBuffer name = SampleName(stored, *container, fontKey, GBuffer(kGOVAddSimpleSampleName));
        GOText sample(GString("A"), fFont.Get());
        container->StoreObject(name, &sample);
    }
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
}

void GOVAddSimpleObject::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // Data from a newer version, such as 4 when this class knows 3, is left unread. The fields
    // keep their values and are just published again.
    if (version > GetVersion()) {
        UpdateParameters();
        return;
    }
    int32_t offset = 0;
    // Version 1 has no offset key, and its texts are converted with offset 0.
    if (version >= 2) stored.GetLong(kGOVAddSimpleOffsetKey, offset);
    stored.GetLong(0, fObject);
    GOVPageBoxSupport::LoadBool(stored, 1, fForeground);
    stored.GetLong(2, fObjectRelative);
    stored.GetLong(3, fBoxRelative);
    stored.GetLong(4, fBox);
    stored.GetPoint(5, fBoxOffset);
    stored.GetPoint(6, fFrom);
    stored.GetPoint(7, fTo);
    GOVPageBoxSupport::LoadDouble(stored, 8, fWidth);
    GOVPageBoxSupport::LoadDouble(stored, 9, fHeight);
    // Versions 1 and 2 hold the legacy form of the variables and are converted with the stored
    // offset. Version 3 text is already in the current form, and converting it again could alter
    // it. If the dictionary has no text, the field is left alone.
    if (stored.GetString(10, fText) && version < 3) GOVVariableTranslator::FromLegacy(fText, offset);
    GOVPageBoxSupport::LoadDouble(stored, 11, fFontSize);
    GOVPageBoxSupport::LoadDouble(stored, 12, fStrokeWidth);
    int32_t key = kObjectsKey;
    // Without a container there are no samples to read, so the colours and the font keep their
    // current values.
    if (GOContainerFile* container = GetValueContainer()) {
        LoadFillStrokeColors(stored, container, key, fFillColor, fHasFillColor, fStrokeColor, fHasStrokeColor);
        fFillColor = GOVAddSimpleUsable(fFillColor);
        fStrokeColor = GOVAddSimpleUsable(fStrokeColor);
        // The font of the one text stored under the font key; none otherwise.
        fFont = nullptr;
        GBuffer name;
        if (stored.GetBytes(kObjectsKey + 2, name)) {
            GPtrTable<GOContentObject> fetched(true);
            container->FetchObjectsToScratch(name, fetched);
            GOText* sample = fetched.Count() == 1 ? dynamic_cast<GOText*>(fetched[0]) : nullptr;
            if (sample && sample->GetFont()) {
                // The font is cloned through a merge into the sample's own document, so the action
                // holds its own reference to a font and does not depend on the fetched sample
                // text.
                GOCloneStrategyMergeRes merge(sample->GetFont()->GetDocument());
                fFont = dynamic_cast<GOFontResource*>(merge.CloneResource(sample->GetFont()));
            }
        }
    }
    UpdateParameters();
}

// One list serves both PublishParameters and UpdateParameters, so the two cannot drift apart.
// ApplyParameters spells the names again, so a new parameter has to be added there as well, under
// exactly the same name.
#define OV_ADD_SIMPLE_PARAMETERS(Put)                                      \
    Put(GBuffer("Object"), GValue(fObject));                               \
    Put(GBuffer("Foreground"), GValue(fForeground));                       \
    Put(GBuffer("ObjectRelative"), GValue(fObjectRelative));               \
    Put(GBuffer("BoxRelative"), GValue(fBoxRelative));                     \
    Put(GBuffer("Box"), GValue(fBox));                                     \
    Put(GBuffer("BoxOffset"), GValue(fBoxOffset));                         \
    Put(GBuffer("From"), GValue(fFrom));                                   \
    Put(GBuffer("To"), GValue(fTo));                                       \
    Put(GBuffer("Width"), GValue(fWidth));                                 \
    Put(GBuffer("Height"), GValue(fHeight));                               \
    Put(GBuffer("Text"), GValue(fText));                                   \
    Put(GBuffer("FontSize"), GValue(fFontSize));                           \
    Put(GBuffer("StrokeWidth"), GValue(fStrokeWidth));                     \
    Put(GBuffer("FillColor"), GValue(fFillColor));                         \
    Put(GBuffer("HasFillColor"), GValue(fHasFillColor));                   \
    Put(GBuffer("StrokeColor"), GValue(fStrokeColor));                     \
    Put(GBuffer("HasStrokeColor"), GValue(fHasStrokeColor));               \
    Put(GBuffer(kGOVAddSimpleFontParameter), GValue(fFont));

// Used by both constructors to create the parameters. UpdateParameters is the counterpart for
// later changes, replacing values under the same names.
void GOVAddSimpleObject::PublishParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { SetParameter(name, value); };
    OV_ADD_SIMPLE_PARAMETERS(put)
}

void GOVAddSimpleObject::UpdateParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { ReplaceParameter(name, value); };
    OV_ADD_SIMPLE_PARAMETERS(put)
}

#undef OV_ADD_SIMPLE_PARAMETERS

// Copies the published parameters back into the fields, the reverse of UpdateParameters.
void GOVAddSimpleObject::ApplyParameters() {
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        using Field = std::decay_t<decltype(field)>;
        // A parameter that is missing or holds another type leaves its field unchanged. The type
        // is derived from the field itself, so changing a field's type also changes which values
        // are accepted.
        if (value && value->GetType() == GValueTypeOf<Field>::kType) value->GetValue(field);
    };
    read("Object", fObject);
    read("Foreground", fForeground);
    read("ObjectRelative", fObjectRelative);
    read("BoxRelative", fBoxRelative);
    read("Box", fBox);
    read("BoxOffset", fBoxOffset);
    read("From", fFrom);
    read("To", fTo);
    read("Width", fWidth);
    read("Height", fHeight);
    read("FontSize", fFontSize);
    read("StrokeWidth", fStrokeWidth);
    read("FillColor", fFillColor);
    read("HasFillColor", fHasFillColor);
    read("StrokeColor", fStrokeColor);
    read("HasStrokeColor", fHasStrokeColor);
    // A new text in the same font that its encoding cannot hold gets a font
    // made for it from the same font, when one can be made.
    const GSharedObject<GOFontResource> before = fFont;
    const GString oldText = fText;
    read(kGOVAddSimpleFontParameter, fFont);
    read("Text", fText);
    GBuffer codes;
    // A font that was changed in the same step is kept as chosen, even if it cannot hold the text.
    // If no replacement can be made, the old font also stays, and IsReady then reports the
    // encoding problem.
    if (fFont && fFont == before && fText != oldText && !EncodeText(fFont.Get(), fText, codes)) {
        const GSharedObject<GOFontResource> made(RemakeFontForText(fFont.Get(), fText));
        if (made) {
            fFont = made;
            // The field has changed after it was read, so the published parameter has to follow.
            // Otherwise the next ApplyParameters would bring the old font back.
            ReplaceParameter(GBuffer(kGOVAddSimpleFontParameter), GValue(fFont));
        }
    }
}

// Clears the cached font and failure after the base class has prepared, so a result from an
// earlier run, or one copied from another instance, is not reused after the text or font has
// changed.
void GOVAddSimpleObject::PrepareRun() {
    GOVDefaultAdd::PrepareRun();
    fPreparedFor = GADoc();
    fPrepared = nullptr;
    fRunFailure = 0;
}

// Drops the references to the document and the prepared font before the base class finishes, so
// the action does not hold on to them between runs.
void GOVAddSimpleObject::FinishRun() {
    fPreparedFor = GADoc();
    fPrepared = nullptr;
    fRunFailure = 0;
    GOVDefaultAdd::FinishRun();
}

// Sets the message for a normal addition and creates one configuration for each text failure. Each
// is tied to the same number that TextFailure or PrepareFont yields, which is how GetTextFailure
// finds it again.
void GOVAddSimpleObject::SetUpMessages() {
    SetMessage(kGOVAddSimpleAdded);
    fNoFont = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fNoFont, kGOVAddSimpleNoFontHit);
    fUnusable = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fUnusable, kGOVAddSimpleUnusableHit);
    fMissing = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMissing, kGOVAddSimpleMissingHit);
    fNoEncoding = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fNoEncoding, kGOVAddSimpleNoEncodingHit);
}

GrRecordConfiguration* GOVAddSimpleObject::GetTextFailure(int32_t message) const {
    switch (message) {
        case kGOVAddSimpleNoFontHit: return fNoFont;
        case kGOVAddSimpleUnusableHit: return fUnusable;
        case kGOVAddSimpleMissingHit: return fMissing;
        case kGOVAddSimpleNoEncodingHit: return fNoEncoding;
        // Covers 0 and unknown codes, for which LogTextFailure then writes nothing.
        default: return nullptr;
    }
}

void GOVAddSimpleObject::LogTextFailure(int32_t message) {
    GrRecordConfiguration* failure = GetTextFailure(message);
    if (!failure) return;
    // These two failures concern a particular font and name it in the record. Both arise only once
    // fFont is known to be set. The name comes from the action's own font, not from the copy in
    // the document.
    if (message == kGOVAddSimpleUnusableHit || message == kGOVAddSimpleMissingHit) {
        LogConfigurationWithText(failure, GBuffer("FontName"), GOVFontFacts::ReportName(fFont.Get()));
    } else {
        LogConfiguration(failure);
    }
}

// The failure of a text in a font: 0, or the message of its record.
int32_t GOVAddSimpleObject::TextFailure(GOFontResource* font, const GString& text) {
    GBuffer codes;
    // A null font ends here, because EncodeText returns false for it, so the next line can use the
    // pointer. The encoding also has to come first because the glyph test needs the codes. Fonts
    // that are not embedded skip the glyph test.
    if (!EncodeText(font, text, codes)) return kGOVAddSimpleNoEncodingHit;
    if (GOVFontFacts::IsEmbedded(font) && font->HasMissingGlyphs(codes)) return kGOVAddSimpleMissingHit;
    return 0;
}

bool GOVAddSimpleObject::PrepareFont(GODocument& document) {
    const GADoc doc = document.GetGADoc();
    // Both outcomes are cached: a success is known by fPrepared, a failure by fRunFailure. After a
    // reset neither is set, so the work is done even if the document pointers happen to compare
    // equal. On later pages of the same document the stored result is returned without another
    // copy of the font.
    if (fPreparedFor.GetDocImp() == doc.GetDocImp() && (fPrepared || fRunFailure)) return fRunFailure == 0;
    fPreparedFor = doc;
    fPrepared = nullptr;
    fRunFailure = 0;
    if (!fFont) {
        fRunFailure = kGOVAddSimpleNoFontHit;
        return false;
    }
    GSharedObject<GOFontResource> font = fFont;
    // A font that already lives in this document is used directly. One from another document is
    // cloned into it, since a page cannot refer to a resource of a different document. A failed
    // clone or cast leaves null, which becomes the unusable-font failure below.
    if (font->GetDocument().GetDocImp() != doc.GetDocImp()) {
        try {
            GOCloneStrategyMergeRes merge(doc);
            font = dynamic_cast<GOFontResource*>(merge.CloneResource(fFont.Get()));
        } catch (const GException&) {
            font = nullptr;
        }
    }
    // Tests the copy and not the original, with the text before variables are replaced. A failure
    // here applies to the whole document, and AddBeginPage logs it for each page it is called
    // with.
    fRunFailure = font ? TextFailure(font.Get(), fText) : kGOVAddSimpleUnusableHit;
    if (fRunFailure) return false;
    fPrepared = font;
    return true;
}

// Needs a successful PrepareFont for the page's document. Variables are replaced in a copy, so
// fText still holds them for the next page.
GOText* GOVAddSimpleObject::MakeText(GOPage* page) {
    GString shown = fText;
    GOVVariableTranslator::Instance()->TranslateForPage(page, shown);
    // The values of the page's variables may bring characters the font
    // cannot show: nothing is drawn on that page.
    if (const int32_t failure = TextFailure(fPrepared.Get(), shown)) {
        LogTextFailure(failure);
        return nullptr;
    }
    GBuffer codes;
    // The codes are made again because TextFailure keeps its own to itself. The result needs no
    // check, as the same conversion has just succeeded.
    EncodeText(fPrepared.Get(), shown, codes);
    std::unique_ptr<GOText> text(new GOText(codes, fPrepared.Get()));
    text->SetFontSize(fFontSize);
    text->SetFilled(fHasFillColor ? 1 : 0);
    text->SetStroked(fHasStrokeColor);
    return text.release();
}

bool GOVAddSimpleObject::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVAddSimpleLine);
}

// Rectangles and ellipses have their lower left corner at the origin and extend to fWidth and
// fHeight. A line keeps From and To as they are, and AddBeginPage supplies the matrix that moves
// them to the box.
GOPath* GOVAddSimpleObject::MakeShape() const {
    std::unique_ptr<GOPath> path(new GOPath());
    GOSubPath* sub = new GOSubPath();
    using P = GPointBase<double>;
    if (fObject == kLine) {
        sub->MoveTo(fFrom);
        sub->LineTo(fTo);
    } else if (fObject == kRectangle) {
        sub->SetRectangle(GRectBase<double>(0, 0, fWidth, fHeight));
    } else {
        // Four curves run anticlockwise from the bottom middle. With a width of 200 and a height
        // of 100, kx is 55.2 and ky is 27.6, so the first curve goes from (100, 0) through (155.2,
        // 0) and (200, 22.4) to (200, 50).
        const double w = fWidth, h = fHeight, kx = kGOVAddSimpleKappa * w, ky = kGOVAddSimpleKappa * h;
        sub->MoveTo(P(w / 2, 0));
        sub->CurveTo(P(w / 2 + kx, 0), P(w, h / 2 - ky), P(w, h / 2));
        sub->CurveTo(P(w, h / 2 + ky), P(w / 2 + kx, h), P(w / 2, h));
        sub->CurveTo(P(w / 2 - kx, h), P(0, h / 2 + ky), P(0, h / 2));
        sub->CurveTo(P(0, h / 2 - ky), P(w / 2 - kx, 0), P(w / 2, 0));
        sub->Close();
    }
    path->AppendSubPath(sub);
    return path.release();
}

// Returns 1 when an object was added and 0 when the page was skipped, whether for a missing page,
// document or content or because the text cannot be shown.
int32_t GOVAddSimpleObject::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    if (!page) return 0;
    GODocument* document = page->GetDocument();
    GOContent* content = page->GetContent();
    if (!document || !content) return 0;
    const bool isText = fObject < kLine || fObject > kEllipse;
    if (isText && !PrepareFont(*document)) {
        LogTextFailure(fRunFailure);
        return 0;
    }
    // The colours may belong to another document, so this merge copies their resources into the
    // page's document as each colour is set.
    GOCloneStrategyMergeRes merge(document->GetGADoc());
    if (isText) {
        std::unique_ptr<GOText> text(MakeText(page));
        // MakeText has already logged the reason, so nothing is recorded here.
        if (!text) return 0;
        if (fHasFillColor) text->SetFillColor(GOColorSpec(GOVAddSimpleUsable(fFillColor), merge));
        if (fHasStrokeColor) {
            text->SetStrokeColor(GOColorSpec(GOVAddSimpleUsable(fStrokeColor), merge));
            text->SetLineWidth(fStrokeWidth);
        }
        return Place(page, text.release(), added);
    }
    std::unique_ptr<GOPath> path(MakeShape());
    if (fHasFillColor) {
        path->SetFillColor(GOColorSpec(GOVAddSimpleUsable(fFillColor), merge));
        path->SetFillRule(2);
    }
    if (fHasStrokeColor) {
        path->SetStrokeColor(GOColorSpec(GOVAddSimpleUsable(fStrokeColor), merge));
        path->SetLineWidth(fStrokeWidth);
        path->SetStroked(true);
    }
    if (fObject == kLine) {
        // From and To count from the box's anchor as the page is shown.
        const GOPage::PageBoxType box = GOVAddSimpleBox(fBox);
        GMatrixBase<double> view;
        // The view matrix takes page coordinates to the page as displayed. The anchor is found in
        // that displayed space, and the result is then taken back to page coordinates.
        page->GetPageMatrix(view, box);
        const GRectBase<double> rect = page->GetBox(box, true);
        GRectBase<double> shown;
        // The first corner starts the bounds, because a default rectangle would wrongly pull the
        // origin into them. All four corners are needed since a rotation changes which of them is
        // lowest or leftmost: a box 600 wide and 800 high turned by 90 degrees is shown 800 wide
        // and 600 high.
        bool first = true;
        for (const GPointBase<double>& corner :
             {GPointBase<double>(rect.left, rect.bottom), GPointBase<double>(rect.right, rect.bottom),
              GPointBase<double>(rect.left, rect.top), GPointBase<double>(rect.right, rect.top)}) {
            GPointBase<double> p = corner;
            p.Transform(view);
            if (first) {
                shown = GRectBase<double>(p.x, p.y, p.x, p.y);
                first = false;
            }
            shown.left = std::min(shown.left, p.x);
            shown.bottom = std::min(shown.bottom, p.y);
            shown.right = std::max(shown.right, p.x);
            shown.top = std::max(shown.top, p.y);
        }
        const GPointBase<double> anchor = GAnchorPoint(shown, fBoxRelative, 0);
        // The path is first shifted to the anchor in displayed space and then mapped back through
        // the inverse view. With the anchor at (10, 20), a From of (5, 0) lies at (15, 20) as
        // displayed before it returns to page coordinates.
        GMatrixBase<double> place(1, 0, 0, 1, anchor.x, anchor.y);
        GMatrixBase<double> back = view;
        back.Invert();
        place.Concat(back);
        path->SetMatrix(place);
        return Append(page, path.release(), added);
    }
    return Place(page, path.release(), added);
}

int32_t GOVAddSimpleObject::Place(GOPage* page, GOContentObject* object, GOVAddedObjects& added) {
    // Upright in the displayed page; the program then aligns it.
    const double a = page->GetRotate() * M_PI / 180;
    GOElement* element = dynamic_cast<GOElement*>(object);
    // The translation stays at zero because the move steps from AppendExpansion position the
    // object afterwards. An object that is not an element gets no matrix but is still appended.
    if (element) element->SetMatrix(GMatrixBase<double>(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0));
    return Append(page, object, added);
}

int32_t GOVAddSimpleObject::Append(GOPage* page, GOContentObject* made, GOVAddedObjects& added) {
    GOContent* content = page->GetContent();
    // This mark is what the later select step looks for. Without it the move steps would not find
    // the new object and it would stay where it was drawn.
    made->SetFlags(GOVSetLastAdded::kLastAddedFlag);
    if (fForeground) {
        // Content is painted in order, so the last entry lies in front of the rest, and an entry
        // at index 0 is painted first and lies behind.
        content->Append(made);
    } else {
        content->InsertAt(0, made);
    }
    // The page content owns the object, and the table is just told about it.
    added.Append(made);
    LogInstance();
    return 1;
}
