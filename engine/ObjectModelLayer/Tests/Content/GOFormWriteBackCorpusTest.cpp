// Forms of the corpus written back. Every form read completely, marked
// changed and written back through its page leaves the saved file as clean
// for qpdf as the original and every such page rendering to exactly the
// pixels of the original (but for the differences the content writer's
// render test lists for pages written back). A copy-on-write edit of one placement of a form
// placed twice leaves the form's stream as qpdf shows it, and changes the
// rendering only where that placement lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GException.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "GOTextTestSupport.h"
#include "GOXObjectResource.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

GPathName FWBPath(const std::string& path) { return GPathName(GString(path.c_str(), GUTF8Encoding::Instance())); }

class GOFormWriteBackCorpusTest : public gotexttest::TextTest {};

// The forms placed directly on a page, with their stream's object number.
std::vector<std::pair<uint32_t, GOForm*>> FWBPlacements(GOContent& content) {
    std::vector<std::pair<uint32_t, GOForm*>> out;
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* child = content.GetAt(i);
        if (!child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) continue;
        GOForm* form = static_cast<GOForm*>(child);
        if (form->GetResource() && form->GetResource()->GetObject().IsIndirect())
            out.emplace_back(form->GetResource()->GetObject().GetObjectNumber(), form);
    }
    return out;
}

// The text with every "N G R" reference written as "R".
std::string FWBWithoutReferences(const std::string& text) {
    static const std::regex reference("[0-9]+ [0-9]+ R");
    return std::regex_replace(text, reference, "R");
}

// The key under which the page's own resources name the XObject `number`;
// empty when they do not.
std::string FWBKeyOf(const GADict& page, uint32_t number) {
    GAObject resources, xobjects;
    page.Get(resources, GName("Resources"));
    if (!resources.IsValid() || resources.GetType() != kGADict) return std::string();
    GADict(resources).Get(xobjects, GName("XObject"));
    if (!xobjects.IsValid() || xobjects.GetType() != kGADict) return std::string();
    GADictIterator it{GADict(xobjects)};
    GName key("");
    GAObject value;
    while (it.Next(key, value))
        if (value.IsIndirect() && value.GetObjectNumber() == number)
            return std::string(reinterpret_cast<const char*>(key.GetText().Data()),
                               static_cast<size_t>(key.GetText().Length()));
    return std::string();
}

// The object number of the XObject the page's own resources name `key`; 0 for none.
uint32_t FWBNumberOf(const GADict& page, const std::string& key) {
    GAObject resources, xobjects, value;
    page.Get(resources, GName("Resources"));
    if (!resources.IsValid() || resources.GetType() != kGADict) return 0;
    GADict(resources).Get(xobjects, GName("XObject"));
    if (!xobjects.IsValid() || xobjects.GetType() != kGADict) return 0;
    GADict(xobjects).Get(value, GName(key.c_str()));
    return value.IsValid() && value.IsIndirect() ? value.GetObjectNumber() : 0;
}

}  // namespace

TEST_F(GOFormWriteBackCorpusTest, FormsWrittenBackRenderAlike) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    ovtest::ScratchDir dir;
    int32_t formsWritten = 0;
    int32_t rendered = 0;
    std::vector<std::string> problems;
    for (const std::string& file : files) {
        const std::string saved = dir.File("saved.pdf");
        // Every form read completely counts as changed, nothing else does.
        std::vector<std::pair<GOForm*, const void*>> forms;
        const std::vector<int32_t> written = gorendertest::WriteBackPages(
            file, saved,
            [&](GOPage&, GOContent& content) {
                forms.clear();
                gorendertest::ForEachContent(content, [&](GOContent& inner) {
                    if (GOForm* form = dynamic_cast<GOForm*>(inner.GetOwner())) forms.emplace_back(form, form->GetResource());
                });
                for (const auto& form : forms) form.first->GetContent()->MarkModified();
                return !forms.empty();
            },
            [&] {
                for (const auto& form : forms)
                    if (static_cast<const void*>(form.first->GetResource()) != form.second) ++formsWritten;
            });
        rendered += gorendertest::CompareSavedPages(file, saved, written, dir.Path(), problems);
    }
    std::printf("forms written back %d, pages saved and rendered %d\n", formsWritten, rendered);
    EXPECT_GT(formsWritten, 0);
    std::string list;
    for (const std::string& line : problems) list += line + "\n";
    EXPECT_TRUE(problems.empty()) << list;
}

TEST_F(GOFormWriteBackCorpusTest, AnEditOfOnePlacementChangesOnlyThatPlacement) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    ovtest::ScratchDir dir;
    int32_t edited = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string saved = dir.File("saved.pdf");
        uint32_t stream = 0;
        std::string key;  // the stream's name on the first page of another placement
        int32_t editedPage = -1;
        std::vector<int32_t> otherPages;
        GRectBase<double> region;  // the placement before and after, in pixels of its page
        try {
            GODocument document{FWBPath(file)};
            GOContextScope documentScope(&document);
            // The placements of each form stream over the whole document.
            std::map<uint32_t, std::vector<std::pair<int32_t, GOForm*>>> placements;
            std::vector<GSharedObject<GOPage>> pages;
            for (int32_t index = 0; index < document.GetPageCount(); ++index) {
                GSharedObject<GOPage> page = document.GetPage(index);
                pages.push_back(page);
                GOContextScope pageScope(page.Get());
                GOContent* content = page->GetContent();
                if (!gorendertest::IsComplete(content)) continue;
                for (const auto& placed : FWBPlacements(*content)) placements[placed.first].emplace_back(index, placed.second);
            }
            for (const auto& entry : placements) {
                if (entry.second.size() < 2) continue;
                const int32_t index = entry.second[0].first;
                GOPage& page = *pages[static_cast<size_t>(index)];
                // Pixels are measured from the crop box of an unrotated page.
                if (page.GetRotate() % 360 != 0) continue;
                GOContextScope pageScope(&page);
                GOForm* form = entry.second[0].second;
                GRectBase<double> before, after;
                form->GetBoundingBox(before);
                // Half the size, about the origin of the form's space.
                GMatrixBase<double> m;
                form->GetFormMatrix(m);
                form->SetFormMatrix(GMatrixBase<double>(m.a / 2, m.b / 2, m.c / 2, m.d / 2, m.e, m.f));
                form->GetBoundingBox(after);
                if (form->GetResource()->GetObject().GetObjectNumber() == entry.first) {
                    ADD_FAILURE() << "the edit did not make a private copy";
                    break;
                }
                if (!page.WriteContent(true)) continue;
                const GRectBase<double> crop = page.GetBox(GOPage::kCropBox, true);
                const double k = 150.0 / 72.0;
                region.left = (std::min(before.left, after.left) - crop.left) * k - 2;
                region.right = (std::max(before.right, after.right) - crop.left) * k + 2;
                region.bottom = (crop.top - std::max(before.top, after.top)) * k - 2;  // pixel rows grow downwards
                region.top = (crop.top - std::min(before.bottom, after.bottom)) * k + 2;
                stream = entry.first;
                editedPage = index + 1;
                for (size_t i = 1; i < entry.second.size(); ++i)
                    if (entry.second[i].first != index) otherPages.push_back(entry.second[i].first + 1);
                if (!otherPages.empty())
                    key = FWBKeyOf(pages[static_cast<size_t>(otherPages[0] - 1)]->GetDict(), stream);
                break;
            }
            if (editedPage < 0) continue;
            gorendertest::SaveDocument(document, saved);
        } catch (const GException&) {
            continue;
        }
        ++edited;
        // The stream the other placements paint is the file's, unchanged. A
        // full save numbers objects anew: the other page's name finds it.
        if (!key.empty()) {
            GADoc reread(FWBPath(saved), GBuffer(), 0);
            const uint32_t now = FWBNumberOf(golexertest::DocumentPages(reread)[static_cast<size_t>(otherPages[0] - 1)], key);
            reread.Close();
            ASSERT_NE(now, 0u);
            std::string original, kept;
            const std::string was = "--show-object=" + std::to_string(stream);
            const std::string is = "--show-object=" + std::to_string(now);
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", was, file}, original), 0);
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", is, saved}, kept), 0);
            // Object numbers inside the dictionary change with the save; its keys and values otherwise not.
            EXPECT_EQ(FWBWithoutReferences(kept), FWBWithoutReferences(original));
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", was, "--filtered-stream-data", file}, original), 0);
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", is, "--filtered-stream-data", saved}, kept), 0);
            EXPECT_EQ(kept, original);
        }
        // Pages of the other placements render as before.
        for (int32_t number : otherPages) {
            gorendertest::Pnm before, after;
            ASSERT_TRUE(gorendertest::RenderPage(file, number, dir.File("before"), before));
            ASSERT_TRUE(gorendertest::RenderPage(saved, number, dir.File("after"), after));
            EXPECT_TRUE(before.pixels == after.pixels) << "page " << number;
        }
        // The edited page changes, and only around the edited placement.
        gorendertest::Pnm before, after;
        ASSERT_TRUE(gorendertest::RenderPage(file, editedPage, dir.File("before"), before));
        ASSERT_TRUE(gorendertest::RenderPage(saved, editedPage, dir.File("after"), after));
        ASSERT_EQ(before.pixels.size(), after.pixels.size());
        int64_t changed = 0, outside = 0;
        for (int32_t y = 0; y < before.height; ++y)
            for (int32_t x = 0; x < before.width; ++x) {
                const size_t at = (static_cast<size_t>(y) * before.width + x) * before.depth;
                if (std::equal(before.pixels.begin() + at, before.pixels.begin() + at + before.depth,
                               after.pixels.begin() + at))
                    continue;
                ++changed;
                if (x < region.left || x > region.right || y < region.bottom || y > region.top) ++outside;
            }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0);
    }
    std::printf("files with a placement edited %d\n", edited);
    EXPECT_GT(edited, 0);
}
