// The container file: its shape on disk, the repository entries on its
// second page, identifiers, and files that are no container left alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GFileSystem.h"
#include "GOContainerFile.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

class GOContainerFileTest : public gmtest::EngineTest {
protected:
    // Each call makes a new path that the caller has to own, through a unique_ptr or a GPtrTable
    // built with true. The size also serves as a mark: Square(30) has a bounding box with its
    // right edge at 30, so a test can tell which object came back.
    static GOPath* Square(double size) {
        GOPath* path = new GOPath();
        GOSubPath* sub = new GOSubPath();
        sub->SetRectangle(GRectBase<double>(0, 0, size, size));
        path->AppendSubPath(sub);
        path->SetFillRule(2);
        return path;
    }

    // A PDF of `pages` pages at `path`.
    void WritePages(const std::string& path, int32_t pages) {
        GODocument document(true);
        // The pages are all alike, so it makes no difference that each one goes in at index 0
        // instead of at the end.
        for (int32_t i = 0; i < pages; ++i) document.InsertNewPage(0, GRectBase<double>(0, 0, 200, 300));
        document.GetGADoc().Save(GADocSaveParams(0, PathOf(path), 0, 0));
    }
};

TEST_F(GOContainerFileTest, ANewContainerIsTwoEmptyPagesOnDisk) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("new.kxl");
    { GOContainerFile container(PathOf(path), false, true); }
    // The first container was destroyed at the end of its scope, so the pages counted here were
    // read back from the disk.
    GOContainerFile reopened(PathOf(path), false, true);
    ASSERT_EQ(reopened.GetDocument()->GetPageCount(), 2);
    EXPECT_EQ(Text(reopened.GetPath().GetString()), path);
    for (int32_t i = 0; i < 2; ++i) {
        const GRectBase<double> box = reopened.GetDocument()->GetPage(i)->GetBox(1, false);
        EXPECT_EQ(box.right, 500);
        EXPECT_EQ(box.top, 500);
    }
    // The stale entry shows that ListIds empties the table first; if it only appended, the count
    // below would be 1.
    GTable<GBuffer> ids;
    ids.Append(GBuffer("stale"));
    reopened.ListIds(ids);
    EXPECT_EQ(ids.Count(), 0);
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
    }
}

TEST_F(GOContainerFileTest, StoringAgainReplacesTheEntryAndTheFileKeepsIt) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("repo.kxl");
    {
        GOContainerFile container(PathOf(path), false, true);
        GPtrTable<GOContentObject> two(true);
        two.Append(Square(10));
        two.Append(Square(20));
        container.StoreObjects(GBuffer("A"), two);
        // The temporary unique_ptr deletes the square at the end of this statement while the
        // container goes on working, so StoreObject must not hold on to the pointer it is given.
        container.StoreObject(GBuffer("B"), std::unique_ptr<GOPath>(Square(5)).get());
        std::unique_ptr<GOPath> one(Square(30));
        container.StoreObject(GBuffer("A"), one.get());
        GTable<GBuffer> ids;
        container.ListIds(ids);
        // The second store under A drops the old entry and puts the new one last, so the order is
        // B, A although A was stored first.
        ASSERT_EQ(ids.Count(), 2);
        EXPECT_EQ(Text(ids[0]), "B");
        EXPECT_EQ(Text(ids[1]), "A");
    }
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
    }
    GOContainerFile reopened(PathOf(path), false, true);
    EXPECT_TRUE(reopened.HasObjects(GBuffer("A")));
    EXPECT_FALSE(reopened.HasObjects(GBuffer("C")));
    GPtrTable<GOContentObject> fetched(true);
    reopened.FetchObjectsToScratch(GBuffer("A"), fetched);
    // One object and not three: the second store replaced both earlier squares, 10 and 20, as the
    // right edge of 30 below confirms.
    ASSERT_EQ(fetched.Count(), 1);
    GOPath* path30 = dynamic_cast<GOPath*>(fetched[0]);
    ASSERT_NE(path30, nullptr);
    GRectBase<double> box;
    path30->GetBoundingBox(box);
    EXPECT_EQ(box.right, 30);
    // Nothing for an absent identifier.
    reopened.FetchObjectsToScratch(GBuffer("C"), fetched);
    // The square fetched for A is still in the table, so an absent identifier neither clears the
    // table nor adds to it.
    EXPECT_EQ(fetched.Count(), 1);
    reopened.RemoveObjects(GBuffer("A"));
    // Opened while the first container is still alive, so the removal has to be visible in the
    // file before that container is destroyed.
    GOContainerFile again(PathOf(path), false, true);
    EXPECT_FALSE(again.HasObjects(GBuffer("A")));
    EXPECT_TRUE(again.HasObjects(GBuffer("B")));
}

TEST_F(GOContainerFileTest, AStoredSectionGivesBackItsContent) {
    GOContainerFile container(fDocument, GRectBase<double>(0, 0, 100, 100), false, false);
    GPtrTable<GOContentObject> objects(true);
    objects.Append(Square(1));
    objects.Append(Square(2));
    // A section is one marked container with its objects inside. Fetching its content gives the
    // two squares, while fetching the entry as a whole gives the single container, which carries
    // the tag.
    container.StoreContainer(GBuffer("S"), objects, GBuffer("Group"));
    GPtrTable<GOContentObject> inside(true);
    container.FetchContainerContent(GBuffer("S"), inside);
    EXPECT_EQ(inside.Count(), 2);
    GPtrTable<GOContentObject> whole(true);
    container.FetchObjectsToScratch(GBuffer("S"), whole);
    ASSERT_EQ(whole.Count(), 1);
    // The static_cast checks nothing at run time; it relies on the entry being the marked
    // container that StoreContainer made.
    EXPECT_EQ(Text(static_cast<GOMarkedContainer*>(whole[0])->GetTag()), "Group");
}

TEST_F(GOContainerFileTest, IdentifiersTakeTheFirstFreeCounter) {
    GOContainerFile container(fDocument, GRectBase<double>(0, 0, 100, 100), false, false);
    EXPECT_EQ(fDocument->GetPageCount(), 2);
    std::unique_ptr<GOPath> object(Square(1));
    // Within one second the stamp stays; a changed second starts again at 1.
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        GBuffer first("12");
        container.MakeUniqueId(first);
        // The base 12, two underscores, a stamp of 14 characters and _1 make 2 + 2 + 14 + 2 = 20,
        // so the counter part starts at index 18.
        ASSERT_EQ(first.Length(), 2 + 2 + 14 + 2);
        EXPECT_EQ(Text(first).substr(0, 4), "12__");
        EXPECT_EQ(Text(first).substr(18), "_1");
        container.StoreObject(first, object.get());
        // Built by hand from the stamp of the first identifier. With counters 1 and 2 both taken,
        // the next free one under that stamp is 3.
        GBuffer second(Text(first).substr(0, 18).c_str());
        second.Append("_2");
        container.StoreObject(second, object.get());
        GBuffer third("12");
        container.MakeUniqueId(third);
        // Both entries are removed before the stamps are compared, because the continue below
        // skips the rest of the loop body.
        container.RemoveObjects(first);
        container.RemoveObjects(second);
        // The second changed between the two MakeUniqueId calls, so _3 cannot be expected and the
        // round is repeated. If this happens three times, the test goes on without that check.
        if (Text(third).substr(0, 18) != Text(first).substr(0, 18)) continue;
        EXPECT_EQ(Text(third).substr(18), "_3");
        break;
    }
    GBuffer kept("12__20260101120000_1");
    container.StoreObject(kept, object.get());
    // Renewing keeps the base and the old stamp and only moves the counter: _1 is stored, so the
    // result is _2.
    GBuffer renewed = kept;
    container.RenewId(renewed);
    EXPECT_EQ(Text(renewed), "12__20260101120000_2");
    // A text without stamp and counter is taken as a base and gets both: 3 + 2 + 14 + 2 = 21
    // characters, with the counter part from index 19.
    GBuffer plain("abc");
    container.RenewId(plain);
    ASSERT_EQ(plain.Length(), 3 + 2 + 14 + 2);
    EXPECT_EQ(Text(plain).substr(0, 5), "abc__");
    EXPECT_EQ(Text(plain).substr(19), "_1");
}

TEST_F(GOContainerFileTest, ManyStoresWriteThePageOnceWithTheSameBytes) {
    // The repository page of each container after the same stores, flushed
    // after every store or once at the end.
    std::string pages[2];
    for (int32_t batched = 0; batched < 2; ++batched) {
        GODocument document(true);
        GOContainerFile container(&document, GRectBase<double>(0, 0, 500, 500), false, false);
        for (int32_t i = 0; i < 20; ++i) {
            std::unique_ptr<GOPath> object(Square(i + 1));
            container.StoreObject(GBuffer(i % 7), object.get());
            if (i % 5 == 4) container.RemoveObjects(GBuffer(i % 3));
            if (!batched) container.Flush();
        }
        container.Flush();
        GTable<GAStream> streams;
        document.GetPage(1)->CollectContentStreams(streams);
        // Flush replaces the content of the page instead of adding to it: the first pass calls it
        // 21 times and there is still one stream.
        ASSERT_EQ(streams.Count(), 1);
        GBuffer data;
        streams[0].GetData(data);
        pages[batched] = Text(data);
        GTable<GBuffer> ids;
        container.ListIds(ids);
        // The keys run from 0 to 6, and the removals at i = 4, 9, 14 and 19 take out 1, 0, 2 and
        // 1. Keys 0 and 2 are stored again afterwards, so only 1 is absent at the end and 6
        // remain.
        EXPECT_EQ(ids.Count(), 6);
    }
    // Two empty pages would also be equal, so this keeps the comparison below from passing on
    // nothing.
    EXPECT_FALSE(pages[0].empty());
    EXPECT_EQ(pages[0], pages[1]);
}

TEST_F(GOContainerFileTest, AFileThatIsNoContainerIsLeftUntouched) {
    ovtest::ScratchDir scratch;
    // A container has two pages, so the test takes one page too few and one too many.
    for (int32_t pages : {1, 3}) {
        const std::string path = scratch.File("pages" + std::to_string(pages) + ".pdf");
        WritePages(path, pages);
        const std::string before = ovtest::ReadFileBytes(path);
        ASSERT_FALSE(before.empty());
        {
            GOContainerFile container(PathOf(path), false, true);
            // The empty path shows that the container is not tied to the file. It works on a
            // two-page document of its own, where storing and listing still succeed.
            EXPECT_TRUE(container.GetPath().GetString().IsEmpty());
            EXPECT_EQ(container.GetDocument()->GetPageCount(), 2);
            std::unique_ptr<GOPath> object(Square(1));
            container.StoreObject(GBuffer("x"), object.get());
            GTable<GBuffer> ids;
            container.ListIds(ids);
            EXPECT_EQ(ids.Count(), 1);
        }
        // Read after the container is destroyed, so a write made by its destructor would be
        // noticed too.
        EXPECT_EQ(ovtest::ReadFileBytes(path), before) << pages;
    }
}

TEST_F(GOContainerFileTest, ReplacingKeepsNoOldEntriesAndNoWorldWritableFile) {
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("replace.kxl");
    {
        GOContainerFile container(PathOf(path), false, true);
        std::unique_ptr<GOPath> object(Square(1));
        container.StoreObject(GBuffer("old"), object.get());
    }
    // With true as the second argument the old entry is gone; the same call with false, as below,
    // keeps what the file holds.
    GOContainerFile replaced(PathOf(path), true, true);
    GTable<GBuffer> ids;
    replaced.ListIds(ids);
    EXPECT_EQ(ids.Count(), 0);
    GOContainerFile reopened(PathOf(path), false, true);
    reopened.ListIds(ids);
    EXPECT_EQ(ids.Count(), 0);
    // The write flag starts as true, so the check below also fails if GetAccessRights leaves it
    // unset.
    bool read = false, write = true, execute = false;
    GFileSystem::GetAccessRights(PathOf(path), GFileSystem::kTrusteeEveryone, read, write, execute);
    EXPECT_FALSE(write);
}

}  // namespace
