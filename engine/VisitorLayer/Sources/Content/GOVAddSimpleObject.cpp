#include "GOVAddSimpleObject.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>

#include "GAnchorPoint.h"
#include "GBuffer.h"
#include "GMatrixBase.h"
#include "GOCloneStrategyMergeRes.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOTypeSet.h"
#include "GOVChangeMove.h"
#include "GOVChangePosition.h"
#include "GOVPDFXOutputIntentSettings.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GOVSetLastAdded.h"
#include "GOVVariableTranslator.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVAddSimpleName = 471500;
constexpr int32_t kGOVAddSimpleDescription = 471501;
constexpr int32_t kGOVAddSimpleKindTexts = 471510;
constexpr uint32_t kGOVAddSimpleCertify = 0x0C01F080;
constexpr int32_t kGOVAddSimpleAdded = 4308105;
constexpr int32_t kGOVAddSimpleNoFontHit = 4308192;
constexpr int32_t kGOVAddSimpleLine = 308105;
constexpr int32_t kGOVAddSimpleNoPaint = 471554;
constexpr int32_t kGOVAddSimpleNoFont = 471550;
constexpr int32_t kGOVAddSimpleOffsetKey = 16;
const char* const kGOVAddSimpleSampleName = "AddSimpleObject";
// Control-point offset of a quarter ellipse, as a fraction of the width
// or height.
constexpr double kGOVAddSimpleKappa = 0.276;

GOPage::PageBoxType GOVAddSimpleBox(int32_t box) {
    return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? static_cast<GOPage::PageBoxType>(box)
                                                                 : GOPage::kMediaBox;
}

// A colour switched on without a space paints black.
GOColorSpec GOVAddSimpleUsable(const GOColorSpec& color) {
    if (color.HasColorSpace()) return color;
    return GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), new GOColorNValue(1));
}
}  // namespace

GOVAddSimpleObject::GOVAddSimpleObject() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAddSimpleCertify);
    PublishParameters();
}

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
      fNoFont(other.fNoFont) {
    PublishParameters();
}

GOVAddSimpleObject::~GOVAddSimpleObject() = default;

void GOVAddSimpleObject::Register() { GOVRegistry::RegisterPrototype(new GOVAddSimpleObject()); }

void GOVAddSimpleObject::GetName(GString& out) const { GStringTable::GetString(kGOVAddSimpleName, out); }

void GOVAddSimpleObject::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVAddSimpleDescription, out);
    GString kind;
    GStringTable::GetString(kGOVAddSimpleKindTexts + fObject, kind);
    out = out + kind;
}

bool GOVAddSimpleObject::IsReady(GString& message) {
    if ((!fHasFillColor && !fHasStrokeColor) || (fObject == kLine && !fHasStrokeColor)) {
        GStringTable::GetString(kGOVAddSimpleNoPaint, message);
        return false;
    }
    if (fObject >= kLine && fObject <= kEllipse) return true;
    // Texts need a font, which this action cannot be given.
    GStringTable::GetString(kGOVAddSimpleNoFont, message);
    return false;
}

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
        stored.Remove(kGOVAddSimpleOffsetKey);
    }
    int32_t key = kObjectsKey;
    GOContainerFile* container = GetValueContainer();
    SaveFillStrokeColors(stored, container, key, GBuffer(kGOVAddSimpleSampleName), GOVAddSimpleUsable(fFillColor),
                         fHasFillColor, GOVAddSimpleUsable(fStrokeColor), fHasStrokeColor);
    // No font is kept.
    stored.Remove(key);
    GTable<int32_t> versions;
    versions.Append(version);
    stored.PutLongTable(kKeyVersions, versions);
}

void GOVAddSimpleObject::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version > GetVersion()) {
        UpdateParameters();
        return;
    }
    int32_t offset = 0;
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
    if (stored.GetString(10, fText) && version < 3) GOVVariableTranslator::FromLegacy(fText, offset);
    GOVPageBoxSupport::LoadDouble(stored, 11, fFontSize);
    GOVPageBoxSupport::LoadDouble(stored, 12, fStrokeWidth);
    int32_t key = kObjectsKey;
    if (GOContainerFile* container = GetValueContainer()) {
        LoadFillStrokeColors(stored, container, key, fFillColor, fHasFillColor, fStrokeColor, fHasStrokeColor);
        fFillColor = GOVAddSimpleUsable(fFillColor);
        fStrokeColor = GOVAddSimpleUsable(fStrokeColor);
    }
    UpdateParameters();
}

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
    Put(GBuffer("HasStrokeColor"), GValue(fHasStrokeColor));

void GOVAddSimpleObject::PublishParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { SetParameter(name, value); };
    OV_ADD_SIMPLE_PARAMETERS(put)
}

void GOVAddSimpleObject::UpdateParameters() {
    auto put = [this](const GBuffer& name, const GValue& value) { ReplaceParameter(name, value); };
    OV_ADD_SIMPLE_PARAMETERS(put)
}

#undef OV_ADD_SIMPLE_PARAMETERS

void GOVAddSimpleObject::ApplyParameters() {
    auto read = [this](const char* name, auto& field) {
        const GValue* value = FindParameter(GBuffer(name));
        using Field = std::decay_t<decltype(field)>;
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
    read("Text", fText);
    read("FontSize", fFontSize);
    read("StrokeWidth", fStrokeWidth);
    read("FillColor", fFillColor);
    read("HasFillColor", fHasFillColor);
    read("StrokeColor", fStrokeColor);
    read("HasStrokeColor", fHasStrokeColor);
}

void GOVAddSimpleObject::SetUpMessages() {
    SetMessage(kGOVAddSimpleAdded);
    fNoFont = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fNoFont, kGOVAddSimpleNoFontHit);
}

bool GOVAddSimpleObject::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVAddSimpleLine);
}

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

int32_t GOVAddSimpleObject::AddBeginPage(GOPage* page, GOVAddedObjects& added) {
    if (!page) return 0;
    GODocument* document = page->GetDocument();
    GOContent* content = page->GetContent();
    if (!document || !content) return 0;
    if (fObject < kLine || fObject > kEllipse) {
        if (fNoFont) {
            ConfigurationScope scope(*this, fNoFont);
            LogHit();
        }
        return 0;
    }
    std::unique_ptr<GOPath> path(MakeShape());
    GOCloneStrategyMergeRes merge(document->GetGADoc());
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
        page->GetPageMatrix(view, box);
        const GRectBase<double> rect = page->GetBox(box, true);
        GRectBase<double> shown;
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
        GMatrixBase<double> place(1, 0, 0, 1, anchor.x, anchor.y);
        GMatrixBase<double> back = view;
        back.Invert();
        place.Concat(back);
        path->SetMatrix(place);
    } else {
        // Upright in the displayed page; the program then aligns it.
        const double a = page->GetRotate() * M_PI / 180;
        path->SetMatrix(GMatrixBase<double>(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0));
    }
    path->SetFlags(GOVSetLastAdded::kLastAddedFlag);
    GOPath* made = path.release();
    if (fForeground) {
        content->Append(made);
    } else {
        content->InsertAt(0, made);
    }
    added.Append(made);
    LogInstance();
    return 1;
}
