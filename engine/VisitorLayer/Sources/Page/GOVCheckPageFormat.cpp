/*
 * Reports pages whose chosen box does not fit a grid of columns and rows. All measuring is done by
 * a selection built from the grid and the tolerance, so LogPage logs whatever reaches it. The grid
 * object stores, publishes and reads back its own values; after loading or applying, the selection
 * has to be built again from them.
 */
#include "GOVCheckPageFormat.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageFormat.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVCheckPageFormatName = 494260;
constexpr uint32_t kGOVCheckPageFormatCategory = 0x20;
constexpr int32_t kGOVCheckPageFormatMessage = 4310293;
// "columns", "rows", "columns or rows".
constexpr int32_t kGOVCheckPageFormatColumns = 4310294;
constexpr int32_t kGOVCheckPageFormatRows = 4310295;
constexpr int32_t kGOVCheckPageFormatEither = 4310603;
constexpr int32_t kGOVCheckPageFormatLine = 309230;

}  // namespace

// The braces take the height flag before the width flag, the reverse of the parameters. Both are
// bools, so a swap would compile and silently exchange the two tests.
GOVCheckPageFormat::GOVCheckPageFormat(double columnWidth, double columnSpacing, double rowHeight, double rowSpacing,
                                       int32_t checkWidth, int32_t checkHeight, double tolerance, int32_t box)
    : fGrid{columnWidth, columnSpacing, rowHeight, rowSpacing, checkHeight != 0, checkWidth != 0, box},
      fTolerance(tolerance) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageFormatCategory);
    MakeSelection();
}

GOVCheckPageFormat::GOVCheckPageFormat(const GOVCheckPageFormat& other)
    : GOVDefaultCheck(other), fGrid(other.fGrid), fTolerance(other.fTolerance) {
    PublishParameters();
}

void GOVCheckPageFormat::Register() {
    // Columns and rows of one point without spacing make the prototype ask for page sizes in whole
    // points, with a tolerance of 0.25.
    GOVRegistry::RegisterPrototype(new GOVCheckPageFormat(1, 0, 1, 0, 1, 1, 0.25, GOPage::kMediaBox));
}

// Passes the width flag first, unlike the braces in the constructor. As an example of the grid,
// columns of 100 with a spacing of 10 fit widths of 100, 210 and 320 (3 * 100 + 2 * 10), so a page
// 300 wide misses it.
void GOVCheckPageFormat::MakeSelection() {
    SetSelection(new GOVSelectByPageFormat(fGrid.columnWidth, fGrid.columnSpacing, fGrid.rowHeight, fGrid.rowSpacing,
                                           fGrid.checkWidth, fGrid.checkHeight, fTolerance, fGrid.pageBox));
}

void GOVCheckPageFormat::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageFormatName, out); }

void GOVCheckPageFormat::SaveParameters(GOValueDict& stored) { fGrid.Save(stored); }

void GOVCheckPageFormat::LoadParameters(const GOValueDict& stored) {
    // The grid is read first because both steps after it take their values from it.
    fGrid.Load(stored);
    UpdateParameters();
    MakeSelection();
}

void GOVCheckPageFormat::PublishParameters() { fGrid.Publish(*this, false); }

// The flag tells replacing values already published (true) from publishing them for the first time
// (false).
void GOVCheckPageFormat::UpdateParameters() { fGrid.Publish(*this, true); }

void GOVCheckPageFormat::ApplyParameters() {
    fGrid.Apply(*this);
    // Without this the pages would still be tested against the grid from before the change.
    MakeSelection();
}

void GOVCheckPageFormat::SetUpMessages() {
    SetMessage(kGOVCheckPageFormatMessage);
    GrRecordConfiguration* configuration = GetConfiguration();
    const struct {
        const char* name;
        double points;
    } lengths[] = {{"ColumnWidth", fGrid.columnWidth},
                   {"ColumnSpacing", fGrid.columnSpacing},
                   {"RowHeight", fGrid.rowHeight},
                   {"RowSpacing", fGrid.rowSpacing}};
    for (const auto& length : lengths)
        GOVPageBoxSupport::PutRunValue(configuration, length.name, GOVPageBoxSupport::LengthValue(length.points));
    SetRecordValue(GBuffer("TypeOfBox"), GOVPageGeometryVisitors::LowerCaseBoxWord(fGrid.pageBox));
    // One direction is named alone only if the other is switched off. With both on, and also with
    // both off, the text is "columns or rows".
    const int32_t which = fGrid.checkWidth && !fGrid.checkHeight   ? kGOVCheckPageFormatColumns
                          : fGrid.checkHeight && !fGrid.checkWidth ? kGOVCheckPageFormatRows
                                                                   : kGOVCheckPageFormatEither;
    SetRecordValue(GBuffer("ColumnsOrRows"), which);
}

void GOVCheckPageFormat::LogPage(GOPage*) { LogHit(); }

bool GOVCheckPageFormat::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVCheckPageFormatLine);
}
