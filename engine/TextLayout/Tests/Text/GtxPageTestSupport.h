#pragma once
// A started text layout with one document of one page, Helvetica in it, and
// the means to put characters on the page, measure them, make editable
// texts of them and run visitor tables over the page as the text block
// does (change logging left as it is).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOFontResource.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOText.h"
#include "GOVChangeLogger.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GName.h"
#include "GSharedObject.h"
#include "GtxEditText.h"
#include "GtxEditTextLayout.h"
#include "GtxGatherTextItemsVisitor.h"
#include "GtxLayoutFactory.h"
#include "GtxTextInfoReport.h"
#include "GtxTextLayout.h"

namespace gtxtest {

// Every box change the loggers are told of, as "x0 y0 x1 y1 > x0 y0 x1 y1".
class BoxRecorder : public GOVChangeLogger, public GOVBBoxLogger {
public:
    explicit BoxRecorder(std::vector<std::string>& changes, std::vector<std::string>& boxes)
        : fChanges(changes), fBoxes(boxes) {}
    void BeginRun() override {}
    void LogChange(GOVisitorBase*) override {}
    void LogBoxChange(GOVisitorBase*, const GRectBase<double>& before, const GRectBase<double>& after) override {
        fChanges.push_back(Text(before, after));
    }
    void LogSignOff(GOVisitorBase*) override {}
    void EndRun() override {}
    void LogBoxes(const GRectBase<double>& before, const GRectBase<double>& after) override {
        fBoxes.push_back(Text(before, after));
    }
    static std::string Text(const GRectBase<double>& a, const GRectBase<double>& b) {
        char line[160];
        std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f > %.2f %.2f %.2f %.2f", a.left, a.bottom, a.right, a.top,
                      b.left, b.bottom, b.right, b.top);
        return line;
    }

private:
    std::vector<std::string>& fChanges;
    std::vector<std::string>& fBoxes;
};

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        ASSERT_TRUE(GtxTextLayout::Start());
        fDocument = new GODocument(true);
        fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 400, 300));
        fPage = fDocument->GetPage(0);
        fHelvetica = StandardFont("Helvetica");
        fBlack = GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), new GORGBValue(0, 0, 0));
    }
    void TearDown() override {
        fPage = GSharedObject<GOPage>();
        fFonts.clear();
        delete fDocument;
        fDocument = nullptr;
        GtxTextLayout::Stop();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GOFontResource* StandardFont(const char* name, const char* encoding = "WinAnsiEncoding") {
        const GADoc doc = fDocument->GetGADoc();
        GADict dict(doc, kGAIndirect);
        dict.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        dict.Put(GName("Subtype"), GAName(doc, GBuffer("Type1"), kGADirect));
        dict.Put(GName("BaseFont"), GAName(doc, GBuffer(name), kGADirect));
        if (encoding) dict.Put(GName("Encoding"), GAName(doc, GBuffer(encoding), kGADirect));
        GOFontResource* font = GOObjectFactory::GetInstance()->CreateFontResource(dict);
        // Held for the test: a font lives only while something uses it.
        fFonts.push_back(GSharedObject<GOFontResource>(font));
        return font;
    }

    GOContent& Content() { return *fPage->GetContent(); }

    // A text object of the bytes with its baseline starting at (x, y),
    // appended to the page.
    GOText* Put(const std::string& bytes, double x, double y, double size = 12, GOFontResource* font = nullptr) {
        GOText* text = new GOText(GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())), font ? font : fHelvetica);
        text->SetFontSize(size);
        text->SetTextMatrix(GOTextBase::Matrix(1, 0, 0, 1, x, y));
        Content().Append(text);
        return text;
    }

    static GtxPoint End(GOTextBase& text) {
        GOTextBase::Point start, end;
        text.GetStartAndEndPoints(start, end);
        return GtxPoint(end.x, end.y);
    }
    static GtxPoint Start(GOTextBase& text) {
        GOTextBase::Point start, end;
        text.GetStartAndEndPoints(start, end);
        return GtxPoint(start.x, start.y);
    }

    // Every visitor of the table over the page, one after the other.
    void Run(GOVTable& table, GOPage* page = nullptr) {
        if (!page) page = fPage.Get();
        table.ExpandAll();
        GOContextScope documentScope(fDocument);
        GOContextScope pageScope(page);
        GTable<GOVisitorBase*>& visitors = table.GetVisitors();
        for (int32_t i = 0; i < visitors.Count(); ++i) visitors[i]->PrepareRun();
        for (int32_t i = 0; i < visitors.Count(); ++i) {
            page->Accept(*visitors[i]);
            if (GOProcessingStrategy* strategy = visitors[i]->GetProcessingStrategy()) strategy->ResetSharedChildren();
        }
        for (int32_t i = 0; i < visitors.Count(); ++i) visitors[i]->FinishRun();
    }

    // The records of every text on the page.
    void Gather(GtxTextInfoReport& report) {
        GOVTable table;
        table.Append(new GtxGatherTextItemsVisitor(false, &report));
        Run(table);
    }

    // An editable text of every text on the page, set as a line from the left.
    std::unique_ptr<GtxEditText> TextOfPage(double characterSpacing = 0, double spaceSpacing = 0) {
        GtxTextInfoReport report;
        Gather(report);
        std::unique_ptr<GtxEditTextLayout> layoutTemplate(GtxLayoutFactory::Instance()->MakeTemplate(
            0, 0, 0, 0, 400, 300, 12, characterSpacing, spaceSpacing, 13.2, 0));
        return std::unique_ptr<GtxEditText>(new GtxEditText(report, layoutTemplate.get()));
    }

    std::vector<GOText*> Texts() {
        std::vector<GOText*> out;
        for (int32_t i = 0; i < Content().GetCount(); ++i)
            if (GOText* text = dynamic_cast<GOText*>(Content().GetAt(i))) out.push_back(text);
        return out;
    }

    GODocument* fDocument = nullptr;
    GSharedObject<GOPage> fPage;
    std::vector<GSharedObject<GOFontResource>> fFonts;
    GOFontResource* fHelvetica = nullptr;
    GOColorSpec fBlack;
};

}  // namespace gtxtest
