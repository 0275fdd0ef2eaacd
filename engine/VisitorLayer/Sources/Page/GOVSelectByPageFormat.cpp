/*
 * Judges one page box against a grid of columns and rows and keeps the answer for the objects that
 * follow. SelectBeginPage calls Meets, which measures the box, swaps its sides on a page turned by
 * a quarter and hands each checked side to MissesGrid; SelectObject repeats the stored answer, so
 * a page has to begin before its objects are asked about. The settings are held both as Grid
 * fields and as named parameters: Publish carries fields to parameters, Apply carries them back,
 * and Load is followed by UpdateParameters to keep the two in step.
 */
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
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr uint32_t kGOVSelectByPageFormatCategory = 0x0C01FFE0u;

}  // namespace

void GOVSelectByPageFormat::Grid::Publish(GOVisitorBase& visitor, bool replace) const {
    // The box goes out as a GOPage::PageBoxType, not as a plain integer, and Apply reads it
    // through a variable of that same type, so the two must change together.
    const struct {
        const char* name;
        GValue value;
    } values[] = {{"ColumnWidth", GValue(columnWidth)},
                  {"ColumnSpacing", GValue(columnSpacing)},
                  {"RowHeight", GValue(rowHeight)},
                  {"RowSpacing", GValue(rowSpacing)},
                  {"CheckHeight", GValue(checkHeight)},
                  {"CheckWidth", GValue(checkWidth)},
                  {"PageBox", GValue(static_cast<GOPage::PageBoxType>(pageBox))}};
    for (const auto& entry : values) {
        if (replace)
            visitor.ReplaceParameter(GBuffer(entry.name), entry.value);
        else
            visitor.SetParameter(GBuffer(entry.name), entry.value);
    }
}

void GOVSelectByPageFormat::Grid::Apply(GOVisitorBase& visitor) {
    GOVDocumentSupport::ReadParameter(visitor, "ColumnWidth", columnWidth);
    GOVDocumentSupport::ReadParameter(visitor, "ColumnSpacing", columnSpacing);
    GOVDocumentSupport::ReadParameter(visitor, "RowHeight", rowHeight);
    GOVDocumentSupport::ReadParameter(visitor, "RowSpacing", rowSpacing);
    GOVDocumentSupport::ReadParameter(visitor, "CheckHeight", checkHeight);
    GOVDocumentSupport::ReadParameter(visitor, "CheckWidth", checkWidth);
    // The local starts with the current box, so the assignment below changes nothing when no
    // parameter is read.
    auto box = static_cast<GOPage::PageBoxType>(pageBox);
    GOVDocumentSupport::ReadParameter(visitor, "PageBox", box);
    pageBox = box;
}

void GOVSelectByPageFormat::Grid::Save(GOValueDict& stored) const {
    stored.PutDouble(1, columnWidth);
    stored.PutDouble(2, columnSpacing);
    stored.PutDouble(3, rowHeight);
    stored.PutDouble(4, rowSpacing);
    // Height is key 5 and width key 6, the reverse of the constructor's argument order; Load must
    // use the same pairing or the checks trade places.
    stored.PutBool(5, checkHeight);
    stored.PutBool(6, checkWidth);
    stored.PutLong(7, pageBox);
}

void GOVSelectByPageFormat::Grid::Load(const GOValueDict& stored) {
    stored.GetDouble(1, columnWidth);
    stored.GetDouble(2, columnSpacing);
    stored.GetDouble(3, rowHeight);
    stored.GetDouble(4, rowSpacing);
    stored.GetBool(5, checkHeight);
    stored.GetBool(6, checkWidth);
    stored.GetLong(7, pageBox);
}

// The arguments give checkWidth before checkHeight, but Grid declares checkHeight first and is
// filled by position. Both are bool, so a wrong order would still compile.
GOVSelectByPageFormat::GOVSelectByPageFormat(double columnWidth, double columnSpacing, double rowHeight,
                                             double rowSpacing, bool checkWidth, bool checkHeight,
                                             double gridTolerance, int32_t boxType)
    : fGrid{columnWidth, columnSpacing, rowHeight, rowSpacing, checkHeight, checkWidth, boxType},
      fGridTolerance(gridTolerance) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectByPageFormatCategory);
    SetGroupingClass(kGroupAnywhere);
}

// The last answer is copied too, so a clone made in the middle of a page answers for its objects
// as the original does.
GOVSelectByPageFormat::GOVSelectByPageFormat(const GOVSelectByPageFormat& other)
    : GOVDefaultSelect(other), fGrid(other.fGrid), fGridTolerance(other.fGridTolerance), fLastResult(other.fLastResult) {
    PublishParameters();
}

void GOVSelectByPageFormat::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByPageFormat(1, 0, 1, 0, true, true, 0.25, 1));
}

void GOVSelectByPageFormat::SaveParameters(GOValueDict& stored) { fGrid.Save(stored); }

void GOVSelectByPageFormat::LoadParameters(const GOValueDict& stored) {
    fGrid.Load(stored);
    UpdateParameters();
}

void GOVSelectByPageFormat::PublishParameters() { fGrid.Publish(*this, false); }

void GOVSelectByPageFormat::UpdateParameters() { fGrid.Publish(*this, true); }

void GOVSelectByPageFormat::ApplyParameters() { fGrid.Apply(*this); }

// With cell 50, spacing 10 and tolerance 0.25 the lengths 50, 110 and 170 fit. A length of 140
// gives d = 90 and a remainder of 30 on the pitch of 60, so it misses.
bool GOVSelectByPageFormat::MissesGrid(double length, double cell, double spacing, double tolerance) {
    // NaN settings fail these tests too, and so test nothing.
    if (!(cell > 0) || !(spacing >= 0)) return false;
    const double d = length - cell;
    // Less than one cell misses at once; fmod would keep the minus sign and the remainder test
    // below would let it pass.
    if (d < -tolerance) return true;
    // Here the length is one cell within the tolerance, which fits, or NaN, which counts as a
    // miss.
    if (!(d > tolerance)) return std::isnan(d);
    const double pitch = cell + spacing;
    const double m = std::fmod(d, pitch);
    // An unbounded side or pitch leaves no remainder to judge: it is not a
    // whole number of cells.
    if (!std::isfinite(m)) return true;
    // A remainder just under the pitch is a length just short of the next cell: 109.9 leaves 59.9,
    // which is not below 59.75, and so fits.
    return m > tolerance && m < pitch - tolerance;
}

bool GOVSelectByPageFormat::Meets(GOPage* page) const {
    if (!page) return false;
    const GOVSelectByPageBox::Rect box = GOVSelectByPageBox::MeasuredBox(page, fGrid.pageBox);
    double width = GOVSelectByPageBox::Width(box);
    double height = GOVSelectByPageBox::Height(box);
    // Turned is judged on the angle brought to 0..359, as the page is shown:
    // -90 shows the page turned just as 270 does.
    if (GOVSelectPageRotation::Normalized(page->GetRotate()) % 180 != 0) std::swap(width, height);
    if (fGrid.checkWidth && MissesGrid(width, fGrid.columnWidth, fGrid.columnSpacing, fGridTolerance)) return true;
    return fGrid.checkHeight && MissesGrid(height, fGrid.rowHeight, fGrid.rowSpacing, fGridTolerance);
}

bool GOVSelectByPageFormat::SelectBeginPage(GOPage* page) {
    // Cleared first so that an exception out of Meets cannot leave the previous page's answer
    // standing.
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

void GOVSelectByPageFormat::GetName(GString& out) const { GStringTable::GetString(472755, out); }
