/*
 * Renders the visible content of a page and searches the image for areas whose ink coverage
 * compares with a reference value as configured. LogPage drives it all: it selects the content,
 * renders, lets GOInkCoverageCalculator find the areas, converts them to page coordinates and logs
 * one hit for the page with a highlight form. Font substitutions and colour conversions met on the
 * way become separate notes. The hits take their identity from fHitNumber and fRects, which must
 * be set before each one is logged, and their configurations come from SetUpMessages.
 */
#include "GOVCheckInkCoverage.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInstanceNumber.h"
#include "GLocalizedMessage.h"
#include "GOColorConversion.h"
#include "GOInkCoverageCalculator.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckInkCoverageHighlighting.h"
#include "GOXObjectResource.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVSelectOptionalContent.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GName.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GprRenderedImage.h"
#include "GOAnnotation.h"
#include "GName.h"
#include "GrAreaID.h"
#include "GrValueComparator.h"
#include "GrValueEmpty.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueViewingMode.h"

namespace {

constexpr int32_t kGOVInkCoverageName = 473582;
constexpr int32_t kGOVInkCoverageMessage = 4310680;
constexpr int32_t kGOVInkCoverageFailed = 4310681;
constexpr int32_t kGOVInkCoverageFailedCategory = 14;
constexpr int32_t kGOVInkCoverageSubstituted = 4310682;
constexpr int32_t kGOVInkCoverageUnsubstituted = 4310683;
constexpr int32_t kGOVInkCoverageConverted = 4310695;
// Fonts drawn with stand-ins are noted, not held against the page.
constexpr int32_t kGOVInkCoverageNoteLevel = 2;
constexpr uint32_t kGOVInkCoverageCategory = 0x1000u;
const char* const kGOVInkCoverageReference = "ReferenceCoverage";
const char* const kGOVInkCoverageOperator = "CompareOperator";
const char* const kGOVInkCoverageSide = "WindowSide";
const char* const kGOVInkCoverageBox = "PageBoxType";

// Selects what the default layer configuration shows (and everything outside
// layers) so that only that is rendered; the selection goes again when the
// page is done, whichever way it ends.
class GOVInkCoverageVisibleContent {
public:
    explicit GOVInkCoverageVisibleContent(GOPage& page) : fPage(page) {
        GOVSelectOptionalContent select(GOVSelectOptionalContent::kVisibleByDefault,
                                        GOVSelectOptionalContent::kContent);
        select.SelectDocument(page.GetDocument());
        page.Accept(select);
        // An annotation outside every layer prints with the page: its ink
        // counts as the content's outside every layer does.
        GTable<GOAnnotation*>& annotations = page.GetAnnotations();
        for (int32_t i = 0; i < annotations.Count(); ++i) {
            GOAnnotation* annotation = annotations[i];
            // Inverting an annotation that is not selected selects it. One with an OC entry
            // belongs to a layer, so the choice made by the selection above stands.
            if (annotation && !annotation->IsSelected() && !annotation->GetDict().Has(GName("OC")))
                annotation->Invert();
        }
    }
    ~GOVInkCoverageVisibleContent() {
        try {
            // Takes back the selection made in the constructor. This relies on nothing else
            // leaving a selection of its own on the page in between.
            GOVSelectOperator pop(GOVSelectOperator::kPop);
            fPage.Accept(pop);
        } catch (...) {
            // A destructor lets nothing out; the page was walked once already.
        }
    }
    // A copy would pop the selection a second time, so copying is ruled out.
    GOVInkCoverageVisibleContent(const GOVInkCoverageVisibleContent&) = delete;
    GOVInkCoverageVisibleContent& operator=(const GOVInkCoverageVisibleContent&) = delete;

private:
    GOPage& fPage;
};

}  // namespace

// The window side comes in whole but is kept as its half. The parameter and the message double it
// again, while SaveParameters stores the half as it is.
GOVCheckInkCoverage::GOVCheckInkCoverage(int32_t reference, int32_t compareOperator, double windowSide,
                                         int32_t pageBox)
    : fReference(reference), fCompareOperator(compareOperator), fHalfSide(windowSide * 0.5), fPageBox(pageBox) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVInkCoverageCategory);
}

// The configuration pointers are copied along with the settings; SetUpMessages replaces them with
// the copy's own.
GOVCheckInkCoverage::GOVCheckInkCoverage(const GOVCheckInkCoverage& other)
    : GOVDefaultCheck(other),
      fFailure(other.fFailure),
      fSubstituted(other.fSubstituted),
      fUnsubstituted(other.fUnsubstituted),
      fConverted(other.fConverted),
      fReference(other.fReference),
      fCompareOperator(other.fCompareOperator),
      fHalfSide(other.fHalfSide),
      fPageBox(other.fPageBox) {
    PublishParameters();
}

// A window side of 0 is valid here: LogPage raises the cell to 1.
void GOVCheckInkCoverage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckInkCoverage(300, 6, 0.0, 1)); }

void GOVCheckInkCoverage::GetName(GString& out) const { GStringTable::GetString(kGOVInkCoverageName, out); }

std::string GOVCheckInkCoverage::DescribeArguments() const {
    std::ostringstream out;
    out << "(" << fReference << ", " << fCompareOperator << ", " << 2 * fHalfSide << ", " << fPageBox
        << ") highlight=" << GetFailureLevel();
    return out.str();
}

// Translates the check's operator codes into those of the calculator, which are numbered
// differently: 2 becomes 3 and 5 becomes 6. Code 6, which the registered prototype uses, and any
// code outside 1 to 5 become 2.
int32_t GOVCheckInkCoverage::SearchCode(int32_t compareOperator) {
    switch (compareOperator) {
        case 1: return 1;
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        default: return 2;
    }
}

void GOVCheckInkCoverage::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fReference);
    stored.PutLong(2, fCompareOperator);
    stored.PutDouble(3, fHalfSide);
    stored.PutLong(4, fPageBox);
    // The keys are the same under both version numbers, and LoadParameters does not ask for the
    // version; the number only tells failure level 3 from the others.
    GOVDocumentSupport::StoreVersion(stored, GetFailureLevel() == 3 ? 1 : 2);
}

void GOVCheckInkCoverage::LoadParameters(const GOValueDict& stored) {
    // An absent key keeps the reference and the half side; the operator
    // becomes "<" and the box 0 (the MediaBox).
    int32_t number = 0;
    double half = 0;
    if (stored.GetLong(1, number)) fReference = number;
    fCompareOperator = stored.GetLong(2, number) ? number : 1;
    if (stored.GetDouble(3, half)) fHalfSide = half;
    fPageBox = stored.GetLong(4, number) ? number : 0;
    // The members may have changed, so the published parameters are replaced to match.
    UpdateParameters();
}

void GOVCheckInkCoverage::PublishParameters() {
    SetParameter(GBuffer(kGOVInkCoverageReference), GValue(fReference));
    SetParameter(GBuffer(kGOVInkCoverageOperator), GValue(fCompareOperator));
    // Published as the full side, so ApplyParameters has to halve what it reads back.
    SetParameter(GBuffer(kGOVInkCoverageSide), GValue(2 * fHalfSide));
    SetParameter(GBuffer(kGOVInkCoverageBox), GValue(fPageBox));
}

void GOVCheckInkCoverage::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVInkCoverageReference), GValue(fReference));
    ReplaceParameter(GBuffer(kGOVInkCoverageOperator), GValue(fCompareOperator));
    ReplaceParameter(GBuffer(kGOVInkCoverageSide), GValue(2 * fHalfSide));
    ReplaceParameter(GBuffer(kGOVInkCoverageBox), GValue(fPageBox));
}

void GOVCheckInkCoverage::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVInkCoverageReference, fReference);
    // A compare operator or page box of the wrong type does not keep the
    // old value: it falls back to "<" and to no box (the MediaBox).
    int32_t code = 1;
    GOVDocumentSupport::ReadParameter(*this, kGOVInkCoverageOperator, code);
    fCompareOperator = code;
    // Starting from the current side means that a parameter that is not read leaves fHalfSide as
    // it was, unlike the operator and the box.
    double side = 2 * fHalfSide;
    GOVDocumentSupport::ReadParameter(*this, kGOVInkCoverageSide, side);
    fHalfSide = side * 0.5;
    int32_t box = 0;
    GOVDocumentSupport::ReadParameter(*this, kGOVInkCoverageBox, box);
    fPageBox = box;
}

void GOVCheckInkCoverage::SetUpMessages() {
    SetMessage(kGOVInkCoverageMessage);
    // These values belong to the whole run and are the same for each page, so they are put on the
    // configuration instead of on the hits.
    GOVPageBoxSupport::PutRunValue(GetConfiguration(), "Comparator",
                                   GAutoPtr<GrValue>(new GrValueComparator(fCompareOperator)));
    GOVPageBoxSupport::PutRunValue(GetConfiguration(), "ReferenceInkCoverage",
                                   GAutoPtr<GrValue>(new GrValueNumber(fReference)));
    GOVPageBoxSupport::PutRunValue(GetConfiguration(), "SurfaceSide", GOVPageBoxSupport::LengthValue(2 * fHalfSide));
    // The failure configuration follows the check's failure level, while the three notes below
    // have a fixed one. LogPage uses it only at level 2.
    fFailure = CreateConfiguration(GetFailureLevel(), kGOVInkCoverageFailedCategory);
    SetConfigurationMessage(fFailure, kGOVInkCoverageFailed);
    fSubstituted = CreateConfiguration(kGOVInkCoverageNoteLevel);
    SetConfigurationMessage(fSubstituted, kGOVInkCoverageSubstituted);
    fUnsubstituted = CreateConfiguration(kGOVInkCoverageNoteLevel);
    SetConfigurationMessage(fUnsubstituted, kGOVInkCoverageUnsubstituted);
    fConverted = CreateConfiguration(kGOVInkCoverageNoteLevel);
    SetConfigurationMessage(fConverted, kGOVInkCoverageConverted);
}

void GOVCheckInkCoverage::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    // Builds the identity from whatever the two members hold at the moment, so each logging path
    // sets both of them first. A left-over value would tie a hit to the areas of another one.
    out = GAutoPtr<GrObjectID>(new GrAreaID(fRects, fHitNumber));
}

void GOVCheckInkCoverage::LogSubstitutions(const std::vector<GprSubstituteFonts::Substitution>& substitutions) {
    for (const GprSubstituteFonts::Substitution& substitution : substitutions) {
        GrRecordConfiguration* configuration = substitution.standIns.empty() ? fUnsubstituted : fSubstituted;
        if (!configuration || !ShouldLog(configuration)) continue;
        // Each font its own finding of the page.
        fHitNumber = GNextSerialNumber();
        // A font finding has no area of its own. Without this, the rectangles of an earlier page
        // would still be in the member.
        fRects = GTable<GRectBase<double>>();
        std::string standIns;
        // Joins the names with a comma and a blank; the separator is left out while the text is
        // still empty.
        for (const std::string& name : substitution.standIns) standIns += (standIns.empty() ? "" : ", ") + name;
        // The hit is logged under this configuration for as long as the scope lives, so each round
        // of the loop has its own.
        ConfigurationScope scope(*this, configuration);
        if (!substitution.standIns.empty())
            LogValue(GName("SubstituteFont"),
                     GAutoPtr<GrValue>(new GrValueString(GString(standIns.c_str(), GUTF8Encoding::Instance()))));
        LogHitWithText(GBuffer("FontName"), GString(substitution.font.c_str(), GUTF8Encoding::Instance()));
    }
}

void GOVCheckInkCoverage::LogConversions(const std::string& conversions) {
    if (conversions.empty() || !fConverted || !ShouldLog(fConverted)) return;
    // As with the fonts, the note gets its own number and no rectangles.
    fHitNumber = GNextSerialNumber();
    fRects = GTable<GRectBase<double>>();
    ConfigurationScope scope(*this, fConverted);
    LogHitWithText(GBuffer("Conversion"), GString(conversions.c_str(), GUTF8Encoding::Instance()));
}

void GOVCheckInkCoverage::LogPage(GOPage* page) {
    if (!page) return;
    // The half side is cut to a whole number and raised to at least 1: 7.9 gives 7 and 0 gives 1.
    // The limit of 1e9 comes before the cast because converting a double beyond the range of
    // int32_t is undefined.
    const int32_t cell = std::max<int32_t>(1, static_cast<int32_t>(std::trunc(std::min(fHalfSide, 1e9))));
    // Every box but the MediaBox is cut to the MediaBox; an unknown code
    // measures the MediaBox, and so does a box of no area.
    const int32_t box = fPageBox >= GOPage::kMediaBox && fPageBox <= GOPage::kBleedBox ? fPageBox : GOPage::kMediaBox;
    const GRectBase<double> rect = GprPageRenderBox(*page, box);
    // Must exist before the page is rendered, and being a local it is undone on each way out,
    // including the early returns and the rethrow below.
    GOVInkCoverageVisibleContent visible(*page);
    std::vector<GOInkCoverageArea> areas;
    std::unique_ptr<GprRenderedImage> render;
    // The conversions the measure makes are told with it.
    GOCCConversionRecord conversions;
    try {
        render.reset(new GprRenderedImage(*page, rect, 72));
        GOInkCoverageCalculator calculator;
        calculator.SetRenderedImage(*render);
        calculator.FindAreas(cell, cell, SearchCode(fCompareOperator), fReference, areas);
    } catch (const GException& exception) {
        areas.clear();
        const int32_t level = GetFailureLevel();
        // The failure level decides what a failed measurement means: 1 skips the page silently, 2
        // logs a hit with the reason, and any other level passes the exception on.
        if (level != 1 && level != 2) throw;
        if (level == 2 && fFailure && ShouldLog(fFailure)) {
            const GString message = exception.GetMessageText();
            const GLocalizedMessage* context = exception.GetContextMessage();
            const GString contextText = context ? context->GetText() : GString();
            // If the message differs from the context text, or there is no context for a message
            // that has text, the exception's number is recorded. If the two are equal, the text
            // itself is.
            GAutoPtr<GrValue> reason(message != contextText
                                         ? static_cast<GrValue*>(new GrValueStringID(exception.GetID()))
                                         : static_cast<GrValue*>(new GrValueString(contextText)));
            ConfigurationScope scope(*this, fFailure);
            LogHitWithValue(GBuffer("Reason"), std::move(reason));
        }
        return;
    }
    // Both notes are logged even when no area is found. They have to come before the area hit is
    // prepared, since they empty fRects and change fHitNumber.
    LogSubstitutions(render->GetSubstitutions());
    LogConversions(conversions.Describe());
    if (areas.empty()) return;
    // All areas of the page share one number and one list of rectangles, so they make up a single
    // hit.
    fHitNumber = GNextSerialNumber();
    fRects = GTable<GRectBase<double>>();
    const GMatrixBase<double> toPage = render->GetDeviceToPageMatrix();
    for (const GOInkCoverageArea& area : areas) {
        for (const GOInkCoverageRect& r : area) {
            GRectBase<double> pixels(static_cast<double>(r.x0), static_cast<double>(r.y0), static_cast<double>(r.x1),
                                     static_cast<double>(r.y1));
            // The calculator answers in pixels of the image; the matrix brings each rectangle back
            // to page coordinates, where the hit is located.
            pixels.Transform(toPage);
            fRects.Append(pixels);
        }
    }
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    GODocument* scratch = GODocument::GetScratchDocument();
    // Stays null when there is no scratch document, and the hit is then logged without a
    // highlight.
    GSharedObject<GOXObjectResource> form;
    if (scratch)
        form = GOVCheckInkCoverageHighlighting::MakeForm(*render, fCompareOperator, fReference, rect, media, *scratch);
    // The message names the highlight, so every hit carries the value (an
    // empty view when there is no scratch document to build it in).
    LogHitWithValue(GBuffer("SeverityHighlighting"),
                    GAutoPtr<GrValue>(form ? static_cast<GrValue*>(new GrValueViewingMode(form.Get()))
                                           : static_cast<GrValue*>(new GrValueEmpty())));
}
