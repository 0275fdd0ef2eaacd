/*
 * Resizes a page so that its chosen box holds a whole number of columns and rows with the spacing
 * between them. FitSize works out each new length on its own, and ChangeBeginPage turns the two
 * results into one change of width and height shared by the boxes the page has. Once these are
 * set, a GOVChangeTransformPage in scale-to-fit mode is run on the page. The eight settings are
 * stored under keys 1 to 8 and published under names that ApplyParameters reads back.
 */
#include "GOVChangeFitPageToRowsCols.h"

#include <algorithm>
#include <cmath>

#include "GBuffer.h"
#include "GOTypeSet.h"
#include "GOVChangeTransformPage.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrValueBool.h"

namespace {

constexpr uint32_t kGOVFitPageCategory = 16384;
constexpr int32_t kGOVFitPageName = 4310693;
constexpr int32_t kGOVFitPageMessage = 4310694;
constexpr int32_t kGOVFitPageBoxWords = 4308604;

// A type outside the range from media box to bleed box becomes 1. The stored setting is not
// corrected, so each use must go through here.
int32_t GOVFitPageKind(int32_t box) { return box >= GOPage::kMediaBox && box <= GOPage::kBleedBox ? box : 1; }

}  // namespace

GOVChangeFitPageToRowsCols::GOVChangeFitPageToRowsCols(bool fitToColumns, bool fitToRows, double columnWidth,
                                                       double columnSpacing, double rowHeight, double rowSpacing,
                                                       double precision, int32_t pageBoxType)
    : fFitToColumns(fitToColumns),
      fFitToRows(fitToRows),
      fColumnWidth(columnWidth),
      fColumnSpacing(columnSpacing),
      fRowHeight(rowHeight),
      fRowSpacing(rowSpacing),
      fPrecision(precision),
      fPageBoxType(pageBoxType) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVFitPageCategory);
    PublishParameters();
}

GOVChangeFitPageToRowsCols::GOVChangeFitPageToRowsCols(const GOVChangeFitPageToRowsCols& other)
    : GOVDefaultChange(other),
      fFitToColumns(other.fFitToColumns),
      fFitToRows(other.fFitToRows),
      fColumnWidth(other.fColumnWidth),
      fColumnSpacing(other.fColumnSpacing),
      fRowHeight(other.fRowHeight),
      fRowSpacing(other.fRowSpacing),
      fPrecision(other.fPrecision),
      fPageBoxType(other.fPageBoxType) {
    PublishParameters();
}

// With both fits off this prototype changes no page until other settings are loaded.
void GOVChangeFitPageToRowsCols::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeFitPageToRowsCols(false, false, 0, 0, 0, 0, 0.25, GOPage::kMediaBox));
}

void GOVChangeFitPageToRowsCols::GetName(GString& out) const { GStringTable::GetString(kGOVFitPageName, out); }

void GOVChangeFitPageToRowsCols::GetDescription(GString& out) const { GetName(out); }

// Keys and types must stay in step with LoadParameters, or stored settings would end up in the
// wrong fields.
void GOVChangeFitPageToRowsCols::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fFitToColumns);
    stored.PutBool(2, fFitToRows);
    stored.PutDouble(3, fColumnWidth);
    stored.PutDouble(4, fColumnSpacing);
    stored.PutDouble(5, fRowHeight);
    stored.PutDouble(6, fRowSpacing);
    stored.PutDouble(7, fPrecision);
    stored.PutLong(8, fPageBoxType);
}

void GOVChangeFitPageToRowsCols::LoadParameters(const GOValueDict& stored) {
    GOVPageBoxSupport::LoadBool(stored, 1, fFitToColumns);
    GOVPageBoxSupport::LoadBool(stored, 2, fFitToRows);
    GOVPageBoxSupport::LoadDouble(stored, 3, fColumnWidth);
    GOVPageBoxSupport::LoadDouble(stored, 4, fColumnSpacing);
    GOVPageBoxSupport::LoadDouble(stored, 5, fRowHeight);
    GOVPageBoxSupport::LoadDouble(stored, 6, fRowSpacing);
    GOVPageBoxSupport::LoadDouble(stored, 7, fPrecision);
    GOVDocumentSupport::LoadLong(stored, 8, fPageBoxType);
    UpdateParameters();
}

// One list serves both publishing and updating, so the two cannot differ in names or values.
// ApplyParameters repeats the names and has to be changed along with it.
#define OV_FIT_PAGE_PARAMETERS(Put)                                \
    Put(GBuffer("FitToColumns"), GValue(fFitToColumns));           \
    Put(GBuffer("FitToRows"), GValue(fFitToRows));                 \
    Put(GBuffer("ColumnWidth"), GValue(fColumnWidth));             \
    Put(GBuffer("ColumnSpacing"), GValue(fColumnSpacing));         \
    Put(GBuffer("RowHeight"), GValue(fRowHeight));                 \
    Put(GBuffer("RowSpacing"), GValue(fRowSpacing));               \
    Put(GBuffer("Precision"), GValue(fPrecision));                 \
    Put(GBuffer("PageBoxType"), GValue(fPageBoxType));

void GOVChangeFitPageToRowsCols::PublishParameters() { OV_FIT_PAGE_PARAMETERS(SetParameter) }

void GOVChangeFitPageToRowsCols::UpdateParameters() { OV_FIT_PAGE_PARAMETERS(ReplaceParameter) }

#undef OV_FIT_PAGE_PARAMETERS

void GOVChangeFitPageToRowsCols::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "FitToColumns", fFitToColumns);
    GOVDocumentSupport::ReadParameter(*this, "FitToRows", fFitToRows);
    GOVDocumentSupport::ReadParameter(*this, "ColumnWidth", fColumnWidth);
    GOVDocumentSupport::ReadParameter(*this, "ColumnSpacing", fColumnSpacing);
    GOVDocumentSupport::ReadParameter(*this, "RowHeight", fRowHeight);
    GOVDocumentSupport::ReadParameter(*this, "RowSpacing", fRowSpacing);
    GOVDocumentSupport::ReadParameter(*this, "Precision", fPrecision);
    GOVDocumentSupport::ReadParameter(*this, "PageBoxType", fPageBoxType);
}

void GOVChangeFitPageToRowsCols::SetUpMessages() {
    SetMessage(kGOVFitPageMessage);
    GrRecordConfiguration* configuration = GetConfiguration();
    GOVPageBoxSupport::PutRunValue(configuration, "FitToColumns", GAutoPtr<GrValue>(new GrValueBool(fFitToColumns)));
    GOVPageBoxSupport::PutRunValue(configuration, "FitToRows", GAutoPtr<GrValue>(new GrValueBool(fFitToRows)));
    GOVPageBoxSupport::PutRunValue(configuration, "ColumnWidth", GOVPageBoxSupport::LengthValue(fColumnWidth));
    GOVPageBoxSupport::PutRunValue(configuration, "ColumnSpacing", GOVPageBoxSupport::LengthValue(fColumnSpacing));
    GOVPageBoxSupport::PutRunValue(configuration, "RowHeight", GOVPageBoxSupport::LengthValue(fRowHeight));
    GOVPageBoxSupport::PutRunValue(configuration, "RowSpacing", GOVPageBoxSupport::LengthValue(fRowSpacing));
    GOVPageBoxSupport::PutRunValue(configuration, "Precision", GOVPageBoxSupport::LengthValue(fPrecision));
    // The box is recorded as a text number, the base plus the box kind. Bringing the kind into
    // range first keeps the number within the texts for boxes.
    SetRecordValue(GBuffer("PageBoxType"), kGOVFitPageBoxWords + GOVFitPageKind(fPageBoxType));
}

void GOVChangeFitPageToRowsCols::LogPage(GOPage*) { LogHit(); }

// With a cell of 100, a spacing of 10 and a precision of 0.25, a size of 80 grows to 100, the
// least that holds one cell. A size of 250 is 150 over one cell, which holds one more pitch of
// 110, so it shrinks to 210. A size of 320 is three cells and two gaps and stays.
double GOVChangeFitPageToRowsCols::FitSize(bool fit, double size, double cell, double spacing, double precision) {
    // The negated comparisons refuse NaN too. A cell above 0 with a spacing of at least 0 also
    // keeps the pitch above 0, as the division below needs.
    if (!fit || !(cell > 0) || !(spacing >= 0) || !std::isfinite(size) || !std::isfinite(cell) ||
        !std::isfinite(spacing))
        return size;
    const double d = size - cell;
    if (d < -precision) return cell;
    if (d > precision) {
        const double pitch = cell + spacing;
        const double r = std::fmod(d, pitch);
        // A remainder near 0 or near a full pitch means the size already fits within the
        // precision. 319.9 leaves 109.9 of 110 and is kept, not cut down to 210.
        if (precision < r && r < pitch - precision) return std::floor(d / pitch) * pitch + cell;
    }
    return size;
}

int32_t GOVChangeFitPageToRowsCols::ChangeBeginPage(GOPage* page) {
    if (!page) return 0;
    // Taken before any box changes, because the transformation at the end is given the old media
    // box.
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, true);
    const GRectBase<double> box = page->GetBox(GOVFitPageKind(fPageBoxType), true);
    // Brought to 0..359 first, so that -90 counts as turned.
    int32_t rotation = page->GetRotate() % 360;
    if (rotation < 0) rotation += 360;
    // On a page turned by 90 or 270 degrees, the width of the box is seen as height. The rows then
    // govern the width and the columns the height.
    const bool turned = rotation % 180 > 0.01;
    const double width = box.right - box.left, height = box.top - box.bottom;
    const double newWidth = turned ? FitSize(fFitToRows, width, fRowHeight, fRowSpacing, fPrecision)
                                   : FitSize(fFitToColumns, width, fColumnWidth, fColumnSpacing, fPrecision);
    const double newHeight = turned ? FitSize(fFitToColumns, height, fColumnWidth, fColumnSpacing, fPrecision)
                                    : FitSize(fFitToRows, height, fRowHeight, fRowSpacing, fPrecision);
    // An exact comparison is enough, since FitSize hands back the very size it was given when
    // there is nothing to fit.
    if (newWidth == width && newHeight == height) return 0;
    const double dx = newWidth - width, dy = newHeight - height;
    // Boxes as they will be: one clamped to nothing would take the content
    // into an empty box, so the page stays as it is.
    struct Change {
        int32_t kind;
        GRectBase<double> box;
    };
    // One place for each kind in the loop below; a further kind needs a larger array.
    Change changes[5];
    int32_t count = 0;
    for (int32_t kind : {GOPage::kMediaBox, GOPage::kCropBox, GOPage::kTrimBox, GOPage::kArtBox, GOPage::kBleedBox}) {
        // A box the page does not have is passed over, so none is added to it.
        if (!page->HasBox(kind)) continue;
        GRectBase<double> own = page->GetBox(kind, false);
        // Only the right and top sides move, by the same amounts for each box. With a change of
        // -40, a media box from 0 to 250 ends at 210 and a trim box from 10 to 240 at 200.
        own.right = std::max(own.left, own.right + dx);
        own.top = std::max(own.bottom, own.top + dy);
        if (!(own.right > own.left) || !(own.top > own.bottom)) return 0;
        changes[count++] = {kind, own};
    }
    // Set only after all boxes have passed the check, so a refused page is never left with some of
    // them changed.
    for (int32_t i = 0; i < count; ++i) page->SetBox(changes[i].kind, changes[i].box, false);
    GOVChangeTransformPage fit(GOVChangeTransformPage::kScaleToFit, 0, media, GOPage::kMediaBox, true);
    fit.ChangeBeginPage(page);
    return 1;
}
