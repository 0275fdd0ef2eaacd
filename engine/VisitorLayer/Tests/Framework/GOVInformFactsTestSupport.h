#pragma once
// What the tests of the image, filter, OPI and retouch-layer information
// steps share: a run of a chain over a file as a preflight run makes it,
// the values recorded per object as text, a report entry made from those
// values, and an interpreter that keeps the report lines it is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GException.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValue.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueNumber.h"
#include "GrValueRect.h"
#include "GrValueSize.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace govinform {

inline std::string Utf8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

inline std::string Num(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A value as short text: a text id "#id", a number, "true"/"false", a size
// "WxH", a rectangle "[l b r t]", a table "(a,b)", a text or bytes as they
// are, a colour space by its name id "cs#id"; "?" for another kind.
inline std::string Text(const GrValue* value) {
    if (!value) return "null";
    if (const auto* id = dynamic_cast<const GrValueStringID*>(value)) return "#" + std::to_string(id->GetID());
    if (const auto* number = dynamic_cast<const GrValueNumber*>(value)) return Num(number->GetValue());
    if (const auto* flag = dynamic_cast<const GrValueBool*>(value)) return flag->GetValue() ? "true" : "false";
    if (const auto* size = dynamic_cast<const GrValueSize*>(value))
        return Num(size->GetWidth()) + "x" + Num(size->GetHeight());
    if (const auto* rect = dynamic_cast<const GrValueRect*>(value)) {
        const GRectBase<double>& r = rect->GetRect();
        return "[" + Num(r.left) + " " + Num(r.bottom) + " " + Num(r.right) + " " + Num(r.top) + "]";
    }
    if (const auto* table = dynamic_cast<const GrValueTable*>(value)) {
        std::string out = "(";
        for (int32_t i = 0; i < table->GetCount(); ++i) out += (i ? "," : "") + Text(table->GetAt(i));
        return out + ")";
    }
    if (const auto* text = dynamic_cast<const GrValueString*>(value)) return Utf8(text->GetText());
    if (const auto* bytes = dynamic_cast<const GrValueBuffer*>(value))
        return std::string(reinterpret_cast<const char*>(bytes->GetBytes().Data()), bytes->GetBytes().Length());
    if (const auto* space = dynamic_cast<const GrValueColorSpace*>(value))
        return "cs#" + std::to_string(space->GetNameValue().GetID());
    return "?";
}

// Per object of the configuration's records (database, document and page
// records), its values by key as text; the hits ("Instances") left out.
typedef std::map<std::string, std::string> Entry;
inline std::vector<Entry> Entries(const GrReportDatabase& database, GrRecordConfiguration* configuration) {
    std::vector<Entry> out;
    if (!configuration) return out;
    for (GrRecord* record : grtest::RecordsOf(database, configuration)) {
        GTable<GrRecordObject*> objects;
        record->GetObjects(objects);
        for (int32_t i = 0; i < objects.Count(); ++i) {
            Entry entry;
            const GDict<GName, GrValue*>& values = objects[i]->GetValues();
            for (int32_t v = values.FirstEntry(); v >= 0; v = values.NextEntry(v)) {
                const std::string key = GBufferToStdString(values.KeyAt(v).GetText());
                if (key != "Instances" && key != "ObjectInfo") entry[key] = Text(values.ValueAt(v));
            }
            out.push_back(entry);
            delete objects[i];
        }
    }
    return out;
}

// The entries of every configuration of the database made by the action
// with the message, in the order the database lists them.
inline std::vector<Entry> EntriesOf(GrReportDatabase& database, int32_t action, int32_t message) {
    std::vector<Entry> out;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetConstants() || !configuration->GetContext()) continue;
        const auto* id = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (!id || id->GetValue() != action || configuration->GetContext()->GetStringID() != message) continue;
        for (const Entry& entry : Entries(database, configuration)) out.push_back(entry);
    }
    return out;
}

// The number of records of the action with the message that hold no value.
inline int32_t EmptyRecordsOf(GrReportDatabase& database, int32_t action, int32_t message) {
    int32_t count = 0;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetConstants() || !configuration->GetContext()) continue;
        const auto* id = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (!id || id->GetValue() != action || configuration->GetContext()->GetStringID() != message) continue;
        for (const Entry& entry : Entries(database, configuration)) count += entry.empty() ? 1 : 0;
    }
    return count;
}

// A report entry holding the values of `entry`'s object, each in its
// persisted form under its key, and the page when it is not negative.
class ReportEntry {
public:
    ReportEntry() : fDoc(GADoc::GetScratchDoc()) {}
    void Put(const char* key, const GrValue& value) {
        if (!fDict.IsValid()) fDict = GADict(fDoc, kGADirect);
        fDict.Put(GName(key), value.Write(fDoc));
    }
    XAReportRecordCursor& Cursor() {
        if (!fDict.IsValid()) fDict = GADict(fDoc, kGADirect);
        fCursor.SetRecord(fDict, fDoc);
        return fCursor;
    }

private:
    GADoc fDoc;
    GADict fDict;
    XAReportRecordCursor fCursor;
};

// Keeps the information lines it is given, one text each.
class RecordingInterpreter : public GODBInterpreter {
public:
    void SetPage(int32_t page) override { lines.push_back("page " + std::to_string(page)); }
    void WriteLine(int32_t, const GString& text, int32_t, int32_t) override { lines.push_back("line " + Utf8(text)); }
    void WriteMessage(int32_t, const GString& text, int32_t) override { lines.push_back("message " + Utf8(text)); }
    void AddFact(int32_t labelId, int32_t valueId) override {
        lines.push_back("fact " + std::to_string(labelId) + " " + std::to_string(valueId));
    }
    void AddImageLine(int32_t typeId, int32_t textBase, int32_t offset1, int32_t offset2, int32_t width,
                      int32_t height, double xResolution, double yResolution, double scale, int32_t properties,
                      int32_t kind, int32_t page, const Box&) override {
        lines.push_back("image " + std::to_string(typeId) + " " + std::to_string(textBase + offset1) + " " +
                        std::to_string(offset2) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
                        Num(xResolution) + "x" + Num(yResolution) + " " + Num(scale) + " " +
                        std::to_string(properties) + " k" + std::to_string(kind) + " p" + std::to_string(page));
    }
    void AddOPILine(const XAReportOPIInfo& info, int32_t, int32_t page, const Box&) override {
        opi.push_back(info);
        lines.push_back("opi v" + std::to_string(info.versions) + " p" + std::to_string(page));
    }
    void EndOPILine() override { lines.push_back("end opi"); }
    void AddLayerText(int32_t labelId, const GString& text) override {
        lines.push_back("layer " + std::to_string(labelId) + " " + Utf8(text));
    }
    void AddLayerFact(int32_t labelId, int32_t valueId) override {
        lines.push_back("layer " + std::to_string(labelId) + " #" + std::to_string(valueId));
    }
    void EndLayerLine() override { lines.push_back("end layer"); }

    std::vector<std::string> lines;
    std::vector<XAReportOPIInfo> opi;
};

// Makes the recorder current for its lifetime and puts back the one before.
class InterpreterScope {
public:
    explicit InterpreterScope(GODBInterpreter* interpreter)
        : fPrevious(GODBInterpreter::ExchangeCurrent(interpreter)) {}
    ~InterpreterScope() { GODBInterpreter::ExchangeCurrent(fPrevious); }

private:
    GODBInterpreter* fPrevious;
};

// Runs the steps (taken) over every page of the file as a preflight run
// does: a selection of everything first, logging on, the default actor.
// The steps stay in `table`, so that their configurations can be read.
inline void RunOverFile(GODocument& document, GOVTable& table, const std::vector<GOVisitorBase*>& steps) {
    for (GOVisitorBase* step : steps) {
        step->EnableLogging(true);
        table.Append(step);
    }
    table.EnsureLeadingSelect();
    GOVDefaultActor actor;
    actor.Run(&document, table, GOVScope(GOVScope::kEveryPage));
}

}  // namespace govinform
