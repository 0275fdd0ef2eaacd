#pragma once
// What the tests of the colour, font and output-intent information share:
// the records of one configuration grouped by record object, with their
// values as text, and one run of an inform step over a whole document as a
// preflight chain makes it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOVInformLogWhenRun.h"
#include "GOVDocumentTestSupport.h"
#include "GrObjectID.h"
#include "GrRecord.h"
#include "GrRecordContext.h"
#include "GrRecordedTestSupport.h"
#include "GrUniqueObjectID.h"
#include "GrValueBool.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "OvTestSupport.h"

namespace govinformtest {

// A value as text: a colour space by its family code in hex ("cs201"), a
// text id as "#id", a list as "[a,b]", a boolean as "yes"/"no".
inline std::string Text(const GrValue* value) {
    if (!value) return "null";
    if (const auto* space = dynamic_cast<const GrValueColorSpace*>(value)) {
        char code[16];
        std::snprintf(code, sizeof(code), "cs%x",
                      space->GetColorSpace() ? static_cast<unsigned>(space->GetColorSpace()->GetColorSpaceType()) : 0u);
        return code;
    }
    if (const auto* flag = dynamic_cast<const GrValueBool*>(value)) return flag->GetValue() ? "yes" : "no";
    if (const auto* bytes = dynamic_cast<const GrValueBuffer*>(value)) return "/" + GBufferToStdString(bytes->GetBytes());
    if (const auto* table = dynamic_cast<const GrValueTable*>(value)) {
        std::string out = "[";
        for (int32_t i = 0; i < table->GetCount(); ++i) out += (i ? "," : "") + Text(table->GetAt(i));
        return out + "]";
    }
    return govdoctest::ValueText(value);
}

// One record object's values: name to text ("Instances" and "ObjectInfo"
// left out), with the number of a unique object id (-1 for another id).
struct Record {
    int32_t number = -1;
    std::map<std::string, std::string> values;
    // The items of the values that are lists.
    std::map<std::string, std::vector<std::string>> lists;
    // The values themselves, as a report section reads them.
    GOVInformValues raw;
};

// The records of the configuration, one entry per record object (by
// record, then object id).
inline std::vector<Record> Entries(GrRecordConfiguration* configuration) {
    std::map<std::string, Record> byObject;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database || !configuration) return {};
    for (GrRecord* record : grtest::RecordsOf(*database, configuration)) {
        const GDict<GName, GrRecord::ValueTable*>& variables = record->GetVariables();
        for (int32_t v = variables.FirstEntry(); v >= 0; v = variables.NextEntry(v)) {
            const std::string name = GBufferToStdString(variables.KeyAt(v).GetText());
            const GrRecord::ValueTable* values = variables.ValueAt(v);
            for (int32_t i = values->FirstEntry(); i >= 0; i = values->NextEntry(i)) {
                const auto* ids = values->ValueAt(i);
                for (int32_t n = 0; n < ids->Count(); ++n) {
                    const GrObjectID* id = (*ids)[n];
                    const auto* unique = dynamic_cast<const GrUniqueObjectID*>(id);
                    char objectKey[96];
                    std::snprintf(objectKey, sizeof(objectKey), "%p:%08x:%06d", static_cast<const void*>(record),
                                  id ? static_cast<unsigned>(id->Hash()) : 0u, unique ? unique->GetNumber() : -1);
                    Record& entry = byObject[objectKey];
                    entry.number = unique ? unique->GetNumber() : -1;
                    if (name == "Instances" || name == "ObjectInfo") continue;
                    entry.values[name] = Text(values->KeyAt(i));
                    entry.raw[name] = values->KeyAt(i);
                    if (const auto* table = dynamic_cast<const GrValueTable*>(values->KeyAt(i))) {
                        std::vector<std::string>& items = entry.lists[name];
                        items.clear();
                        for (int32_t t = 0; t < table->GetCount(); ++t) items.push_back(Text(table->GetAt(t)));
                    }
                }
            }
        }
    }
    std::vector<Record> out;
    for (auto& item : byObject) out.push_back(item.second);
    return out;
}

// Runs the step over every page of the document as a preflight chain does:
// the run prepared and finished around it.
inline void Run(GOVisitorBase& visitor, GODocument& document) {
    visitor.PrepareRun();
    govdoctest::RunVisitorOverPages(visitor, document);
    visitor.FinishRun();
}

}  // namespace govinformtest

namespace govinformtest {

// The documents the fixture script writes, made once per test program.
inline std::string FixtureDir() {
    // Removed with the program's statics at its end.
    static ovtest::ScratchDir scratch;
    static const bool made =
        govdoctest::HavePython("pikepdf") &&
        ovtest::RunTool({govdoctest::kPython, ovtest::SourceFile("engine/VisitorLayer/Tests/Framework/GOVInformFixtures.py"),
                         scratch.File("")}) == 0;
    return made ? scratch.File("") : std::string();
}

// How many records the current database holds under configurations whose
// message reads `text`, and how many values they carry beside the hits.
inline void CountMessageRecords(const std::string& text, int32_t& records, int32_t& values) {
    records = values = 0;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return;
    GTable<GrRecordConfiguration*> configurations;
    database->CollectConfigurations(configurations);
    for (int32_t c = 0; c < configurations.Count(); ++c) {
        if (govdoctest::UTF8(configurations[c]->GetContext()->GetMessageText(true)) != text) continue;
        for (const grtest::RecordedValue& value : grtest::Recorded(*database, configurations[c])) {
            if (value.name == "Instances")
                ++records;
            else if (value.name != "ObjectInfo")
                ++values;
        }
    }
}

}  // namespace govinformtest

namespace govinformtest {

// Records what the report sections write, one line per call.
class Interpreter : public GODBInterpreter {
public:
    Interpreter() { fPrevious = ExchangeCurrent(this); }
    ~Interpreter() override { ExchangeCurrent(fPrevious); }
    void SetPage(int32_t) override {}
    void WriteLine(int32_t, const GString&, int32_t, int32_t) override { lines.push_back("line"); }
    void WriteMessage(int32_t, const GString&, int32_t) override { lines.push_back("message"); }
    void AddFontLine(const GString& name, int32_t type, int32_t base, int32_t a, int32_t b, int32_t c, int32_t kind,
                     int32_t page, const Box&) override {
        lines.push_back("font " + govdoctest::UTF8(name) + " " + std::to_string(type) + " " + std::to_string(base) +
                        " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                        std::to_string(kind) + " p" + std::to_string(page));
    }
    void EndColorLine() override { lines.push_back("end"); }
    void AddColorArray(int32_t label, const double* values, int32_t count, int32_t precision) override {
        std::string line = "array " + std::to_string(label) + " [";
        for (int32_t i = 0; i < count; ++i) {
            char number[32];
            std::snprintf(number, sizeof(number), "%s%.*f", i ? " " : "", precision, values[i]);
            line += number;
        }
        lines.push_back(line + "]");
    }
    void AddColorReal(int32_t label, double value, int32_t precision) override {
        char number[32];
        std::snprintf(number, sizeof(number), "%.*f", precision, value);
        lines.push_back("real " + std::to_string(label) + " " + number);
    }
    void AddColorText(int32_t label, const GString& text) override {
        lines.push_back("text " + std::to_string(label) + " " + govdoctest::UTF8(text));
    }
    void AddColorPlaced(int32_t label, int32_t value, int32_t first, int32_t second, const Box&) override {
        lines.push_back("head " + std::to_string(label) + " " + std::to_string(value) + " p" + std::to_string(first) +
                        " " + std::to_string(second));
    }
    void AddColorFact(int32_t label, int32_t value) override {
        lines.push_back("fact " + std::to_string(label) + " " + std::to_string(value));
    }
    std::vector<std::string> lines;

private:
    GODBInterpreter* fPrevious = nullptr;
};

// The lines a step's section writes for every record object of the
// configuration, entries sorted by their first line.
inline std::vector<std::string> Section(GOVInformLogWhenRun& step, GrRecordConfiguration* configuration) {
    std::vector<std::string> out;
    for (const Record& entry : Entries(configuration)) {
        Interpreter interpreter;
        step.WriteInformEntry(entry.raw, 1, GRectBase<double>());
        std::string joined;
        for (const std::string& line : interpreter.lines) joined += (joined.empty() ? "" : "; ") + line;
        out.push_back(joined);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace govinformtest
