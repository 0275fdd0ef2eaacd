// Real geometry: the filled paths of 20 corpus pages, read by the engine
// and flattened by its path geometry, in database units (hundredths of a
// point, rows growing downwards), united and intersected pairwise by the
// front end and by Clipper; the symmetric difference stays within the
// operands' perimeter times one unit.
#include <clipper.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

#include "ClipperOracleSupport.h"
#include "DBDuplicate.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODefaultExHandler.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOInitialize.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOPathGeometry.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "KvelDB.h"
#include "OvTestSupport.h"
#include "SetopOperations.h"

namespace {

using setoptest::OracleInputs;
using setoptest::Ring;

// Containers are wanted besides the paths themselves, because a filled path can sit inside marked
// content or a form and is reached only by going through it.
class CorpusPathStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOTypeSet(GOPath::kKind)) || kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

// The filled paths of a page, each as its contours in database units.
class CorpusPathVisitor : public GOVDefault {
public:
    // The strategy and the handler are members of the visitor, so both pointers are good only as
    // long as the visitor lives.
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        // Reset comes before the early return, so it also happens for paths that are then skipped.
        fStrategy.Reset();
        // The cap bounds the flattening work on dense pages. It also caps the path count the test
        // prints, while pairing uses no more than the first 15.
        if (!path->IsFilled() || paths.size() >= 40) return;
        GTable<const GBuffer*> subPaths;
        path->GetPathData(subPaths);
        GMatrixBase<double> matrix;
        path->GetMatrix(matrix);
        GOPathContourSet contours;
        // Stroking is switched off on a copy of the line state, so that the contours are those of
        // the fill alone.
        GOLineState fill(*path->GetLineState());
        fill.SetStroke(false);
        GOPathGeometry::Flatten(contours, GRectBase<double>(-1e6, -1e6, 1e6, 1e6), subPaths, matrix, fill, 0.05);
        std::vector<Ring> rings;
        for (int32_t i = 0; i < contours.Count(); ++i) {
            const GOPathContour& contour = contours[i];
            Ring ring;
            for (int32_t j = 0; j < contour.Count(); ++j) {
                // Applies the matrix, then stores row before column with y negated: a transformed
                // point (72.5, 10.25) becomes row -1025, column 7250. Points that round to the
                // same unit as their predecessor are dropped, so no zero-length edge arises
                // between neighbours.
                const auto add = [&](const GPointBase<double>& user) {
                    GPointBase<double> p = user;
                    p.Transform(matrix);
                    const std::pair<int64_t, int64_t> q{std::llround(-p.y * 100), std::llround(p.x * 100)};
                    if (ring.empty() || ring.back() != q) ring.push_back(q);
                };
                // Only the first segment contributes its start; each later one is taken to begin
                // where the previous one ended.
                if (j == 0) add(contour[j].start);
                add(contour[j].end);
            }
            while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
            // Rounding can collapse a small contour to one or two points, or to a ring without
            // length, and neither bounds any area. Rings close implicitly, which is why a repeated
            // first point was removed above.
            if (ring.size() >= 3 && setoptest::RingPerimeter(ring) > 0) rings.push_back(ring);
        }
        // A path that lost all its rings is not stored, so every entry gives the pairing a
        // non-empty operand.
        if (!rings.empty()) paths.push_back(rings);
    }

    // One entry per filled path, in the order visited, holding that path's rings. They are plain
    // integers, so they stay usable after the document is gone.
    std::vector<std::vector<Ring>> paths;

private:
    CorpusPathStrategy fStrategy;
    GODefaultExHandler fHandler;
};

// Brings the engine up and down around the test; the file layer has to be registered before
// initialisation.
class SetopCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // The hooks go back to a default-constructed set only after the engine has terminated.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// A directory that cannot be opened gives an empty list, which the test's page count then reports.
// The suffix match is case-sensitive.
std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    if (DIR* dir = opendir(ovtest::CorpusDir().c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.substr(name.size() - 4) == ".pdf") files.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order; sorting makes the choice of the first 20 usable files repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// Both operands are filled even-odd. A flat list of paths is enough here, since only areas are
// compared and not how holes nest.
ClipperLib::Paths CorpusClipper(ClipperLib::ClipType type, const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return out;
}

// Looks only at the direct children of the result and does not descend into nested objects. A null
// result counts as the empty set.
ClipperLib::Paths CorpusContours(const KvelDB::Sequence* result) {
    ClipperLib::Paths out;
    if (result == nullptr) return out;
    for (const KvelDB::Object* o = result->head; o != nullptr; o = o->next)
        if (o->flags & KvelDB::kPath) {
            const Ring ring = setoptest::RingOf(static_cast<const KvelDB::Path*>(o));
            if (ring.size() >= 3) out.push_back(setoptest::ToClipper(ring));
        }
    return out;
}

TEST_F(SetopCorpusTest, FilledPathsOfTwentyPagesAgainstClipper) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    KvelSetop::Operations& ops = KvelSetop::Operations::Instance();
    int pages = 0, pairs = 0, beyond = 0, overlapping = 0;
    size_t points = 0;
    // Only files that yield at least two filled paths count as pages, so unreadable or sparse
    // files do not use up the 20. Each file gets a fresh visitor, so paths gathered before an
    // exception are discarded with it.
    for (const std::string& name : CorpusFiles()) {
        if (pages >= 20) break;
        CorpusPathVisitor visitor;
        try {
            const std::string full = ovtest::CorpusDir() + "/" + name;
            auto document = std::make_shared<GODocument>(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())));
            if (document->GetPageCount() < 1) continue;
            GSharedObject<GOPage> page = document->GetPage(0);
            GOContextScope scope(page.Get());
            if (GOContent* content = page->GetContent()) content->Accept(visitor);
        } catch (...) {
            // A file the engine does not open is no geometry for this test.
            continue;
        }
        if (visitor.paths.size() < 2) continue;
        ++pages;
        std::printf("page 1 of %s: %zu filled paths\n", name.c_str(), visitor.paths.size());
        SCOPED_TRACE(name);
        // Every pair among the page's first 15 filled paths.
        const size_t count = std::min<size_t>(visitor.paths.size(), 15);
        // One index runs over the whole count by count square and the test below keeps the half
        // above the diagonal: with 15 paths, index 16 is (1, 1) and skipped, 17 is (1, 2) and
        // kept, 105 pairs in all.
        for (size_t pair = 0; pair < count * count; ++pair) {
            const size_t i = pair / count, j = pair % count;
            if (j <= i) continue;
            const std::vector<Ring>& a = visitor.paths[i];
            const std::vector<Ring>& b = visitor.paths[j];
            std::vector<Ring> rings = a;
            rings.insert(rings.end(), b.begin(), b.end());
            OracleInputs inputs(rings);
            KvelDB::Sequence* first = KvelDB::seqmake();
            KvelDB::Sequence* second = KvelDB::seqmake();
            // The first a.size() entries belong to a and the rest to b, in the order the rings
            // were joined. The sequences get duplicates, so they can be deleted apart from the
            // inputs.
            for (size_t k = 0; k < rings.size(); ++k) KvelDB::objapp(k < a.size() ? first : second, KvelDB::objdupe(inputs.paths[k]));
            const ClipperLib::Paths ca(inputs.clipper.begin(), inputs.clipper.begin() + long(a.size()));
            const ClipperLib::Paths cb(inputs.clipper.begin() + long(a.size()), inputs.clipper.end());
            KvelDB::Sequence* united = ops.UniteObjects(first, second);
            KvelDB::Sequence* both = ops.IntersectObjects(first, second);
            const double u = setoptest::XorArea(CorpusContours(united), CorpusClipper(ClipperLib::ctUnion, ca, cb));
            const double n = setoptest::XorArea(CorpusContours(both), CorpusClipper(ClipperLib::ctIntersection, ca, cb));
            ++pairs;
            // The difference from the empty set is the area of the intersection itself, so this
            // counts pairs that really overlap.
            if (setoptest::XorArea(CorpusClipper(ClipperLib::ctIntersection, ca, cb), {}) > 0) ++overlapping;
            points += inputs.perimeter > 0 ? rings.size() : 0;
            if (u > inputs.perimeter + 1.0 || n > inputs.perimeter + 1.0) {
                ++beyond;
                std::printf("%s paths %zu and %zu: union %.1f, intersection %.1f, perimeter %.1f\n", name.c_str(), i, j, u, n,
                            inputs.perimeter);
            }
            for (KvelDB::Object* o : {static_cast<KvelDB::Object*>(first), static_cast<KvelDB::Object*>(second),
                                      static_cast<KvelDB::Object*>(united), static_cast<KvelDB::Object*>(both)})
                if (o != nullptr) KvelDB::objdel(o);
        }
    }
    std::printf("corpus pages %d, pairs %d (%d with common area), contours %zu\n", pages, pairs, overlapping, points);
    // These minimums keep the test from passing on a corpus that supplied little or no geometry.
    EXPECT_EQ(pages, 20);
    EXPECT_GT(pairs, 500);
    EXPECT_GT(overlapping, 40);
    EXPECT_EQ(beyond, 0);
}

}  // namespace
