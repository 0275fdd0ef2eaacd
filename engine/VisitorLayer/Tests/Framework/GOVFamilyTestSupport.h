#pragma once
// What the tests of the action families and the actor share: the report
// layer and the visitor texts started around each test, loggers that keep
// what they are told, and the values recorded for the objects of a
// configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVChangeLogger.h"
#include "GOVMessageTables.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"
#include "GrValue.h"
#include "GrValueNumber.h"
#include "GrValueString.h"

namespace govfamily {

class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GrReportLayerStart());
        GOVMessageTables::Register();
    }
    void TearDown() override {
        SetChangeLogger(nullptr);
        GrReportLayerStop();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// Keeps every call as a line of text.
class ChangeLog : public GOVChangeLogger {
public:
    explicit ChangeLog(std::vector<std::string>& lines) : fLines(lines) {}
    void BeginRun() override { fLines.push_back("BeginRun"); }
    void LogChange(GOVisitorBase*) override { fLines.push_back("LogChange"); }
    void LogBoxChange(GOVisitorBase*, const GRectBase<double>& before, const GRectBase<double>& after) override {
        fLines.push_back("LogBoxChange " + Box(before) + " " + Box(after));
    }
    void LogSignOff(GOVisitorBase*) override { fLines.push_back("LogSignOff"); }
    void EndRun() override { fLines.push_back("EndRun"); }

    static std::string Box(const GRectBase<double>& box) {
        return "[" + Number(box.left) + " " + Number(box.bottom) + " " + Number(box.right) + " " + Number(box.top) +
               "]";
    }
    static std::string Number(double v) {
        std::string text = std::to_string(v);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

private:
    std::vector<std::string>& fLines;
};

class BoxLog : public GOVBBoxLogger {
public:
    explicit BoxLog(std::vector<std::string>& lines) : fLines(lines) {}
    void LogBoxes(const GRectBase<double>& before, const GRectBase<double>& after) override {
        fLines.push_back("LogBoxes " + ChangeLog::Box(before) + " " + ChangeLog::Box(after));
    }

private:
    std::vector<std::string>& fLines;
};

// A new document with one page per content text; page i is 100 + i units
// wide, so that its width tells which page it is.
inline GODocument* MakeDocument(const std::vector<std::string>& contents) {
    GODocument* document = new GODocument(true);
    for (size_t i = 0; i < contents.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        document->InsertNewPage(index, GRectBase<double>(0, 0, 100 + index, 100));
        if (contents[i].empty()) continue;
        const GADoc doc = document->GetGADoc();
        const GADict page = document->GetPage(index)->GetDict();
        page.Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect), GBuffer(contents[i].c_str()),
                                             GTable<GAFilter>(), kGAIndirect));
    }
    return document;
}

// The width of a page less 100: its number in MakeDocument's numbering.
inline int32_t PageTag(GOPage* page) {
    return static_cast<int32_t>(page->GetBox(GOPage::kMediaBox, false).right) - 100;
}

// The value under `name` as text ("#n" for a number, the text for a text),
// for every object of the records of `configuration` in the database's own
// records; "-" where an object has none.
inline std::vector<std::string> Values(const GTable<GrRecord*>& records, const char* name) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < records.Count(); ++r) {
        GTable<GrRecordObject*> objects;
        records[r]->GetObjects(objects);
        for (int32_t i = 0; i < objects.Count(); ++i) {
            const GrValue* value = objects[i]->GetValue(GName(name));
            if (const GrValueNumber* number = dynamic_cast<const GrValueNumber*>(value))
                out.push_back("#" + ChangeLog::Number(number->GetValue()));
            else if (const GrValueString* text = dynamic_cast<const GrValueString*>(value))
                out.push_back(text->GetText().ToStdString(GUTF8Encoding::Instance()));
            else
                out.push_back("-");
            delete objects[i];
        }
    }
    return out;
}

}  // namespace govfamily
