/*
 * Compares one page box with a reference rectangle or a required size and logs the pages that
 * fail. MakeSelection turns the settings into an inverted selection, so LogPage meets failing
 * pages and only has to work out what to say about them. SetUpMessages has to run before LogPage
 * in size mode, because it creates the three configurations from which LogPage picks one. The
 * constructor and LoadParameters set the fields first, then build the selection. WriteRecordReport
 * later turns stored records into text lines, using the check's own box and mode to choose the
 * wording.
 */
#include "GOVCheckPageBox.h"

#include <cstdint>

#include "GBuffer.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOValueDict.h"
#include "GPointBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUnits.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckPageBoxName = 410540;
constexpr uint32_t kGOVCheckPageBoxCategory = 0x20;
constexpr double kGOVCheckPageBoxDefaultTolerance = 5.0;
// Messages of the hits.
constexpr int32_t kGOVCheckPageBoxRectangle = 4301030;
constexpr int32_t kGOVCheckPageBoxHeight = 4309710;
constexpr int32_t kGOVCheckPageBoxWidth = 4309711;
constexpr int32_t kGOVCheckPageBoxBoth = 4309712;
// "Media box" .. "Bleed box" are 4309551 .. 4309555.
constexpr int32_t kGOVCheckPageBoxWordBase = 4309550;
// "not equal to" .. "larger than or equal to" are 494080 .. 494085.
constexpr int32_t kGOVCheckPageBoxRelationBase = 494080;
// Report lines by box, size mode and rectangle mode.
constexpr int32_t kGOVCheckPageBoxSizeLines[5] = {301025, 301026, 301029, 301027, 301028};
constexpr int32_t kGOVCheckPageBoxRectLines[5] = {301030, 301031, 301034, 301032, 301033};
constexpr int32_t kGOVCheckPageBoxPrecision = 2;

// The box as 1 to 5; anything else counts as the media box.
int32_t GOVCheckPageBoxIndex(int32_t boxType) { return boxType >= 1 && boxType <= 5 ? boxType : 1; }

int32_t GOVCheckPageBoxRelationText(int32_t relation) {
    // Relation 1, "equal to", stands in for any code outside 0 to 5 and gives 494081.
    return kGOVCheckPageBoxRelationBase + (relation >= 0 && relation <= 5 ? relation : 1);
}

bool GOVCheckPageBoxNumbers(const XAReportRecordCursor& record, int32_t field, GTable<double>& out) {
    // Emptied first so that numbers from an earlier record cannot remain. The callers ignore the
    // result and read missing positions as 0.
    out.RemoveAll();
    return record.GetRealList(field, out);
}

}  // namespace

int32_t GOVCheckPageBox::IdentityOf(int32_t boxType, bool checkSize) {
    // Size mode takes the even numbers and rectangle mode the odd ones, from 1192 to 1201. Box 3
    // in rectangle mode gives 1192 + 4 + 1 = 1197.
    return 1192 + 2 * (GOVCheckPageBoxIndex(boxType) - 1) + (checkSize ? 0 : 1);
}

GOVCheckPageBox::GOVCheckPageBox(int32_t boxType, const Rect& rect, bool checkSize, int32_t tolerance)
    : fBoxType(boxType),
      fRect(rect),
      fSize(GOVSelectByPageBox::Width(rect), GOVSelectByPageBox::Height(rect)),
      fCheckSize(checkSize),
      fTolerance(static_cast<double>(tolerance)) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    // Both relations already hold their default of 1 here, so a new check in size mode asks for
    // equal width and equal height.
    MakeSelection();
    SetIdentityNumber(IdentityOf(boxType, checkSize));
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageBoxCategory);
}

GOVCheckPageBox::GOVCheckPageBox(int32_t boxType, double left, double bottom, double right, double top,
                                 int32_t checkSize, int32_t tolerance)
    : GOVCheckPageBox(boxType, Rect(left, bottom, right, top), checkSize != 0, tolerance) {}

GOVCheckPageBox::GOVCheckPageBox(const GOVCheckPageBox& other)
    : GOVDefaultCheck(other),
      fBoxType(other.fBoxType),
      fRect(other.fRect),
      fSize(other.fSize),
      fCheckSize(other.fCheckSize),
      fTolerance(other.fTolerance),
      fWidthRelation(other.fWidthRelation),
      fHeightRelation(other.fHeightRelation) {
    PublishParameters();
}

void GOVCheckPageBox::Register() {
    for (int32_t box = 1; box <= 5; ++box)
        for (bool checkSize : {false, true}) GOVRegistry::RegisterPrototype(new GOVCheckPageBox(box, Rect(), checkSize, 5));
}

// Must be called again after a change to the box, mode, reference, tolerance or relations, since
// the selection is given their values as arguments. The final true asks for the inverted answer.
// Rectangle mode passes the fixed relation 1, so the width and height relations play no part in
// it.
void GOVCheckPageBox::MakeSelection() {
    if (fCheckSize)
        SetSelection(new GOVSelectByPageBox(fWidthRelation, fHeightRelation, fBoxType, fSize, fTolerance, true));
    else
        SetSelection(new GOVSelectByPageBox(1, fBoxType, fRect, fTolerance, true));
}

void GOVCheckPageBox::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageBoxName, out); }

void GOVCheckPageBox::GetDescription(GString& out) const { GetName(out); }

void GOVCheckPageBox::SaveParameters(GOValueDict& stored) {
    GOVDocumentSupport::StoreVersion(stored, 1);
    stored.PutLong(1, fBoxType);
    stored.PutBool(2, fCheckSize);
    stored.PutRect(3, fRect);
    stored.PutPoint(4, GPointBase<double>(fSize.width, fSize.height));
    // The default tolerance is implied by version 1 and needs no key. A rectangle check with
    // tolerance 5 is stored as version 1, one with tolerance 2 as version 2.
    if (fTolerance != kGOVCheckPageBoxDefaultTolerance) {
        GOVDocumentSupport::StoreVersion(stored, 2);
        stored.PutDouble(5, fTolerance);
    }
    if (fCheckSize) {
        GOVDocumentSupport::StoreVersion(stored, 3);
        // Written even when it is the default, because a reader of version 2 or later takes the
        // tolerance from key 5 and no longer assumes 5.
        stored.PutDouble(5, fTolerance);
        stored.PutLong(6, fWidthRelation);
        stored.PutLong(7, fHeightRelation);
    }
}

void GOVCheckPageBox::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // Nothing is taken from a stored form newer than this class.
    if (version < 0) return;
    stored.GetLong(1, fBoxType);
    stored.GetBool(2, fCheckSize);
    if (fBoxType == 100) {
        fBoxType = GOPage::kMediaBox;
        fCheckSize = true;
    }
    stored.GetRect(3, fRect);
    GPointBase<double> size;
    if (stored.GetPoint(4, size)) fSize = Size(size.x, size.y);
    // A version 1 form has no tolerance key, so the default is set explicitly; otherwise the value
    // this object held before loading would survive.
    if (version < 2)
        fTolerance = kGOVCheckPageBoxDefaultTolerance;
    else
        stored.GetDouble(5, fTolerance);
    // Reset before reading, because rectangle checks and forms older than version 3 carry no
    // relations and must not inherit those of the previous settings.
    fWidthRelation = fHeightRelation = 1;
    if (fCheckSize && version >= 3) {
        stored.GetLong(6, fWidthRelation);
        stored.GetLong(7, fHeightRelation);
    }
    // Comes after all fields are read, so that the selection and the published parameters both
    // reflect the loaded form.
    MakeSelection();
    UpdateParameters();
}

void GOVCheckPageBox::PublishParameters() {
    SetParameter(GBuffer("PageBoxType"), GValue(fBoxType));
    SetParameter(GBuffer("CheckSize"), GValue(fCheckSize));
    SetParameter(GBuffer("PageBoxRect"), GValue(fRect));
    SetParameter(GBuffer("PageBoxSize"), GValue(fSize));
    SetParameter(GBuffer("Precision"), GValue(fTolerance));
    SetParameter(GBuffer("SelectTypeWidth"), GValue(fWidthRelation));
    SetParameter(GBuffer("SelectTypeHeight"), GValue(fHeightRelation));
}

void GOVCheckPageBox::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBoxType"), GValue(fBoxType));
    ReplaceParameter(GBuffer("CheckSize"), GValue(fCheckSize));
    ReplaceParameter(GBuffer("PageBoxRect"), GValue(fRect));
    ReplaceParameter(GBuffer("PageBoxSize"), GValue(fSize));
    ReplaceParameter(GBuffer("Precision"), GValue(fTolerance));
    ReplaceParameter(GBuffer("SelectTypeWidth"), GValue(fWidthRelation));
    ReplaceParameter(GBuffer("SelectTypeHeight"), GValue(fHeightRelation));
}

void GOVCheckPageBox::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType", fBoxType);
    GOVDocumentSupport::ReadParameter(*this, "CheckSize", fCheckSize);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxRect", fRect);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxSize", fSize);
    GOVDocumentSupport::ReadParameter(*this, "Precision", fTolerance);
    GOVDocumentSupport::ReadParameter(*this, "SelectTypeWidth", fWidthRelation);
    GOVDocumentSupport::ReadParameter(*this, "SelectTypeHeight", fHeightRelation);
}

void GOVCheckPageBox::SetUpMessages() {
    const int32_t word = kGOVCheckPageBoxWordBase + GOVCheckPageBoxIndex(fBoxType);
    // Cleared first, so that rectangle mode, which returns early, leaves no configuration from an
    // earlier size mode run.
    fWidthConfiguration = fHeightConfiguration = fBothConfiguration = nullptr;
    // Rectangle mode has a single kind of failure, so the check's ordinary configuration is
    // enough.
    if (!fCheckSize) {
        SetMessage(kGOVCheckPageBoxRectangle);
        SetRecordValue(GBuffer("BoxType"), word);
        GOVPageBoxSupport::PutRunValue(GetConfiguration(), "ReferenceDimensions", GOVPageBoxSupport::RectValue(fRect));
        return;
    }
    // Size mode needs a message each for a wrong width, a wrong height and both. All three get the
    // same box, relations and required size; they differ only in the message.
    const struct {
        GrRecordConfiguration** slot;
        int32_t message;
    } made[] = {{&fWidthConfiguration, kGOVCheckPageBoxWidth},
                {&fHeightConfiguration, kGOVCheckPageBoxHeight},
                {&fBothConfiguration, kGOVCheckPageBoxBoth}};
    for (const auto& entry : made) {
        GrRecordConfiguration* configuration = CreateConfiguration(GetLevel(), GetCategory());
        *entry.slot = configuration;
        // The slot stays null when no configuration was made, and LogPage then skips the hits that
        // would use it.
        if (!configuration) continue;
        SetConfigurationMessage(configuration, entry.message);
        SetConfigurationValue(configuration, GBuffer("BoxType"), word);
        SetConfigurationValue(configuration, GBuffer("WidthComparator"), GOVCheckPageBoxRelationText(fWidthRelation));
        SetConfigurationValue(configuration, GBuffer("HeightComparator"),
                              GOVCheckPageBoxRelationText(fHeightRelation));
        GOVPageBoxSupport::PutRunValue(configuration, "RequiredWidth", GOVPageBoxSupport::LengthValue(fSize.width));
        GOVPageBoxSupport::PutRunValue(configuration, "RequiredHeight", GOVPageBoxSupport::LengthValue(fSize.height));
    }
}

void GOVCheckPageBox::LogPage(GOPage* page) {
    const Rect box = GOVSelectByPageBox::MeasuredBox(page, fBoxType);
    if (!fCheckSize) {
        // No new test is needed, as the inverted selection has already found the rectangle
        // different. The measured box is added only if the hit was logged.
        if (LogHit()) LogValue(GName("ActualDimensions"), GOVPageBoxSupport::RectValue(box));
        return;
    }
    const double width = GOVSelectByPageBox::Width(box);
    const double height = GOVSelectByPageBox::Height(box);
    const bool widthHolds = GOVSelectByPageBox::MeetsRelation(fWidthRelation, width, fSize.width, fTolerance);
    const bool heightHolds = GOVSelectByPageBox::MeetsRelation(fHeightRelation, height, fSize.height, fTolerance);
    // Size mode tests both sides again, because the selection does not tell which one failed. The
    // choice below relies on at least one having failed.
    if (widthHolds && heightHolds) return;
    GrRecordConfiguration* configuration =
        widthHolds ? fHeightConfiguration : heightHolds ? fWidthConfiguration : fBothConfiguration;
    if (!configuration) return;
    // The scope lasts until the method returns, so the hit and the values after it are logged
    // while the chosen configuration is in force.
    ConfigurationScope scope(*this, configuration);
    if (!LogHit()) return;
    if (!widthHolds) LogValue(GName("Width"), GOVPageBoxSupport::LengthValue(width));
    if (!heightHolds) LogValue(GName("Height"), GOVPageBoxSupport::LengthValue(height));
}

bool GOVCheckPageBox::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    GTable<double> actual, required;
    GOVCheckPageBoxNumbers(record, kFieldActual, actual);
    GOVCheckPageBoxNumbers(record, kFieldRequired, required);
    int32_t pageIndex = 0;
    record.GetLong(kFieldPageIndex, pageIndex);
    // Turns the index counted from 0 into a page number counted from 1: index 0 is page 1. A
    // negative index is passed on unchanged, and the largest value is not raised, as that would
    // overflow.
    const int32_t page = pageIndex >= 0 && pageIndex < INT32_MAX ? pageIndex + 1 : pageIndex;
    const int32_t index = GOVCheckPageBoxIndex(fBoxType) - 1;
    // Gives 0 for a position the list does not have, so a short or missing list still yields a
    // line.
    auto number = [](const GTable<double>& numbers, int32_t i) { return i < numbers.Count() ? numbers[i] : 0.0; };
    GString actualText, requiredText;
    Rect area;
    if (fCheckSize) {
        actualText = GUnits::FormatPoint(number(actual, 0), number(actual, 1), kGOVCheckPageBoxPrecision);
        requiredText = GUnits::FormatPoint(number(required, 0), number(required, 1), kGOVCheckPageBoxPrecision);
        // A size has no position, so the area is laid from the origin: 612 by 792 becomes 0, 0,
        // 612, 792.
        area = Rect(0, 0, number(actual, 0), number(actual, 1));
    } else {
        area = Rect(number(actual, 0), number(actual, 1), number(actual, 2), number(actual, 3));
        actualText = GUnits::FormatRect(area, kGOVCheckPageBoxPrecision);
        requiredText = GUnits::FormatRect(
            Rect(number(required, 0), number(required, 1), number(required, 2), number(required, 3)),
            kGOVCheckPageBoxPrecision);
    }
    const GString pageText(page);
    const int32_t message = fCheckSize ? kGOVCheckPageBoxSizeLines[index] : kGOVCheckPageBoxRectLines[index];
    // The arguments go in the order actual, page, required, which the texts have to follow.
    const GString text = GOVDocumentSupport::FormatText(message, actualText, pageText, requiredText);
    const int32_t severity = GOVDocumentSupport::CheckWord(record);
    interpreter->WriteObjectLine(severity, text, 1, page, area, 0);
    return severity == GOVDocumentSupport::kWordWarning;
}
