#include "GOVSelectByPageFormat.h"

#include <cmath>
#include <utility>

#include "GBuffer.h"
#include "GOPage.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBox.h"
#include "GOVSelectPageRotation.h"
#include "GOValueDict.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSelectByPageFormatCategory = 0x0C01FFE0u;

}  // namespace

GOVSelectByPageFormat::GOVSelectByPageFormat(double columnWidth, double columnSpacing, double rowHeight,
                                             double rowSpacing, bool checkWidth, bool checkHeight,
                                             double gridTolerance, int32_t boxType)
    : fColumnWidth(columnWidth),
      fColumnSpacing(columnSpacing),
      fRowHeight(rowHeight),
      fRowSpacing(rowSpacing),
      fGridTolerance(gridTolerance),
      fCheckHeight(checkHeight),
      fCheckWidth(checkWidth),
      fPageBox(boxType) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageFormatCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectByPageFormat::GOVSelectByPageFormat(const GOVSelectByPageFormat& other)
    : GOVDefaultSelect(other),
      fColumnWidth(other.fColumnWidth),
      fColumnSpacing(other.fColumnSpacing),
      fRowHeight(other.fRowHeight),
      fRowSpacing(other.fRowSpacing),
      fGridTolerance(other.fGridTolerance),
      fCheckHeight(other.fCheckHeight),
      fCheckWidth(other.fCheckWidth),
      fPageBox(other.fPageBox),
      fLastResult(other.fLastResult) {
    PublishParameters();
}

void GOVSelectByPageFormat::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageFormat(1, 0, 1, 0, true, true, 0.25, 1));
}

void GOVSelectByPageFormat::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(1, fColumnWidth);
    stored.PutDouble(2, fColumnSpacing);
    stored.PutDouble(3, fRowHeight);
    stored.PutDouble(4, fRowSpacing);
    stored.PutBool(5, fCheckHeight);
    stored.PutBool(6, fCheckWidth);
    stored.PutLong(7, fPageBox);
}

void GOVSelectByPageFormat::LoadParameters(const GOValueDict& stored) {
    stored.GetDouble(1, fColumnWidth);
    stored.GetDouble(2, fColumnSpacing);
    stored.GetDouble(3, fRowHeight);
    stored.GetDouble(4, fRowSpacing);
    stored.GetBool(5, fCheckHeight);
    stored.GetBool(6, fCheckWidth);
    stored.GetLong(7, fPageBox);
    UpdateParameters();
}

void GOVSelectByPageFormat::PublishParameters() {
    SetParameter(GBuffer("ColumnWidth"), GValue(fColumnWidth));
    SetParameter(GBuffer("ColumnSpacing"), GValue(fColumnSpacing));
    SetParameter(GBuffer("RowHeight"), GValue(fRowHeight));
    SetParameter(GBuffer("RowSpacing"), GValue(fRowSpacing));
    SetParameter(GBuffer("CheckHeight"), GValue(fCheckHeight));
    SetParameter(GBuffer("CheckWidth"), GValue(fCheckWidth));
    SetParameter(GBuffer("PageBox"), GValue(static_cast<GOPage::PageBoxType>(fPageBox)));
}

void GOVSelectByPageFormat::UpdateParameters() {
    ReplaceParameter(GBuffer("ColumnWidth"), GValue(fColumnWidth));
    ReplaceParameter(GBuffer("ColumnSpacing"), GValue(fColumnSpacing));
    ReplaceParameter(GBuffer("RowHeight"), GValue(fRowHeight));
    ReplaceParameter(GBuffer("RowSpacing"), GValue(fRowSpacing));
    ReplaceParameter(GBuffer("CheckHeight"), GValue(fCheckHeight));
    ReplaceParameter(GBuffer("CheckWidth"), GValue(fCheckWidth));
    ReplaceParameter(GBuffer("PageBox"), GValue(static_cast<GOPage::PageBoxType>(fPageBox)));
}

void GOVSelectByPageFormat::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ColumnWidth", fColumnWidth);
    GOVDocumentSupport::ReadParameter(*this, "ColumnSpacing", fColumnSpacing);
    GOVDocumentSupport::ReadParameter(*this, "RowHeight", fRowHeight);
    GOVDocumentSupport::ReadParameter(*this, "RowSpacing", fRowSpacing);
    GOVDocumentSupport::ReadParameter(*this, "CheckHeight", fCheckHeight);
    GOVDocumentSupport::ReadParameter(*this, "CheckWidth", fCheckWidth);
    auto box = static_cast<GOPage::PageBoxType>(fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "PageBox", box);
    fPageBox = box;
}

bool GOVSelectByPageFormat::MissesGrid(double length, double cell, double spacing, double tolerance) {
    // NaN settings fail these tests too, and so test nothing.
    if (!(cell > 0) || !(spacing >= 0)) return false;
    const double d = length - cell;
    if (d < -tolerance) return true;
    if (!(d > tolerance)) return std::isnan(d);
    const double pitch = cell + spacing;
    const double m = std::fmod(d, pitch);
    // An unbounded side or pitch leaves no remainder to judge: it is not a
    // whole number of cells.
    if (!std::isfinite(m)) return true;
    return m > tolerance && m < pitch - tolerance;
}

bool GOVSelectByPageFormat::Meets(GOPage* page) const {
    if (!page) return false;
    const GOVSelectByPageBox::Rect box = GOVSelectByPageBox::MeasuredBox(page, fPageBox);
    double width = GOVSelectByPageBox::Width(box);
    double height = GOVSelectByPageBox::Height(box);
    // Turned is judged on the angle brought to 0..359, as the page is shown:
    // -90 shows the page turned just as 270 does.
    if (GOVSelectPageRotation::Normalized(page->GetRotate()) % 180 != 0) std::swap(width, height);
    if (fCheckWidth && MissesGrid(width, fColumnWidth, fColumnSpacing, fGridTolerance)) return true;
    return fCheckHeight && MissesGrid(height, fRowHeight, fRowSpacing, fGridTolerance);
}

bool GOVSelectByPageFormat::SelectBeginPage(GOPage* page) {
    fLastResult = false;
    fLastResult = Meets(page);
    return fLastResult;
}

bool GOVSelectByPageFormat::SelectObject(GOObject*) { return fLastResult; }

bool GOVSelectByPageFormat::SelectDocument(GODocument*) {
    fLastResult = false;
    return false;
}

bool GOVSelectByPageFormat::SelectEndDocument(GODocument*) { return false; }
