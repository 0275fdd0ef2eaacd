// Where the hits of a font check are recorded when the font is shown only
// inside content that is not the page's own (GOVFontPlacesFixture.py): a
// tiling pattern cell, a Type 3 glyph procedure, a form XObject. Each hit is
// recorded for the page's object that paints that content: the objects of
// the content itself are no objects of the page, and the page's signature
// would not find them when its records are frozen for the report.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GODocument.h"
#include "GOPageSignature.h"
#include "GOVCheckFontEmbedded.h"
#include "GOVDocumentTestSupport.h"
#include "GPathName.h"
#include "GrContentObjectID.h"
#include "GrFallbackID.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrUniqueObjectID.h"
#include "OvTestSupport.h"

namespace {

// The content-object identifier inside a recorded identifier.
const GrContentObjectID* GOVPlacesContentID(const GrObjectID* id) {
    while (id) {
        if (id->GetKind() == GrObjectID::kContentObject) return static_cast<const GrContentObjectID*>(id);
        if (id->GetKind() == GrObjectID::kUnique)
            id = static_cast<const GrUniqueObjectID*>(id)->GetInner();
        else if (id->GetKind() == GrObjectID::kFallback)
            id = static_cast<const GrFallbackID*>(id)->GetPrimary();
        else
            return nullptr;
    }
    return nullptr;
}

// What the page's signature holds at the frozen identifier's position.
std::string GOVPlacesKind(GOPageSignature& signature, const GrContentObjectID* id) {
    if (!id) return "none";
    if (id->GetIndex() < 0 || id->GetIndex() >= signature.GetCount()) return "lost";
    switch (signature.GetEntry(id->GetIndex()).code) {
        case GOPageSignature::kPath:
            return "path";
        case GOPageSignature::kText:
            return "text";
        case GOPageSignature::kXObject:
        case GOPageSignature::kBeginForm:
            return "form";
        default:
            return "other";
    }
}

// Font name -> the page objects its hits were recorded for, once the
// page's records are frozen as for the report.
using GOVPlaces = std::map<std::string, std::string>;

GOVPlaces GOVFrozenPlaces(GrReportDatabase& database, GrRDBSlicePage& page, GrRecordConfiguration* configuration) {
    page.Finish();
    GOPageSignature* signature = page.GetSignature();
    GOVPlaces out;
    if (!signature) return out;
    for (GrRecord* record : grtest::RecordsOf(database, configuration)) {
        GrRecord::ValueTable* names = nullptr;
        if (!record->GetVariables().Get(GName("FontName"), names) || !names) continue;
        for (int32_t i = names->FirstEntry(); i >= 0; i = names->NextEntry(i)) {
            std::string& place = out[govdoctest::ValueText(names->KeyAt(i))];
            const GrRecord::IDList* ids = names->ValueAt(i);
            for (int32_t n = 0; n < ids->Count(); ++n)
                place += (place.empty() ? "" : " ") + GOVPlacesKind(*signature, GOVPlacesContentID((*ids)[n]));
        }
    }
    return out;
}

}  // namespace

class GOVFontPlacesTest : public govdoctest::DocumentTest {};

TEST_F(GOVFontPlacesTest, HitsInsidePatternCellsAndGlyphProceduresAreRecordedForThePageObjectThatPaintsThem) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    ovtest::ScratchDir scratch;
    const std::string fixture = scratch.File("font-places.pdf");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython,
                               ovtest::SourceFile("engine/VisitorLayer/Tests/Fonts/GOVFontPlacesFixture.py"), fixture}),
              0);
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GODocument document{GPathName(fixture.c_str())};
    GOVCheckFontEmbedded notEmbedded(1, 0);
    govdoctest::RunVisitorOverPages(notEmbedded, document);
    GrRDBSlicePage* page = database.FindOrCreateDocSlice(document.GetGADoc())->GetPageSlice(0);
    ASSERT_NE(page, nullptr);
    // The rectangle the pattern fills, the text shown with the Type 3 font,
    // the form placed on the page.
    EXPECT_EQ(GOVFrozenPlaces(database, *page, notEmbedded.GetConfiguration()),
              (GOVPlaces{{"Courier", "text"}, {"Helvetica", "path"}, {"Times-Roman", "form"}}));
}
