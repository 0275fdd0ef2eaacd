/*
 * Walks the document once at its end to learn which stream filters it uses, then logs the findings
 * as text ids with the hit. When the report is written, the stored record is read back and the ids
 * are turned into facts for the interpreter. Logging and reporting share the value names
 * FilterTypes, DataFormat and IsCompressed, so a name has to change on both sides at once.
 */
#include "GOVInformFilterFormatCompr.h"

#include "GAVGetFilterFormatCompr.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVInformEntry.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GProgressStep.h"
#include "GName.h"
#include "GStringTable.h"
#include "GrValueBool.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

// Logged ids lie 4000000 above the report's, so 4300502 in a record becomes 300502 in a fact.
constexpr int32_t kGOVFilterUnknownText = 4300517;
constexpr int32_t kGOVFilterASCIIText = 4300502;
constexpr int32_t kGOVFilterBinaryText = 4300501;
constexpr int32_t kGOVReportOffset = 4000000;

void GOVInformFilterFormatComprRegister() { GOVRegistry::RegisterPrototype(new GOVInformFilterFormatCompr()); }

}  // namespace

GOVInformFilterFormatCompr::GOVInformFilterFormatCompr() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
}

GOVRegistrationBlock* GOVInformFilterFormatCompr::MakeRegistration() {
    return new GOVRegistrationBlock(GOVInformFilterFormatComprRegister, nullptr);
}

void GOVInformFilterFormatCompr::GetName(GString& out) const { GStringTable::GetString(410560, out); }

void GOVInformFilterFormatCompr::SetUpMessages() { SetMessage(kMessage); }

int32_t GOVInformFilterFormatCompr::KindText(int32_t kind) {
    // The position in this table is the filter kind, so its order must follow the kinds of
    // GAVGetFilterFormatCompr. Kind 0 gives 4300510, and a kind outside the table gives the
    // unknown text.
    static const int32_t kTexts[GAVGetFilterFormatCompr::kKindCount] = {4300510, 4300511, 4300515, 4300516, 4300513,
                                                                         4300512, 4300514, 4308600, 4308601};
    return kind >= 0 && kind < GAVGetFilterFormatCompr::kKindCount ? kTexts[kind] : kGOVFilterUnknownText;
}

void GOVInformFilterFormatCompr::InformEndDocument(GODocument* document) {
    if (!IsLoggingActive()) return;
    GAVGetFilterFormatCompr filters;
    {
        // The walk counts for nothing in the run's progress.
        GProgressStep step(0.0);
        filters.WalkWithoutMetadata(document->GetGADoc());
    }
    // The values below belong to the hit, so nothing is logged when the hit is refused. Each value
    // is built only if it is in use.
    if (!LogHit()) return;
    if (UsesVariable(GName("FilterTypes"))) {
        GTable<int32_t> kinds;
        filters.GetSeenKinds(kinds);
        GAutoPtr<GrValueTable> table(new GrValueTable());
        for (int32_t i = 0; i < kinds.Count(); ++i)
            table->Append(GAutoPtr<GrValue>(new GrValueStringID(KindText(kinds[i]))));
        // Release passes the table on to the pointer that LogValue receives, which keeps it from
        // being deleted twice.
        LogValue(GName("FilterTypes"), GAutoPtr<GrValue>(table.Release()));
    }
    if (UsesVariable(GName("DataFormat")))
        LogValue(GName("DataFormat"), GAutoPtr<GrValue>(new GrValueStringID(filters.IsASCII() ? kGOVFilterASCIIText
                                                                                               : kGOVFilterBinaryText)));
    if (UsesVariable(GName("IsCompressed")))
        LogValue(GName("IsCompressed"), GAutoPtr<GrValue>(new GrValueBool(filters.SeenAnyKind())));
}

bool GOVInformFilterFormatCompr::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    if (!interpreter) return true;
    GTable<int32_t> rows;
    const GAutoPtr<GrValue> listed = GOVInformEntry::Read(record, "FilterTypes");
    // The cast of a null or differently typed value gives null, which sends the record to the
    // older number list.
    if (const GrValueTable* table = dynamic_cast<const GrValueTable*>(listed.Get())) {
        for (int32_t i = 0; i < table->GetCount(); ++i)
            if (const GrValueStringID* id = dynamic_cast<const GrValueStringID*>(table->GetAt(i)))
                rows.Append(id->GetID() - kGOVReportOffset);
    } else {
        // Older records list the kinds as numbers, each shown as its text.
        GTable<int32_t> numbers;
        record.GetLongList(1, numbers);
        // A stored number 2 becomes 300510, the same row that kind 0 yields today.
        for (int32_t i = 0; i < numbers.Count(); ++i) rows.Append(300508 + numbers[i]);
    }
    // The first row goes under fact 302007 and the following ones under 302006; an empty list adds
    // neither.
    for (int32_t i = 0; i < rows.Count(); ++i) interpreter->AddFact(i == 0 ? 302007 : 302006, rows[i]);
    int32_t format = 0;
    GOVInformEntry::GetStringID(record, "DataFormat", format);
    // Whatever is not the ASCII id, the starting 0 included, is reported as 300501.
    interpreter->AddFact(302008, format == kGOVFilterASCIIText ? 300502 : 300501);
    bool compressed = false;
    GOVInformEntry::GetBool(record, "IsCompressed", compressed);
    interpreter->AddFact(302009, compressed ? 4502 : 4503);
    return true;
}
