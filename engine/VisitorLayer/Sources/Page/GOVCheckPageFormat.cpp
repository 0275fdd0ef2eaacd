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
constexpr int32_t kGOVCheckPageFormatMessage = 4310600;
// "columns", "rows", "columns or rows".
constexpr int32_t kGOVCheckPageFormatColumns = 4310601;
constexpr int32_t kGOVCheckPageFormatRows = 4310602;
constexpr int32_t kGOVCheckPageFormatEither = 4310603;
constexpr int32_t kGOVCheckPageFormatLine = 309230;

}  // namespace

GOVCheckPageFormat::GOVCheckPageFormat(double columnWidth, double columnSpacing, double rowHeight, double rowSpacing,
                                       int32_t checkWidth, int32_t checkHeight, double tolerance, int32_t box)
    : fColumnWidth(columnWidth),
      fColumnSpacing(columnSpacing),
      fRowHeight(rowHeight),
      fRowSpacing(rowSpacing),
      fTolerance(tolerance),
      fCheckHeight(checkHeight != 0),
      fCheckWidth(checkWidth != 0),
      fPageBox(box) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageFormatCategory);
    MakeSelection();
}

GOVCheckPageFormat::GOVCheckPageFormat(const GOVCheckPageFormat& other)
    : GOVDefaultCheck(other),
      fColumnWidth(other.fColumnWidth),
      fColumnSpacing(other.fColumnSpacing),
      fRowHeight(other.fRowHeight),
      fRowSpacing(other.fRowSpacing),
      fTolerance(other.fTolerance),
      fCheckHeight(other.fCheckHeight),
      fCheckWidth(other.fCheckWidth),
      fPageBox(other.fPageBox) {
    PublishParameters();
}

void GOVCheckPageFormat::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckPageFormat(1, 0, 1, 0, 1, 1, 0.25, GOPage::kMediaBox));
}

void GOVCheckPageFormat::MakeSelection() {
    SetSelection(new GOVSelectByPageFormat(fColumnWidth, fColumnSpacing, fRowHeight, fRowSpacing, fCheckWidth,
                                           fCheckHeight, fTolerance, fPageBox));
}

void GOVCheckPageFormat::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPageFormatName, out); }

void GOVCheckPageFormat::SaveParameters(GOValueDict& stored) {
    stored.PutDouble(1, fColumnWidth);
    stored.PutDouble(2, fColumnSpacing);
    stored.PutDouble(3, fRowHeight);
    stored.PutDouble(4, fRowSpacing);
    stored.PutBool(5, fCheckHeight);
    stored.PutBool(6, fCheckWidth);
    stored.PutLong(7, fPageBox);
}

void GOVCheckPageFormat::LoadParameters(const GOValueDict& stored) {
    stored.GetDouble(1, fColumnWidth);
    stored.GetDouble(2, fColumnSpacing);
    stored.GetDouble(3, fRowHeight);
    stored.GetDouble(4, fRowSpacing);
    stored.GetBool(5, fCheckHeight);
    stored.GetBool(6, fCheckWidth);
    stored.GetLong(7, fPageBox);
    UpdateParameters();
    MakeSelection();
}

void GOVCheckPageFormat::PublishParameters() {
    SetParameter(GBuffer("ColumnWidth"), GValue(fColumnWidth));
    SetParameter(GBuffer("ColumnSpacing"), GValue(fColumnSpacing));
    SetParameter(GBuffer("RowHeight"), GValue(fRowHeight));
    SetParameter(GBuffer("RowSpacing"), GValue(fRowSpacing));
    SetParameter(GBuffer("CheckHeight"), GValue(fCheckHeight));
    SetParameter(GBuffer("CheckWidth"), GValue(fCheckWidth));
    SetParameter(GBuffer("PageBox"), GValue(static_cast<GOPage::PageBoxType>(fPageBox)));
}

void GOVCheckPageFormat::UpdateParameters() {
    ReplaceParameter(GBuffer("ColumnWidth"), GValue(fColumnWidth));
    ReplaceParameter(GBuffer("ColumnSpacing"), GValue(fColumnSpacing));
    ReplaceParameter(GBuffer("RowHeight"), GValue(fRowHeight));
    ReplaceParameter(GBuffer("RowSpacing"), GValue(fRowSpacing));
    ReplaceParameter(GBuffer("CheckHeight"), GValue(fCheckHeight));
    ReplaceParameter(GBuffer("CheckWidth"), GValue(fCheckWidth));
    ReplaceParameter(GBuffer("PageBox"), GValue(static_cast<GOPage::PageBoxType>(fPageBox)));
}

void GOVCheckPageFormat::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "ColumnWidth", fColumnWidth);
    GOVDocumentSupport::ReadParameter(*this, "ColumnSpacing", fColumnSpacing);
    GOVDocumentSupport::ReadParameter(*this, "RowHeight", fRowHeight);
    GOVDocumentSupport::ReadParameter(*this, "RowSpacing", fRowSpacing);
    GOVDocumentSupport::ReadParameter(*this, "CheckHeight", fCheckHeight);
    GOVDocumentSupport::ReadParameter(*this, "CheckWidth", fCheckWidth);
    auto box = static_cast<GOPage::PageBoxType>(fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "PageBox", box);
    fPageBox = box;
    MakeSelection();
}

void GOVCheckPageFormat::SetUpMessages() {
    SetMessage(kGOVCheckPageFormatMessage);
    GrRecordConfiguration* configuration = GetConfiguration();
    GOVPageBoxSupport::PutRunValue(configuration, "ColumnWidth", GOVPageBoxSupport::LengthValue(fColumnWidth));
    GOVPageBoxSupport::PutRunValue(configuration, "ColumnSpacing", GOVPageBoxSupport::LengthValue(fColumnSpacing));
    GOVPageBoxSupport::PutRunValue(configuration, "RowHeight", GOVPageBoxSupport::LengthValue(fRowHeight));
    GOVPageBoxSupport::PutRunValue(configuration, "RowSpacing", GOVPageBoxSupport::LengthValue(fRowSpacing));
    SetRecordValue(GBuffer("TypeOfBox"), GOVPageGeometryVisitors::LowerCaseBoxWord(fPageBox));
    const int32_t which = fCheckWidth && !fCheckHeight   ? kGOVCheckPageFormatColumns
                          : fCheckHeight && !fCheckWidth ? kGOVCheckPageFormatRows
                                                         : kGOVCheckPageFormatEither;
    SetRecordValue(GBuffer("ColumnsOrRows"), which);
}

void GOVCheckPageFormat::LogPage(GOPage*) { LogHit(); }

bool GOVCheckPageFormat::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVCheckPageFormatLine);
}
