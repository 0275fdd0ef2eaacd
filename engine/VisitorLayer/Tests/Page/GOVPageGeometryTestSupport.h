#pragma once
// What the tests of the page size, format, orientation and rotation
// visitors share: files of pages with the given entries, the answers of a
// selection page by page, and a real run of a visitor with the pages and
// the document that it reported.
#include <memory>
#include <string>
#include <vector>

#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVActor.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"

namespace govgeometry {

// Keeps the report lines written to it: the severity word's id, "xN" for a
// count, and the text.
class LineInterpreter : public GODBInterpreter {
public:
    void WriteLine(int32_t severity, const GString& text, int32_t count, int32_t) override {
        lines.push_back(std::to_string(severity) + " x" + std::to_string(count) + " " + govdoctest::UTF8(text));
    }
    void WriteMessage(int32_t severity, const GString& text, int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    void WriteObjectLine(int32_t severity, const GString& text, int32_t, int32_t, const GRectBase<double>&,
                         int32_t) override {
        lines.push_back(std::to_string(severity) + " " + govdoctest::UTF8(text));
    }
    std::vector<std::string> lines;
};

// A file of one page per entry; each entry is what the page dictionary
// holds besides its type and parent (a media box of 595 x 842 when it
// names none).
inline std::vector<std::string> Objects(const std::vector<std::string>& pages) {
    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(i + 3) + " 0 R ";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                                            " >>"};
    for (const std::string& page : pages) {
        const std::string media = page.find("/MediaBox") == std::string::npos ? " /MediaBox [0 0 595 842]" : "";
        objects.push_back("<< /Type /Page /Parent 2 0 R" + media + " " + page + " >>");
    }
    return objects;
}

// What a run reported: the 1-based pages with a hit ("2 4"), and the
// number of hits of the document itself.
struct Reported {
    std::string pages;
    int32_t documentHits = 0;
};

class GeometryTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> Pages(const std::vector<std::string>& pages) {
        return Open("pages" + std::to_string(fCount++) + ".pdf", Objects(pages));
    }
    // The answer of the selection for each page, "1" or "0".
    std::string Picked(GOVisitorBase& select, const std::vector<std::string>& pages) {
        std::unique_ptr<GODocument> document = Pages(pages);
        return Picked(select, *document);
    }
    static std::string Picked(GOVisitorBase& select, GODocument& document) {
        auto& chooser = dynamic_cast<GOVSelect&>(select);
        std::string out;
        chooser.SelectDocument(&document);
        for (int32_t i = 0; i < document.GetPageCount(); ++i) {
            GSharedObject<GOPage> page = document.GetPage(i);
            out += chooser.SelectBeginPage(page.Get()) ? "1" : "0";
        }
        return out;
    }
    // Runs a copy of the visitor over every page of the document, as a
    // preflight run does, into a database of its own; what the configuration
    // of `message` recorded (message 0: what every configuration did).
    static Reported Run(const GOVisitorBase& visitor, GODocument& document, int32_t message) {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        GOVisitorBase* copy = visitor.Clone();
        copy->EnableLogging(true);
        chain.Append(copy);
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        Reported out;
        std::vector<GrRecordConfiguration*> configurations;
        const GTable<GrRecordConfiguration*>& all = database.GetConfigurationStore().GetConfigurations();
        for (int32_t i = 0; i < all.Count(); ++i) {
            if (message == 0)
                configurations.push_back(all[i]);
            else if (all[i]->GetContext() && all[i]->GetContext()->GetStringID() == message)
                configurations = {all[i]};
        }
        GrRDBSliceDoc* slice = database.GetDocSliceCount() > 0 ? database.GetDocSlice(0) : nullptr;
        if (configurations.empty() || !slice) return out;
        for (int32_t p = 0; p < document.GetPageCount(); ++p) {
            int32_t hits = 0;
            for (GrRecordConfiguration* configuration : configurations) {
                GTable<GrRecord*> records;
                if (GrRDBSlicePage* page = slice->GetPageSlice(p)) page->FindRecords(configuration, records);
                hits += records.Count();
            }
            if (hits > 0) out.pages += (out.pages.empty() ? "" : " ") + std::to_string(p + 1);
        }
        for (GrRecordConfiguration* configuration : configurations) {
            GTable<GrRecord*> records;
            slice->FindRecords(configuration, records);
            out.documentHits += records.Count();
        }
        return out;
    }
    int32_t fCount = 0;
};

}  // namespace govgeometry
