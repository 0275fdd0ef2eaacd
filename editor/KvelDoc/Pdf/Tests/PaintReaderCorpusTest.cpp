/*
 * Sends the fill colours and shadings of the corpus's pages through PdfPaintReader and checks the
 * outcome. For each page a visitor walks the content, hands filled paths and shadings to the
 * reader and adds to a tally shared by the whole run. Problems arrive in two ways: as exceptions,
 * sorted by the visitor, and as errors the reader leaves in the editor document, which are
 * examined after the last file.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "GADict.h"
#include "GAStream.h"
#include "GException.h"
#include "GANumber.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOGraphicsState.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PdfPaintReader.h"

namespace {

using namespace KvelDoc;

// Narrows the walk to what the reader is tested with. Marked containers and forms are let in for
// the sake of the paths and shadings inside them. An offered set may cover several kinds, so an
// overlap is enough.
class PaintWalkStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOShading::ClassTypeSet()) || kinds.Intersects(GOPath::ClassTypeSet()) ||
               kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

// Outlives the walkers, of which there is one per page. A refused or failed shading is counted in
// shadings too, and engineErrors also takes in files that broke off as a whole.
struct Tally {
    int flats = 0, shadings = 0, refused = 0, engineErrors = 0, outOfRange = 0;
    std::map<int32_t, int> kinds;
};

// Hands every filled path's colour and every shading object to the reader.
class PaintWalker : public GOVDefault {
public:
    PaintWalker(PdfPaintReader& reader, Tally& tally) : fReader(reader), fTally(tally) {}
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        GOGraphicsState state;
        path->GetGraphicsState(state);
        if (state.IsFilled() && state.GetFillColor().GetColorSpace() != nullptr) {
            // Overprint mode 1 is passed on as true and any other mode as false.
            fReader.ReadFlatColor(state.GetFillColor(), state.GetFillOverprint(), state.GetOverprintMode() == 1);
            ++fTally.flats;
        }
        fStrategy.Reset();
    }
    void VisitShading(GOShading* shading) override {
        const int32_t type = TypeOf(*shading);
        try {
            const std::shared_ptr<const KvelPaint::Paint> paint =
                fReader.ReadShadingPaint(*shading, KvelObj::Transformation(), false);
            // Types 1 to 7 are the ones the PDF standard defines, and each must yield a paint.
            // Other values, including the 0 of TypeOf, may yield none and are not checked.
            if (type >= 1 && type <= 7) {
                EXPECT_TRUE(paint) << "shading type " << type;
                // The paint's kind is one above the shading type: type 1 gives 2, type 3 gives 4,
                // type 7 gives 8.
                if (paint) { EXPECT_EQ(paint->GetType(), type == 1 ? 2 : type + 1) << "shading type " << type; }
            }
            if (paint) ++fTally.kinds[paint->GetType()];
        } catch (const ContentParseException& error) {
            // An invalid colour function is the only content error allowed to leave the reader as
            // an exception here.
            EXPECT_EQ(error.GetKind(), ContentParseException::kInvalidColorFunction);
            ++fTally.refused;
        } catch (const GException&) {
            ++fTally.engineErrors;
        } catch (const std::logic_error&) {
            // Coordinates past the editor's range.
            ++fTally.outOfRange;
        }
        // The handlers above do not return, so a shading that failed is counted and the strategy
        // reset as after a good one.
        ++fTally.shadings;
        fStrategy.Reset();
    }

private:
    // Looks for ShadingType in the resource's dictionary or, as mesh shadings are streams, in the
    // stream's dictionary. A missing resource, a missing dictionary or an entry that is not a
    // number gives 0, which turns off the kind check in VisitShading.
    static int32_t TypeOf(GOShading& shading) {
        GOShadingResource* resource = shading.GetShadingResource();
        if (resource == nullptr) return 0;
        GADict dict;
        if (resource->GetObject().GetType() == kGADict)
            dict = GADict(resource->GetObject());
        else if (resource->GetObject().GetType() == kGAStream)
            GAStream(resource->GetObject()).GetDict(dict);
        GAObject type;
        if (!dict.IsValid()) return 0;
        dict.Get(type, GName("ShadingType"));
        return type.GetType() == kGANumber ? static_cast<int32_t>(GANumber(type).GetValue()) : 0;
    }

    PdfPaintReader& fReader;
    Tally& fTally;
    PaintWalkStrategy fStrategy;
    GODefaultExHandler fHandler;
};

// Every filled colour and every shading object of the corpus's pages goes
// through the paint reader; shading paints are of the kind of their type,
// and only the reader's own reasons are reported.
TEST(PaintReaderCorpusTest, CorpusColoursAndShadings) {
    kvelcolortest::Resources();
    document_files_test::EngineFiles engine;
    if (!engine.Start()) GTEST_SKIP() << "no corpus or no engine";
    std::vector<std::string> files;
    if (DIR* dir = opendir(ovtest::CorpusDir().c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // The length test comes first because size() - 4 would wrap round for shorter names.
            // For "a.pdf" the comparison starts at index 1; a file called just ".pdf" is left out.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) files.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes runs and their failure traces comparable.
    std::sort(files.begin(), files.end());
    Tally tally;
    // One editor document serves all files, so the reader's errors add up in it until the check at
    // the end. Its page is 612 by 792 points, stated in thousandths.
    Document document(KvelObj::Rectangle(0, 0, 612000, 792000));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        try {
            const std::string full = engine.Corpus(file);
            auto pdf = std::make_shared<GODocument>(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())));
            const int32_t pages = pdf->GetPageCount();
            for (int32_t index = 0; index < pages; ++index) {
                GSharedObject<GOPage> page = pdf->GetPage(index);
                GOContextScope scope(page.Get());
                // Declared before the reader and walker that use it, and so destroyed after them.
                // Each page starts with an empty set.
                KvelColor::SeparationSet inks;
                PdfPaintReader reader(inks, document);
                PaintWalker walker(reader, tally);
                if (GOContent* content = page->GetContent()) content->Accept(walker);
            }
        } catch (const GException&) {
            // An engine exception at this level gives up the rest of the file, and the run goes on
            // with the next one.
            ++tally.engineErrors;
        }
    }
    ErrorAggregator& errors = document.GetErrorAggregator();
    std::map<int32_t, int> reasons;
    for (uint32_t i = 0; i < errors.GetCount(); ++i) {
        const auto* parse = dynamic_cast<const ContentParseException*>(errors.GetError(i).get());
        if (parse == nullptr) continue;
        // Counted before the check, so an unexpected reason still appears in the summary.
        ++reasons[parse->GetKind()];
        EXPECT_TRUE(parse->GetKind() == 2 || parse->GetKind() == 4 || parse->GetKind() == 5) << parse->GetKind();
    }
    std::cout << "[ paints ] " << tally.flats << " flat colours, " << tally.shadings << " shadings (" << tally.refused
              << " refused, " << tally.engineErrors << " engine errors, " << tally.outOfRange << " out of range);";
    for (const auto& k : tally.kinds) std::cout << " kind " << k.first << ": " << k.second;
    for (const auto& r : reasons) std::cout << " reason " << r.first << ": " << r.second;
    std::cout << "\n";
    EXPECT_GT(tally.flats, 0);
    EXPECT_GT(tally.shadings, 0);
}

}  // namespace
