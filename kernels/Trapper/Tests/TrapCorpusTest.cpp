// Real geometry: the filled paths of corpus pages, read by the engine in
// the test, stacked as opaque elements in page order and trapped, each
// pair of fills spreading the later painted into the earlier one; every
// band lies in the regions it spreads into, cut on the edge and on the
// centre.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GMCorpusPaths.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "TException.h"
#include "TRuleTable.h"
#include "TTrapBuilder.h"
#include "TrapMapOracle.h"

namespace {

using namespace Trapper;

class TrapCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

TEST_F(TrapCorpusTest, BandsOfCorpusPagesLieInTheirReceivingRegions) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    // A few pages keep the test cheap; each takes both truncations in turn.
    const int kPages = 6;
    int pages = 0, maps = 0;
    for (const std::string& full : ovtest::CorpusPdfFiles()) {
        if (pages >= kPages) break;
        GMCorpusVisitor visitor;
        if (!GMReadFirstPage(full, visitor) || visitor.paths.size() < 2) continue;
        const std::string name = full.substr(full.find_last_of('/') + 1);
        SCOPED_TRACE(name);
        std::vector<std::unique_ptr<GeoMapper::TOpaqueElementAttribute>> attributes;
        GeoMapper::Input::TStack stack;
        GMStackPaths(visitor.paths, stack, attributes);
        const GeoMapper::TGraph graph(stack);
        trapmaps::TrapMapDataBase db(const_cast<GeoMapper::TGraph*>(&graph));
        TAction trap;
        trap.flags |= TAction::kTrap | TAction::kValid;
        trap.SetDirection(2);
        // 0.25 pt in thousandths of a point.
        trap.distance = 250;
        trap.SetCode(TAction::kTruncationShift, 1 + pages % 2);
        TConstantRuleFunctor* functor = new TConstantRuleFunctor(trap);
        std::unique_ptr<TRuleTable> rules(TRuleTable::MakeBuilder(&db, false, functor, 0));
        rules->AddRule(nullptr, nullptr, 0)->AddVariant(functor)->AddEmptyPlace();
        TEngineParameters parameters;
        try {
            TTrapBuilder(db, *rules, parameters, 0);
        } catch (const ADT::TException&) {
            ADD_FAILURE() << "the builder refused the page";
        }
        trapmaps::TBTExpectInside(db, graph, name);
        maps += db.maps;
        ++pages;
    }
    std::printf("corpus pages %d, trap maps %d\n", pages, maps);
    EXPECT_EQ(pages, kPages);
    EXPECT_GT(maps, kPages);
}

}  // namespace
