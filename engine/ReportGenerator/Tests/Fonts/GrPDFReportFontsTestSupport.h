#pragma once
// What the report font tests share: the object model and the report
// layer's texts started, one holder of alternate fonts, a report document,
// a string language made for a test, and alternate-fonts files made with
// the container writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContainerFile.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOText.h"
#include "GOPath.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrCheckHelpLinks.h"
#include "GrPDFReportAltFontHolder.h"
#include "OvTestSupport.h"

namespace grfonttest {

inline std::string Text(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

inline std::string BaseName(GOFontResource* font) {
    GString name;
    if (font) font->GetFontName(name, 0);
    return Text(name);
}

inline std::string CurrentLanguage() {
    GString language;
    GStringTable::GetCurrentLanguage(language);
    return Text(language);
}

// A language with a table of its own (one text), so that it can be current.
inline void MakeLanguage(const char* language) {
    static const GStringTableItem item[] = {{4599001, "x"}};
    GStringTable::AddStrings(GBuffer(language), "WinAnsiEncoding", item, 1);
}

class FontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        InitReportGlobals();
        GStringTable::SetLanguage(GString("enUS"));
        GrPDFReportAltFontHolder::SetInstance(new GrPDFReportAltFontHolder());
        fReport.reset(new GODocument(true));
    }
    void TearDown() override {
        fReport.reset();
        GrPDFReportAltFontHolder::SetInstance(nullptr);
        GrPDFReportAltFontHolder::SetAlternateFontsPath(GPathName());
        GStringTable::SetLanguage(GString("enUS"));
        ReleaseReportGlobals();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GADoc Report() const { return fReport->GetGADoc(); }
    static void UseFile(const std::string& path) {
        GrPDFReportAltFontHolder::SetAlternateFontsPath(GPathName(path.c_str()));
    }

    // A Type 0 font dictionary of the document without a program.
    static GADict Type0Font(const GADoc& doc, const char* baseName) {
        GADict info(doc, kGADirect);
        info.Put(GName("Registry"), GAString(doc, GBuffer("Adobe"), kGADirect));
        info.Put(GName("Ordering"), GAString(doc, GBuffer("Japan1"), kGADirect));
        GADict cid(doc, kGAIndirect);
        cid.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        cid.Put(GName("Subtype"), GAName(doc, GBuffer("CIDFontType0"), kGADirect));
        cid.Put(GName("BaseFont"), GAName(doc, GBuffer(baseName), kGADirect));
        cid.Put(GName("CIDSystemInfo"), info);
        GAArray descendants(doc, kGADirect);
        descendants.Append(cid);
        GADict font(doc, kGAIndirect);
        font.Put(GName("Type"), GAName(doc, GBuffer("Font"), kGADirect));
        font.Put(GName("Subtype"), GAName(doc, GBuffer("Type0"), kGADirect));
        font.Put(GName("BaseFont"), GAName(doc, GBuffer(baseName), kGADirect));
        font.Put(GName("Encoding"), GAName(doc, GBuffer("Identity-H"), kGADirect));
        font.Put(GName("DescendantFonts"), descendants);
        return font;
    }

    // An alternate-fonts file: each entry a text in a Type 0 font of the
    // named base font, or (an empty name) a path, no text.
    std::string AlternateFontsFile(const std::vector<std::pair<const char*, const char*>>& entries) {
        const std::string path = fScratch.File("AlternateFont.rep");
        GOContainerFile container(GPathName(path.c_str()), true, true);
        GODocument* document = container.GetDocument();
        GOContextScope scope(document);
        for (const auto& entry : entries) {
            if (entry.second[0]) {
                GOFontResource* font =
                    GOObjectFactory::GetInstance()->CreateFontResource(Type0Font(document->GetGADoc(), entry.second));
                std::unique_ptr<GOText> text(new GOText(GBuffer("\x00\x01", 2), font));
                container.StoreObject(GBuffer(entry.first), text.get());
            } else {
                std::unique_ptr<GOPath> path(new GOPath());
                container.StoreObject(GBuffer(entry.first), path.get());
            }
        }
        return path;
    }

    ovtest::ScratchDir fScratch;
    std::unique_ptr<GODocument> fReport;
};

}  // namespace grfonttest
