#pragma once
// What the tests of the document checks and fixes share: a started engine
// with a current report database and the message tables, a fresh document
// per test, Info and XMP writers behind the document's back, a run of one
// visitor over a document as a chain would make it, and the values the
// visitor recorded and put for its message, as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "GADict.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOInitialize.h"
#include "GOVLayer.h"
#include "GOVMessageTables.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVDefault.h"
#include "GOVisitorBase.h"
#include "GOVisitorTestSupport.h"
#include "GOElement.h"
#include "GOValueDict.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GrRecordConfiguration.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValue.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "OvTestSupport.h"

namespace govdoctest {

inline GString Text(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }
inline std::string UTF8(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

inline std::string Packet(const std::string& body) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
           "xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// One recorded value as text: "name=value" (a text id as "#id", a list as
// "[a,b]").
inline std::string ValueText(const GrValue* value) {
    if (!value) return "null";
    if (const auto* id = dynamic_cast<const GrValueStringID*>(value)) return "#" + std::to_string(id->GetID());
    if (const auto* number = dynamic_cast<const GrValueNumber*>(value))
        return std::to_string(static_cast<long long>(number->GetValue()));
    if (const auto* text = dynamic_cast<const GrValueString*>(value)) return UTF8(text->GetText());
    if (const auto* table = dynamic_cast<const GrValueTable*>(value)) {
        std::string out = "[";
        for (int32_t i = 0; i < table->GetCount(); ++i) out += (i ? "," : "") + ValueText(table->GetAt(i));
        return out + "]";
    }
    return "?";
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        ASSERT_TRUE(GOVLayerStart());
        fDocument = new GODocument(true);
        fDatabaseScope = new GrReportDatabaseScope(&fDatabase);
    }
    void TearDown() override {
        delete fDatabaseScope;
        delete fDocument;
        GOVLayerStop();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    GADoc Doc() { return fDocument->GetGADoc(); }
    void PutInfo(const char* key, const std::string& utf8) {
        GADict info;
        Doc().GetOrCreateInfo(info);
        info.Put(GName(key), GAString(Doc(), Text(utf8), kGADirect));
    }
    void PutPacket(const std::string& body) {
        GOXMPMetadata xmp(GBuffer(Packet(body).c_str()));
        ASSERT_TRUE(xmp.IsParsed());
        xmp.Save(Doc());
    }
    std::string Xmp(const char* key) {
        GString text;
        fDocument->GetXMPInfoText(GName(key), text);
        return UTF8(text);
    }
    std::string Info(const char* key) {
        GString text;
        fDocument->GetInfoText(GName(key), text);
        return UTF8(text);
    }

    GrReportDatabase fDatabase;
    GrReportDatabaseScope* fDatabaseScope = nullptr;
    GODocument* fDocument = nullptr;
};

// The chain in which the visitor runs as a chain would make it: its
// expansion around it (a check's selection program and its selection
// operators), the visitor itself in the place of its clone. The other steps
// are in `expansion`, which the caller deletes.
inline std::vector<GOVisitorBase*> ChainOf(GOVisitorBase& visitor, GTable<GOVisitorBase*>& expansion) {
    visitor.AppendExpansion(expansion);
    // The clone is the last step of the visitor's own class; without one it
    // stands second to last behind a selection program, else alone.
    int32_t own = expansion.Count() > 1 ? expansion.Count() - 2 : 0;
    for (int32_t i = 0; i < expansion.Count(); ++i) {
        const GOVisitorBase& step = *expansion[i];
        if (typeid(step) == typeid(visitor)) own = i;
    }
    std::vector<GOVisitorBase*> chain;
    for (int32_t i = 0; i < expansion.Count(); ++i) chain.push_back(i == own ? &visitor : expansion[i]);
    return chain;
}

// Runs the visitor over the document as a chain would: logging on,
// prepared in the current database, the document selected, and the
// visitor's chain (ChainOf).
inline void RunVisitor(GOVisitorBase& visitor, GODocument& document) {
    visitor.EnableLogging(true);
    visitor.PrepareConfiguration();
    GTable<GOVisitorBase*> expansion;
    const std::vector<GOVisitorBase*> chain = ChainOf(visitor, expansion);
    document.PushSelection(true);
    for (GOVisitorBase* step : chain) step->VisitDocument(&document);
    for (GOVisitorBase* step : chain) step->EndDocument(&document);
    document.Pop();
    visitor.FinishLogging();
    for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
}

// Runs the visitor over the document, every page and the pages'
// annotations as the actor would: everything selected first, then the
// visitor's chain (ChainOf).
inline void RunVisitorOverPages(GOVisitorBase& visitor, GODocument& document) {
    visitor.EnableLogging(true);
    visitor.PrepareConfiguration();
    GTable<GOVisitorBase*> expansion;
    GOVSelectOperator all(GOVSelectOperator::kSelectAll);
    std::vector<GOVisitorBase*> chain = ChainOf(visitor, expansion);
    chain.insert(chain.begin(), &all);
    {
        GOContextScope scope(&document);
        for (GOVisitorBase* step : chain) step->VisitDocument(&document);
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            GSharedObject<GOPage> page = document.GetPage(p);
            for (GOVisitorBase* step : chain) page->Accept(*step);
        }
        for (GOVisitorBase* step : chain) step->EndDocument(&document);
    }
    visitor.FinishLogging();
    for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
}

// The values recorded in the current database under the configuration (the
// visitor's own when null), one per object, hits first, as "name=value".
inline std::vector<std::string> Logged(GOVisitorBase& visitor, GrRecordConfiguration* configuration = nullptr) {
    if (!configuration) configuration = visitor.GetConfiguration();
    std::vector<std::string> out;
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return out;
    for (const grtest::RecordedValue& recorded : grtest::Recorded(*database, configuration))
        out.push_back(recorded.name + "=" + ValueText(recorded.value));
    return out;
}

// The settings versions stored under key 100005.
inline std::vector<int32_t> StoredVersions(const GOValueDict& stored) {
    GTable<int32_t> table;
    stored.GetLongTable(GOVisitorBase::kKeyVersions, table);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

// The value of a "Key: value" line of a tool's output (pdfinfo, exiftool).
inline std::string ToolLine(const std::string& output, const std::string& key) {
    size_t at = output.find(key);
    while (at != std::string::npos && at != 0 && output[at - 1] != '\n') at = output.find(key, at + 1);
    if (at == std::string::npos) return std::string();
    const size_t colon = output.find(':', at);
    const size_t start = output.find_first_not_of(' ', colon + 1);
    const size_t end = output.find('\n', at);
    return start == std::string::npos || start > end ? std::string() : output.substr(start, end - start);
}

// The value put for the run's message under the name, "none" without one.
inline std::string Pending(const GrRecordConfiguration* configuration, const char* name) {
    const GrValue* value = configuration ? configuration->GetPendingValue(GName(name)) : nullptr;
    return value ? ValueText(value) : std::string("none");
}

// A report interpreter that keeps each line written as "severity text".
class LineCollector : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + UTF8(text));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + UTF8(text));
    }
    std::vector<std::string> lines;
};

// Pushes a selection answer onto every element, or pops one.
class ElementMarks : public GOVDefault {
public:
    ElementMarks(bool push, bool selected) : fPush(push), fSelected(selected) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitElement(GOElement* object) override {
        if (fPush)
            object->PushSelection(fSelected);
        else
            object->Pop();
    }

private:
    bool fPush, fSelected;
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
};

// Collects what a selection decides for each element of a content, in
// the order of the walk.
template <class Select>
class SelectionVerdicts : public GOVDefault {
public:
    explicit SelectionVerdicts(const Select& select = Select()) : fSelect(select) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitElement(GOElement* object) override { verdicts.push_back(fSelect.SelectElement(object)); }

    std::vector<bool> verdicts;

private:
    GOProcessingStrategyDefault fStrategy;
    govtest::GOVTestHandler fHandler{false};
    Select fSelect;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Debian's Python, for fixtures that pikepdf makes and reads.
constexpr const char* kPython = "/usr/bin/python3";

// Whether Debian's Python is there with the modules named ("pikepdf",
// "pikepdf, PIL").
inline bool HavePython(const char* modules) {
    return access(kPython, X_OK) == 0 &&
           ovtest::RunTool({kPython, "-c", std::string("import ") + modules}) == 0;
}

// The values recorded under the name (under the visitor's own configuration
// when none is given), sorted.
inline std::vector<std::string> LoggedValues(GOVisitorBase& visitor, const std::string& name,
                                             GrRecordConfiguration* configuration = nullptr) {
    std::vector<std::string> out;
    for (const std::string& value : Logged(visitor, configuration))
        if (value.compare(0, name.size() + 1, name + "=") == 0) out.push_back(value.substr(name.size() + 1));
    std::sort(out.begin(), out.end());
    return out;
}

// The registered prototype of the identity has the name and certify
// category given.
inline void ExpectPrototype(int32_t identity, const char* name, uint32_t category) {
    const GOVisitorBase* prototype = GOVRegistry::Find(identity);
    ASSERT_NE(prototype, nullptr) << identity;
    GString text;
    prototype->GetName(text);
    EXPECT_EQ(UTF8(text), name) << identity;
    EXPECT_EQ(prototype->GetCertifyCategory(), category) << identity;
}

}  // namespace govdoctest
