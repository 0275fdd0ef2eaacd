// A program over real pages leaves every object with the selection stack
// that running its members one by one leaves, and its check acts on the same
// objects, with jumps and without.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorBlock.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

// Selects every object of one kind.
class GOVBCSelect : public GOVDefaultSelect {
public:
    explicit GOVBCSelect(bool paths) : fPaths(paths) { SetGroupingClass(0); }
    GOVisitorBase* Clone() const override { return new GOVBCSelect(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectPathBase(GOPathBase*) override { return fPaths; }
    bool SelectTextBase(GOTextBase*) override { return !fPaths; }

private:
    bool fPaths;
};

// Records the walk index of every object it sees selected.
class GOVBCCheck : public govtest::GOVTestAction {
public:
    explicit GOVBCCheck(std::vector<long>* seen) : fSeen(seen) {}
    GOVisitorBase* Clone() const override { return new GOVBCCheck(*this); }
    void VisitObject(GOObject* object) override {
        if (object->IsSelected()) fSeen->push_back(reinterpret_cast<long>(object));
    }

private:
    std::vector<long>* fSeen;
};

// The objects of a walk in order, with their stacks.
class GOVBCStacks : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    void VisitObject(GOObject* object) override {
        index[object] = static_cast<long>(stacks.size());
        stacks.push_back(object->GetSelectionBits());
    }
    std::vector<int32_t> stacks;
    std::map<const GOObject*, long> index;
    govtest::GOVTestAllKinds strategy;
    govtest::GOVTestHandler handler;
};

// Clears every object's selection stack. Resources and the objects of glyph
// procedures belong to the page's resources, not to one parse of its
// content, so what one run leaves on them must not reach the next run.
class GOVBCClear : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    void VisitObject(GOObject* object) override { object->Clear(); }
    govtest::GOVTestAllKinds strategy;
    govtest::GOVTestHandler handler;
};

// S(paths), S(texts), OR, check: the stacks keep the combined verdicts.
GTable<GOVisitorBase*> GOVBCChain(std::vector<long>* seen) {
    GTable<GOVisitorBase*> chain;
    chain.Append(new GOVBCSelect(true));
    chain.Append(new GOVBCSelect(false));
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kOr));
    chain.Append(new GOVBCCheck(seen));
    return chain;
}

struct GOVBCResult {
    std::vector<int32_t> stacksAtEnd;
    std::vector<long> seen;             // walk indexes
};

// mode 0: one by one; 1: as a program; 2: as a program without jumps.
GOVBCResult GOVBCRun(const GTable<GAStream>& streams, GOResourceManager* manager, int mode) {
    GOVBCResult result;
    govtest::GOVTestPageContent content;
    GOContentParser parser;
    parser.Parse(streams, manager, content);
    GOVBCClear clear;
    content.Accept(clear);
    std::vector<long> seen;
    GTable<GOVisitorBase*> chain = GOVBCChain(&seen);
    if (mode == 0) {
        for (int32_t i = 0; i < chain.Count(); ++i) content.Accept(*chain[i]);
    } else {
        GOVTable table;
        table.AdoptAll(chain);
        chain.RemoveAll();
        GOVisitorBlock block(table.GetCompanions(), table.GetVisitors(), 0, table.Count());
        if (mode == 2) block.ClearJumps();
        content.Accept(block);
    }
    chain.DeleteAll();
    GOVBCStacks stacks;
    content.Accept(stacks);
    result.stacksAtEnd = stacks.stacks;
    for (long address : seen) {
        auto it = stacks.index.find(reinterpret_cast<const GOObject*>(address));
        result.seen.push_back(it == stacks.index.end() ? -1 : it->second);
    }
    return result;
}

}  // namespace

TEST(GOVisitorBlockCorpusTest, AProgramLeavesWhatItsMembersOneByOneLeave) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    long pages = 0, selected = 0;
    for (const std::string& file : files) {
        if (pages >= 40) break;
        GADoc doc;
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (GException&) {
            continue;
        }
        try {
            GODocument document(doc, false);
            const int32_t count = document.GetPageCount();
            for (int32_t i = 0; i < count && i < 3; ++i) {
                GSharedObject<GOPage> page;
                try {
                    page = document.GetPage(i);
                } catch (GException&) {
                    break;
                }
                if (!page.Get()) break;
                const GTable<GAStream> streams = golexertest::PageContents(page->GetDict());
                GOVBCResult one, program, noJumps;
                try {
                    one = GOVBCRun(streams, page->GetResourceManager(), 0);
                    program = GOVBCRun(streams, page->GetResourceManager(), 1);
                    noJumps = GOVBCRun(streams, page->GetResourceManager(), 2);
                } catch (GException&) {
                    continue;  // content the parser refuses
                }
                EXPECT_EQ(program.stacksAtEnd, one.stacksAtEnd) << file << " page " << i;
                EXPECT_EQ(noJumps.stacksAtEnd, one.stacksAtEnd) << file << " page " << i;
                EXPECT_EQ(program.seen, one.seen) << file << " page " << i;
                EXPECT_EQ(noJumps.seen, one.seen) << file << " page " << i;
                ++pages;
                selected += static_cast<long>(one.seen.size());
            }
        } catch (GException&) {
        }
    }
    GOTerminate();
    SetObjectLayerHooks(GAObjectLayerHooks());
    EXPECT_GT(pages, 0);
    // Paths and texts were met and selected.
    EXPECT_GT(selected, 0);
}
