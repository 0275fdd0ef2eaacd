// Corpus pages as planar-map input: the area the built map covers agrees
// with Clipper's union of the same outlines cut by the same clips, within a
// unit along the boundary; every page, soft masks and picture alpha traced,
// populates the flattener's input stack; and pictures linked to files are
// saved as forms with their OPI dictionaries.
#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <iostream>
#include <sstream>

#include "DocumentFilesTestSupport.h"
#include "FlattenInputStack.h"
#include "KvelColorTestResources.h"
#include "OpiForms.h"
#include "PdfContentReader.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PlanarInputTestSupport.h"
#include "WriteOptions.h"

using namespace KvelDoc;

namespace planar_corpus_test {

using namespace planar_input_support;

// Having no paint passes too, so an object with just a flat fill or just a flat stroke is kept.
bool FlatOrNone(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    const KvelPaint::Paint::Type type = KvelPaint::GetType(paint);
    return type == KvelPaint::Paint::None || type == KvelPaint::Paint::Flat;
}

// Texts are left out: their glyph outlines cost the sanitized run most of
// its time, and they are the content model's, not the walk's.
bool NotText(ContentObject& object) { return dynamic_cast<Text*>(&object) == nullptr; }

// Objects of flat paints only: their area is their outline's.
bool FlatPainted(ContentObject& object) {
    // One paint that isn't flat drops the whole object, its other paint included. Objects that are
    // neither fillable nor strokable pass. The same test filters the populator and the Clipper
    // side, so both must keep using it or the two areas no longer describe the same objects.
    if (!NotText(object)) return false;
    auto* fillable = dynamic_cast<Fillable*>(&object);
    if (fillable && !FlatOrNone(fillable->FillPaint())) return false;
    auto* strokable = dynamic_cast<Strokable*>(&object);
    return !strokable || FlatOrNone(strokable->StrokePaint());
}

// Clipper works on integer coordinates, so every point is converted to its integer type here.
ClipperLib::Paths PathsOf(const KvelObj::Compound& compound) {
    ClipperLib::Paths paths;
    for (const auto& polygon : picture_support::PolygonsOf(compound)) {
        ClipperLib::Path path;
        for (size_t i = 0; i < polygon.x.size(); ++i)
            path.push_back({ClipperLib::cInt(polygon.x[i]), ClipperLib::cInt(polygon.y[i])});
        paths.push_back(path);
    }
    return paths;
}

// Uniting a compound with itself resolves its fill rule: what comes back has no self-overlaps, and
// its holes run against the outer contours. Later steps can therefore use the non-zero rule
// whatever rule the object had.
ClipperLib::Paths Region(const KvelObj::Compound& compound, ClipperLib::PolyFillType rule) {
    ClipperLib::Paths out;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(PathsOf(compound), ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, out, rule, rule);
    return out;
}

// Both inputs are read with the non-zero rule, which fits the outlines Region returns but not raw
// even-odd ones.
ClipperLib::Paths Combine(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::ClipType type) {
    ClipperLib::Paths out;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

// What the populator makes of the content, told again with Clipper: every
// flat-painted fill and stroke outline, cut by the clipping-path children
// of every group around it.
class ClipperOracle : public VisitorBase {
public:
    // Each group that is entered pushes one entry, even when it has no clip of its own, so that
    // LeaveGroup can pop without looking. A group that is itself a clipping path is not entered
    // and pushes nothing.
    bool VisitGroup(Group& group) override {
        if (group.IsClippingPath()) return false;
        // The clip starts as the enclosing group's, so the top entry holds the cuts of all groups
        // around an object. An empty optional means no clip at all, whereas an optional holding no
        // paths means everything is cut away.
        std::optional<ClipperLib::Paths> clip = fClips.empty() ? std::nullopt : fClips.back();
        for (ObjectIterator child = group.ChildrenBegin(), end = group.ChildrenEnd(); child != end; ++child) {
            auto* clippable = dynamic_cast<Clippable*>(*child);
            if (!clippable || !clippable->IsClippingPath()) continue;
            for (auto at = (*child)->CompoundsBegin(4, 1.0), e = (*child)->CompoundsEnd(4, 1.0); at != e; ++at) {
                const ClipperLib::Paths part = Region(**at, ClipperLib::pftEvenOdd);
                // Several clipping outlines narrow one another: squares from 0 to 100 and from 50
                // to 150 leave only 50 to 100.
                clip = clip ? Combine(*clip, part, ClipperLib::ctIntersection) : part;
            }
        }
        fClips.push_back(clip);
        return true;
    }
    void LeaveGroup(Group& group) override {
        // This condition has to mirror the one in VisitGroup, or the stack of clips gets out of
        // step with the groups.
        if (!group.IsClippingPath()) fClips.pop_back();
    }
    bool VisitFillable(Fillable& object) override {
        if (!FlatPainted(object) || object.IsClippingPath() || !object.IsFilled()) return false;
        ClipperLib::Paths area;
        for (auto at = object.CompoundsBegin(4, 1.0), e = object.CompoundsEnd(4, 1.0); at != e; ++at) {
            const ClipperLib::Paths part = Region(**at, RuleOf(object));
            area.insert(area.end(), part.begin(), part.end());
        }
        Add(area);
        return false;
    }
    // A strokable's compounds can be its fill or its stroke, told apart by the flag bits below,
    // and each needs its own rule. Strokes are read as non-zero, because a stroke's outline may
    // overlap itself and even-odd would punch holes there. A compound matching neither case adds
    // nothing.
    bool VisitStrokable(Strokable& object) override {
        if (!FlatPainted(object) || object.IsClippingPath()) return false;
        ClipperLib::Paths area;
        for (auto at = object.CompoundsBegin(12, 1.0), e = object.CompoundsEnd(12, 1.0); at != e; ++at) {
            const KvelObj::Compound& c = **at;
            if (!c.GetPaint()) continue;
            ClipperLib::Paths part;
            if ((c.flags & 0x4000000) == 0x4000000 && object.IsFilled())
                part = Region(c, RuleOf(object));
            else if ((c.flags & 0x200000) == 0x200000 && object.IsStroked())
                part = Region(c, ClipperLib::pftNonZero);
            area.insert(area.end(), part.begin(), part.end());
        }
        Add(area);
        return false;
    }

    ClipperLib::Paths covered;

private:
    // Any fill rule other than kNonZero is taken as even-odd.
    static ClipperLib::PolyFillType RuleOf(Fillable& object) {
        return object.GetFillRule() == Fillable::kNonZero ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
    }
    void Add(ClipperLib::Paths area) {
        // Cutting by the top entry is enough, as it already contains the clips of the outer
        // groups.
        if (!fClips.empty() && fClips.back()) area = Combine(area, *fClips.back(), ClipperLib::ctIntersection);
        fPending.insert(fPending.end(), area.begin(), area.end());
    }

public:
    // One union of every piece.
    void Flush() {
        // The pieces gathered so far may overlap, and uniting them makes shared ground count once.
        // Flush has to run after the walk and before covered is read, which is empty until then.
        covered = Combine(fPending, {}, ClipperLib::ctUnion);
        fPending.clear();
    }

private:
    std::vector<std::optional<ClipperLib::Paths>> fClips;
    ClipperLib::Paths fPending;
};

// Clipper gives areas a sign by orientation, so holes subtract themselves: a 10 by 10 square with
// a 4 by 4 hole sums to 100 - 16 = 84. This holds for united paths; overlapping ones would be
// counted twice.
double AreaOf(const ClipperLib::Paths& paths) {
    double area = 0;
    for (const auto& p : paths) area += ClipperLib::Area(p);
    return std::fabs(area);
}

double PerimeterOf(const ClipperLib::Paths& paths) {
    double length = 0;
    for (const auto& p : paths)
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& a = p[i];
            // The modulo joins the last point to the first, since Clipper doesn't repeat the
            // starting point of a closed path.
            const auto& b = p[(i + 1) % p.size()];
            length += std::hypot(double(a.X - b.X), double(a.Y - b.Y));
        }
    return length;
}

bool HasSoftMask(Content& content) {
    bool found = false;
    ForEachContentObject(content, [&found](ContentObject& object) {
        if (auto* blendable = dynamic_cast<Blendable*>(&object))
            if (KvelBlend::AsSoftMask(blendable->GetTransparency())) found = true;
        return !found;
    });
    return found;
}

class PlanarCorpusTest : public ::testing::Test {
protected:
    // A skip returns from SetUp at once and keeps the test body from running, so without the
    // corpus, the engine or qpdf the tests are skipped rather than failed.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing";
        RegisterPdfContentReader();
        ReadyPlanar();
    }
    // A file that can't be opened gives null instead of an exception, and the tests pass over it.
    std::unique_ptr<Document> Open(const std::string& path) {
        try {
            return document_files_test::EngineFiles::Open(path, 0);
        } catch (...) {
            return nullptr;
        }
    }

    document_files_test::EngineFiles fEngine;
};

// The first page of every corpus file of at most kObjects objects and
// kPoints outline points: the map's sweeps are slow under the sanitizers.
constexpr size_t kObjects = 400;
constexpr size_t kPoints = 8000;

size_t PointsOf(const ClipperLib::Paths& paths) {
    size_t n = 0;
    for (const auto& p : paths) n += p.size();
    return n;
}

TEST_F(PlanarCorpusTest, MapsCoverWhatClipperUnitesAndSoftMasksPopulate) {
    int32_t pages = 0, compared = 0, softMasked = 0;
    std::ostringstream failures;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::unique_ptr<Document> document = Open(file);
        if (!document) continue;
        int32_t index = 0;
        // The index bound of 1 is what limits the test to each file's first page.
        for (auto at = document->PagesBegin(); at != document->PagesEnd() && index < 1; ++at, ++index) {
            const auto content = (*at)->GetContent();
            if (!content) continue;
            content->ContentBegin();
            ++pages;
            // Every page, soft masks and picture alpha traced, into the
            // flattener's stack, and with attributes shared (texts aside).
            if (HasSoftMask(*content)) ++softMasked;
            // An exception is written down with its file and the loop goes on, so one run reports
            // all pages that fail. The two stacks differ in more than sharing: the shared one is
            // populated with both tracing switches off.
            try {
                Flatten::InputStack flattened(document.get(), 0);
                flattened.Populate(*content, NotText, true, true);
                Flatten::InputStack shared(document.get(), 1);
                shared.Populate(*content, NotText, false, false);
            } catch (const std::exception& e) {
                failures << file << " page " << index + 1 << " did not populate: " << e.what() << "\n";
            }
            // The limits skip only the comparison; the page has already been populated and counted
            // above. The point limit is checked on the united outlines, so the oracle has to run
            // first.
            if (content->GetObjectCount() > kObjects) continue;
            ClipperOracle oracle;
            content->Accept(oracle);
            oracle.Flush();
            if (PointsOf(oracle.covered) > kPoints) continue;
            GeoMapperOpaqueInputStack stack(document.get());
            stack.Populate(*content, FlatPainted, false, false);
            const double expected = AreaOf(oracle.covered);
            const double got = CoveredArea(stack.GetStack());
            // The allowed difference is a strip one unit wide along the boundary, plus one. For a
            // 1000 by 1000 square the perimeter is 4000, so the map's area may be off by 4001 in
            // 1000000.
            if (std::fabs(got - expected) > PerimeterOf(oracle.covered) + 1)
                failures << file << " page " << index + 1 << ": map " << got << ", Clipper " << expected << "\n";
            ++compared;
        }
    }
    EXPECT_EQ(failures.str(), "");
    // These floors keep the test from passing on nothing: with the files unopened or all pages
    // over the limits, the list of failures would be empty as well.
    EXPECT_GT(compared, 80);
    EXPECT_GT(softMasked, 0);
    std::cout << pages << " pages, " << compared << " compared, " << softMasked << " with soft masks\n";
}

// Pictures of a corpus file linked to high-resolution files are written as
// forms, one OPI dictionary each; a page never read stays as it was.
TEST_F(PlanarCorpusTest, SavedOpiPicturesCarryTheirDictionaries) {
    // The step has to be registered before the first SaveAs below, as it is what writes the linked
    // pictures as forms.
    RegisterOpiFormSaveStep();
    int32_t files = 0;
    for (const std::string& file : ovtest::CorpusPdfFiles()) {
        std::unique_ptr<Document> document = Open(file);
        // A second page is needed because it serves as the page that the save must leave alone.
        if (!document || document->GetPageCount() < 2) continue;
        // Link the pictures of the first page.
        const auto content = (*document->PagesBegin())->GetContent();
        if (!content) continue;
        int32_t linked = 0;
        ForEachContentObject(*content, [&linked](ContentObject& object) {
            auto* fillable = dynamic_cast<Fillable*>(&object);
            if (!fillable || fillable->IsInsideClippingPath() ||
                KvelPaint::GetType(fillable->FillPaint()) != KvelPaint::Paint::Picture)
                return true;
            // A picture inside a form that already carries OPI information is left out, so it
            // doesn't enter the count of expected dictionaries.
            for (ContentObject* at = object.GetParent(); at; at = at->GetParent())
                if (auto* form = dynamic_cast<Form*>(at); form && form->GetOpiInfo()) return true;
            // The cast relies on the paint type having been checked as Picture above.
            const auto& paint = static_cast<const KvelPaint::PicturePaint&>(*fillable->FillPaint());
            // Pictures that already have a file are not counted. That also covers a picture used
            // by several objects: the first use sets the file, and later ones find it and don't
            // count again.
            if (paint.GetPicture()->GetFileSpec()) return true;
            paint.GetPicture()->SetFileSpec(std::make_shared<KvelSys::FileSpec>("/tmp/hires-" + std::to_string(linked) + ".tif"));
            ++linked;
            return true;
        });
        if (linked == 0) continue;
        const auto second = (*(document->PagesBegin() + 1))->GetContent();
        // The state is taken before the save and compared after it, so a save that reads an
        // untouched page fails the test.
        const bool secondRead = second && second->IsParsed();
        const std::string out = fEngine.Scratch().File("opi-" + std::to_string(files) + ".pdf");
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(*document);
        if (second) EXPECT_EQ(second->IsParsed(), secondRead) << file;
        std::string json;
        // The whole saved file is dumped as JSON text, so dictionaries are found wherever in the
        // file they sit.
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", out}, json), 0) << file;
        size_t dictionaries = 0;
        // The search text includes both quotes, so a longer name that merely starts with /OPI
        // doesn't match.
        for (size_t at = json.find("\"/OPI\""); at != std::string::npos; at = json.find("\"/OPI\"", at + 1)) ++dictionaries;
        EXPECT_EQ(dictionaries, size_t(linked)) << file;
        // Three files with linked pictures are enough. The counter also numbers the output files
        // from 0, and files without such pictures don't advance it.
        if (++files == 3) break;
    }
    EXPECT_GT(files, 0);
}

}  // namespace planar_corpus_test
