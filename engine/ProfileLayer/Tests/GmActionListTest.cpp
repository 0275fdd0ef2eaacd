// Stored action lists and their files: the stored form on disk (checked with
// qpdf and pdfinfo), the loading rules for foreign or damaged lists, change
// stamps, versions, passwords, the global change record, copies with their
// repository entries, and locked lists.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADocSaveParams.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GDate.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOContainerFile.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// The helpers write and read the same keys: 100000 holds an action's id and 1 its value, so what
// AddAction stores is what Describe prints. Rewrite and RootOf go round the list classes and work
// on the plain PDF objects, which lets a test check or damage what is really on disk.
class GmActionListTest : public gmtest::TempFolderTest {
protected:
    std::string File(const std::string& name) const { return fScratch.File(name); }

    // Appends an action {100000 id, 1 value} (and a repository key when
    // `repositoryId` is given) to `list`.
    static void AddAction(GmActionList& list, int32_t id, int32_t value, const char* repositoryId = nullptr) {
        // The dictionary is made in the list's own document and filled through the wrapper, which
        // writes into that same dictionary, before it is appended.
        const GADict action(list.GetRoot().GetDoc(), kGADirect);
        GOValueDict values(action);
        values.PutLong(100000, id);
        values.PutLong(1, value);
        if (repositoryId) values.PutBytes(GmActionList::kFirstRepositoryKey, GBuffer(repositoryId), true);
        list.GetData().Append(action);
    }

    // Cosmetic entries go to an array of their own and carry an id but no value, so they do not
    // add to the action count.
    static void AddCosmetic(GmActionList& list, int32_t id) {
        const GADict entry(list.GetRoot().GetDoc(), kGADirect);
        GOValueDict(entry).PutLong(100000, id);
        list.GetCosmetics().Append(entry);
    }

    // "id:value" of every action, then "c:id" of every cosmetic entry.
    static std::string Describe(GmActionList& list) {
        // Both numbers start at 0 for each entry, so nothing carries over from the one before. Two
        // actions give "4711:3 4712:4 ", with a space after the last one too, which the expected
        // strings must include.
        std::string out;
        for (int32_t i = 0; i < list.GetActionCount(); ++i) {
            GOValueDict values;
            list.GetAction(i, values);
            int32_t id = 0, value = 0;
            values.GetLong(100000, id);
            values.GetLong(1, value);
            out += std::to_string(id) + ":" + std::to_string(value) + " ";
        }
        for (int32_t i = 0; i < list.GetCosmeticCount(); ++i) {
            GOValueDict values;
            list.GetCosmetic(i, values);
            int32_t id = 0;
            values.GetLong(100000, id);
            out += "c:" + std::to_string(id) + " ";
        }
        return out;
    }

    // The caller owns the returned path.
    static GOPath* Square() {
        GOPath* path = new GOPath();
        GOSubPath* sub = new GOSubPath();
        sub->SetRectangle(GRectBase<double>(0, 0, 100, 100));
        path->AppendSubPath(sub);
        path->SetFillRule(2);
        return path;
    }

    // The root dictionary of a list file opened as a plain document.
    static GADict RootOf(GODocument& document) {
        // Walks from the catalog through two nested dictionaries to the array of roots and takes
        // the first one. One object variable serves each step: it is wrapped as a dictionary, then
        // overwritten with the value found there. The document must hold a list, and callers keep
        // it open while they use the result.
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        GAObject object;
        catalog.Get(object, GName("ZQRN:Palvenne"));
        GADict(object).Get(object, GName("Wayhold"));
        GADict(object).Get(object, GName("ActionListDatabase"));
        GAArray(object).Get(object, 0);
        return GADict(object);
    }

    // Edits the saved list at `from` as a plain PDF and writes it to `to`.
    template <class Edit>
    void Rewrite(const std::string& from, const std::string& to, Edit edit) {
        // The edit is saved through the plain document, so no list code runs and no change stamp
        // is refreshed; a test that wants a stamp to differ must set it itself. Callers pass two
        // different paths, which leaves the source intact for the next edit.
        GODocument document(PathOf(from));
        edit(document, RootOf(document));
        document.GetGADoc().Save(GADocSaveParams(0, PathOf(to), 0, 0));
    }

};

// Writes a list, then looks at it twice: through the list classes, and as a plain document, so
// that a mistake made alike in writing and reading still shows up.
TEST_F(GmActionListTest, ANewListIsWrittenInTheStoredLayout) {
    const std::string path = File("new.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        GmActionList* list = file.GetActionList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->IsValid());
        // A new list counts as modified before it is edited, so SaveIfModified writes even one
        // that was left empty.
        EXPECT_TRUE(list->IsModified());
        list->SetName(GString("Fix it"));
        list->SetAuthor(GString("Ann"));
        list->SetCompany(GString("Ostrix"));
        list->SetDescription(GString("Two actions"));
        AddAction(*list, 4711, 3);
        AddAction(*list, 4712, 4);
        ASSERT_TRUE(file.SaveIfModified());
        // The list is asked for again instead of using the pointer from before the save, so the
        // check does not rely on that object outliving it.
        ASSERT_NE(file.GetActionList(), nullptr);
        EXPECT_FALSE(file.GetActionList()->IsModified());
    }
    // The block above has closed the file by now. qpdf exits with a value other than 0 for
    // warnings as well as errors, so 0 rules out both. Without the tool the remaining checks still
    // run.
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
    }
    GmActionListFile reopened(PathOf(path), false);
    ASSERT_TRUE(reopened.IsValid());
    GmActionList* list = reopened.GetActionList();
    GString text;
    list->GetName(text);
    EXPECT_EQ(Text(text), "Fix it");
    list->GetCompany(text);
    EXPECT_EQ(Text(text), "Ostrix");
    // No version was set above, so 1.0 is what a new list starts with.
    int32_t major = 0, minor = 0;
    list->GetVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(Describe(*list), "4711:3 4712:4 ");
    // The test adds no pages: the two come with the container that holds the list.
    EXPECT_EQ(reopened.GetDocument()->GetPageCount(), 2);

    GODocument plain(PathOf(path));
    const GADict root = RootOf(plain);
    GAObject object;
    root.Get(object, GName("Type"));
    EXPECT_TRUE(GAName(object).Equals("ActionList"));
    root.Get(object, GName("Creator"));
    EXPECT_TRUE(GAName(object).Equals("Wayhold"));
    // The first list takes id 0, and the counter next to the array of roots then stands at 1, the
    // next free id.
    root.Get(object, GName("IDWithinDatabase"));
    EXPECT_EQ(GANumber(object).GetLong(), 0);
    GADict catalog;
    plain.GetGADoc().GetCatalog(catalog);
    catalog.Get(object, GName("ZQRN:Palvenne"));
    GADict(object).Get(object, GName("Wayhold"));
    GADict(object).Get(object, GName("NextIDWithinDatabase"));
    EXPECT_EQ(GANumber(object).GetLong(), 1);
    int32_t fileMajor = 0, fileMinor = 0;
    plain.GetVersion(fileMajor, fileMinor);
    // The container may be PDF 1.4 at most.
    EXPECT_EQ(fileMajor, 1);
    EXPECT_LE(fileMinor, 4);
}

// Each row makes one change to a good file with one action. Loading must not throw, and a list
// refused must look empty: version -1, -1 and no actions.
TEST_F(GmActionListTest, ForeignOrNewerRootsGiveInvalidListsWithoutAnException) {
    const std::string path = File("base.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        AddAction(*file.GetActionList(), 1, 1);
        ASSERT_TRUE(file.WriteToFile());
    }
    // The lambdas capture nothing, so they convert to plain function pointers. The two fractional
    // rows fix how a version number is split into thousandths: 1.9999 must give 999 and not round
    // up to 1000, while 1.005 must give 5 although (1.005 - 1) * 1000 comes out just under 5 in
    // floating point. Neither plain rounding nor plain cutting meets both.
    const struct {
        const char* what;
        void (*edit)(GODocument&, const GADict&);
        bool valid;
        int32_t major, minor;
    } rows[] = {
        {"version 1.9999", [](GODocument& d, const GADict& r) { r.Put(GName("Version"), GANumber(d.GetGADoc(), 1.9999, kGADirect)); }, true, 1, 999},
        {"version 1.005", [](GODocument& d, const GADict& r) { r.Put(GName("Version"), GANumber(d.GetGADoc(), 1.005, kGADirect)); }, true, 1, 5},
        {"version 2", [](GODocument& d, const GADict& r) { r.Put(GName("Version"), GANumber(d.GetGADoc(), 2, kGADirect)); }, false, -1, -1},
        {"version a name", [](GODocument& d, const GADict& r) { r.Put(GName("Version"), GAName(d.GetGADoc(), GBuffer("x"), kGADirect)); }, false, -1, -1},
        {"another type", [](GODocument& d, const GADict& r) { r.Put(GName("Type"), GAName(d.GetGADoc(), GBuffer("Profile"), kGADirect)); }, false, -1, -1},
        {"no creator", [](GODocument&, const GADict& r) { r.Remove(GName("Creator")); }, false, -1, -1},
        {"Info a number", [](GODocument& d, const GADict& r) { r.Put(GName("Info"), GANumber(d.GetGADoc(), 1, kGADirect)); }, false, -1, -1},
        {"no LastChanged", [](GODocument&, const GADict& r) { GADict info; r.GetDict(info, GName("Info")); info.Remove(GName("LastChanged")); }, false, -1, -1},
        {"an action that is no dictionary", [](GODocument& d, const GADict& r) { GAArray data; r.GetArray(data, GName("Data")); data.Append(GANumber(d.GetGADoc(), 1, kGADirect)); }, false, -1, -1},
        {"Elm a string", [](GODocument& d, const GADict& r) { r.Put(GName("Elm"), GAString(d.GetGADoc(), GBuffer("1"), kGADirect)); }, false, -1, -1},
        {"locked without lock data", [](GODocument& d, const GADict& r) { r.Put(GName("Elm"), GANumber(d.GetGADoc(), 1, kGADirect)); }, false, -1, -1},
        {"two roots", [](GODocument& d, const GADict& r) {
             // Follows the same way as RootOf but stops at the array, then appends the root it
             // already holds. Two entries make the file invalid even though both are the same good
             // root.
             GADict catalog; d.GetGADoc().GetCatalog(catalog);
             GAObject o; catalog.Get(o, GName("ZQRN:Palvenne")); GADict(o).Get(o, GName("Wayhold"));
             GADict(o).Get(o, GName("ActionListDatabase")); GAArray(o).Append(r); }, false, -1, -1},
    };
    for (const auto& row : rows) {
        // One name serves all rows. Each edit starts from the untouched base file, so changes do
        // not add up, and the row's file object is gone before the name is written again.
        const std::string edited = File("edited.kxl");
        Rewrite(path, edited, row.edit);
        GmActionListFile file(PathOf(edited), false);
        EXPECT_EQ(file.IsValid(), row.valid) << row.what;
        // An invalid file may have no list object at all. That is accepted for rows expected to
        // fail, and the checks below, which need a list, are skipped.
        if (!file.GetActionList()) {
            EXPECT_FALSE(row.valid) << row.what;
            continue;
        }
        int32_t major = 0, minor = 0;
        file.GetActionList()->GetVersion(major, minor);
        EXPECT_EQ(major, row.major) << row.what;
        EXPECT_EQ(minor, row.minor) << row.what;
        // The valid rows still see the base file's action. The refused ones report 0, even the row
        // whose Data array had grown to two entries.
        EXPECT_EQ(file.GetActionList()->GetActionCount(), row.valid ? 1 : 0) << row.what;
    }
}

// Works on one list in memory without saving it. The order matters: the password check before the
// lock is set must accept any text, and the same call must tell right from wrong afterwards.
TEST_F(GmActionListTest, VersionsPasswordsAndActionIndexes) {
    GmActionListFile file(PathOf(File("v.kxl")), true);
    GmActionList& list = *file.GetActionList();
    // The same pair that the stored number 1.005 reads as in the test above.
    list.SetVersion(1, 5);
    int32_t major = 0, minor = 0;
    list.GetVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    EXPECT_TRUE(list.CheckPassword(GBuffer("anything")));  // not locked
    list.SetPassword(GBuffer("secret"));
    list.SetLockMode(2);
    EXPECT_TRUE(list.IsLocked());
    EXPECT_TRUE(list.CheckPassword(GBuffer("secret")));
    // The comparison minds upper and lower case.
    EXPECT_FALSE(list.CheckPassword(GBuffer("Secret")));
    // Setting an empty password must not shut out the old one: "secret" is still accepted
    // afterwards, with no change to the lock mode in between.
    list.SetPassword(GBuffer());
    EXPECT_TRUE(list.CheckPassword(GBuffer("secret")));
    AddAction(list, 1, 1);
    const GADict kept(fDoc, kGADirect);
    // With one action in the list, -1 lies before the start and 1 just past the end. GetAction
    // must leave the caller's wrapper alone for both, so it still refers to the very dictionary it
    // was given.
    for (int32_t index : {-1, 1}) {
        GOValueDict values(kept);
        list.GetAction(index, values);
        EXPECT_TRUE(values.GetDict().IsSameObject(kept)) << index;
    }
}

// The record carries its own LastChanged stamp. While that agrees with the list's, the record is
// handed out; once it differs, asking for the record returns null and deletes it.
TEST_F(GmActionListTest, AStaleGlobalChangeRecordIsRemoved) {
    GmActionListFile file(PathOf(File("g.kxl")), true);
    GmActionList& list = *file.GetActionList();
    const GADict record(list.GetRoot().GetDoc(), kGADirect);
    GOValueDict(record).PutLong(1, 7);
    list.SetGlobalChangeInfo(record);
    // Right after being set, the record must be readable, which shows that setting it gave it a
    // matching stamp.
    GOValueDict* info = list.GetGlobalChangeInfo();
    ASSERT_NE(info, nullptr);
    int32_t value = 0;
    EXPECT_TRUE(info->GetLong(1, value));
    EXPECT_EQ(value, 7);
    // Stamped otherwise than the list.
    info->PutDate(GName("LastChanged"), GDate(1, 1, 1999, true));
    // The key is still there after the stamp changed: it takes a read to remove it. Without this
    // check, the last line could pass for the wrong reason.
    GADict infoDict;
    list.GetRoot().GetDict(infoDict, GName("Info"));
    ASSERT_TRUE(infoDict.Has(GName("GlobalChangeInfo")));
    // A fresh list object over the same root reads the record as stale.
    GmActionList again(list.GetRoot(), file.GetContainer());
    ASSERT_TRUE(again.IsValid());
    // Reading has a side effect here. Both list objects share one root, so the removal made
    // through the second shows in infoDict, which was fetched from the first.
    EXPECT_EQ(again.GetGlobalChangeInfo(), nullptr);
    EXPECT_FALSE(infoDict.Has(GName("GlobalChangeInfo")));
}

// LastChanged2 decides whether lock keys found in a file are kept. A missing stamp keeps them; one
// that differs from the list's own stamp drops them, and the list itself stays valid either way.
TEST_F(GmActionListTest, ChangeStampsOfAnotherProgramStripTheLockKeys) {
    const std::string path = File("stamps.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        AddAction(*file.GetActionList(), 1, 1);
        ASSERT_TRUE(file.WriteToFile());
    }
    // Elm is 0, so the list is not locked and the one-byte streams do not stop it from loading.
    // They are indirect because PDF requires that of streams.
    const auto addLockKeys = [](GODocument& d, const GADict& r) {
        const GADoc doc = d.GetGADoc();
        r.Put(GName("Elm"), GANumber(doc, 0, kGADirect));
        for (const char* key : {"Epw", "Kxl", "Emd5"}) {
            r.Put(GName(key), GAStream(doc, GADict(doc, kGADirect), GBuffer("x"), GTable<GAFilter>(), kGAIndirect));
        }
    };
    const struct {
        const char* what;
        const char* lastChanged2;  // null: removed
        bool keysKept;
    } rows[] = {{"no LastChanged2", nullptr, true}, {"a different LastChanged2", "D:19990101000000Z", false}};
    for (const auto& row : rows) {
        const std::string edited = File("edited.kxl");
        Rewrite(path, edited, [&](GODocument& d, const GADict& r) {
            addLockKeys(d, r);
            GADict info;
            r.GetDict(info, GName("Info"));
            // The base file was written a moment ago, so a stamp from 1999 cannot agree with it.
            if (row.lastChanged2) {
                info.Put(GName("LastChanged2"), GAString(d.GetGADoc(), GBuffer(row.lastChanged2), kGADirect));
            } else {
                info.Remove(GName("LastChanged2"));
            }
        });
        GmActionListFile file(PathOf(edited), false);
        ASSERT_TRUE(file.IsValid()) << row.what;
        EXPECT_EQ(file.GetActionList()->HasLockData(), row.keysKept) << row.what;
    }
}

// The older form keeps a flag and a readable password in the Info dictionary. Loading turns it
// into lock mode 1, and writing must store the new form and blank the old one, so that the
// password no longer stands in the file.
TEST_F(GmActionListTest, AnOlderPasswordLockBecomesALockOfOurOwn) {
    const std::string path = File("old.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        ASSERT_TRUE(file.WriteToFile());
    }
    const std::string old = File("oldlock.kxl");
    // Puts the older form into an unlocked file by hand.
    Rewrite(path, old, [](GODocument& d, const GADict& r) {
        GADict info;
        r.GetDict(info, GName("Info"));
        info.Put(GName("LockState"), GABool(d.GetGADoc(), true, kGADirect));
        info.Put(GName("Password"), GAString(d.GetGADoc(), GBuffer("pw"), kGADirect));
    });
    GDate stampBefore;
    {
        GmActionListFile file(PathOf(old), false);
        ASSERT_TRUE(file.IsValid());
        GmActionList& list = *file.GetActionList();
        list.GetLastChanged(stampBefore);
        EXPECT_EQ(list.GetLockMode(), 1);
        EXPECT_TRUE(list.CheckPassword(GBuffer("pw")));
        EXPECT_FALSE(list.CheckPassword(GBuffer("px")));
        // Taking over the old lock does not count as a change. The test therefore calls
        // WriteToFile, because SaveIfModified leaves an unmodified file as it is.
        EXPECT_FALSE(list.IsModified());
        ASSERT_TRUE(file.WriteToFile());
    }
    GODocument plain(PathOf(old));
    GADict info;
    RootOf(plain).GetDict(info, GName("Info"));
    GOValueDict values(info);
    // Starts as "x", and the flag below as true, so the checks pass only if the stored values were
    // really read. Both keys stay in the dictionary, with an empty and a false value.
    GString password("x");
    EXPECT_TRUE(values.GetString(GName("Password"), password));
    EXPECT_TRUE(password.IsEmpty());
    bool state = true;
    EXPECT_TRUE(values.GetBool(GName("LockState"), state));
    EXPECT_FALSE(state);
    // The old flag is now false and the old password empty, so the lock and the password found
    // here must come from the new keys.
    GmActionListFile again(PathOf(old), false);
    ASSERT_TRUE(again.IsValid());
    EXPECT_EQ(again.GetActionList()->GetLockMode(), 1);
    EXPECT_TRUE(again.GetActionList()->CheckPassword(GBuffer("pw")));
}

// Follows a locked list through a save, a look at the raw file, a reload and a reload after
// damage. Actions, cosmetic entries and the change record must all come back.
TEST_F(GmActionListTest, ALockedListSavesEncipheredAndReloadsEqual) {
    const std::string path = File("locked.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        GmActionList& list = *file.GetActionList();
        list.SetName(GString("Locked"));
        AddAction(list, 4711, 1);
        AddAction(list, 4712, 2);
        AddAction(list, 4713, 3);
        AddCosmetic(list, 9000);
        const GADict record(list.GetRoot().GetDoc(), kGADirect);
        GOValueDict(record).PutLong(5, 55);
        list.SetGlobalChangeInfo(record);
        list.SetPassword(GBuffer("secret"));
        list.SetLockMode(1);
        ASSERT_TRUE(file.SaveIfModified());
        ASSERT_TRUE(file.IsValid());
        // Saving enciphers what goes to disk, yet the list in memory can still be read as before.
        EXPECT_EQ(Describe(*file.GetActionList()), "4711:1 4712:2 4713:3 c:9000 ");
    }
    // The temporary file used for the lock would hold the deciphered content, so none may remain
    // after a save, a good load or, at the end, a failed one.
    EXPECT_TRUE(TempFiles("tmpDecryptedMutator_").empty());
    // On disk: the lock keys and no plain action.
    {
        GODocument plain(PathOf(path));
        const GADict root = RootOf(plain);
        for (const char* key : {"Elm", "Epw", "Kxl", "Emd5"}) EXPECT_TRUE(root.Has(GName(key))) << key;
        for (const char* key : {"Data", "Cosmetics"}) {
            GAObject array;
            root.Get(array, GName(key));
            // The key may be absent, hold something other than an array, or hold an empty array.
            // The type is tested first, so the count is asked of arrays only.
            EXPECT_TRUE(array.GetType() != kGAArray || GAArray(array).GetCount() == 0) << key;
        }
    }
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
    }
    std::vector<std::string> paths = {path};
    // qpdf writes the same objects with new numbers and offsets. If this copy loads too, the check
    // value does not depend on how the bytes lie in the file.
    if (ovtest::HaveTool("qpdf")) {
        const std::string rewritten = File("rewritten.kxl");
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--object-streams=disable", path, rewritten}), 0);
        paths.push_back(rewritten);
    }
    for (const std::string& p : paths) {
        GmActionListFile file(PathOf(p), false);
        ASSERT_TRUE(file.IsValid()) << p;
        GmActionList& list = *file.GetActionList();
        EXPECT_EQ(Describe(list), "4711:1 4712:2 4713:3 c:9000 ") << p;
        EXPECT_EQ(list.GetLockMode(), 1);
        EXPECT_TRUE(list.CheckPassword(GBuffer("secret")));
        EXPECT_FALSE(list.CheckPassword(GBuffer("wrong")));
        GString name;
        list.GetName(name);
        EXPECT_EQ(Text(name), "Locked");
        GOValueDict* record = list.GetGlobalChangeInfo();
        ASSERT_NE(record, nullptr) << p;
        int32_t value = 0;
        EXPECT_TRUE(record->GetLong(5, value));
        EXPECT_EQ(value, 55);
        // Deciphering while loading must not mark the list as modified, or merely opening it would
        // lead to a rewrite.
        EXPECT_FALSE(list.IsModified());
    }
    EXPECT_TRUE(TempFiles("tmpDecryptedMutator_").empty());

    // A damaged check value, or enciphered bytes changed, leave it invalid.
    const struct {
        const char* key;
    } damaged[] = {{"Emd5"}, {"Kxl"}, {"Epw"}};
    for (const auto& row : damaged) {
        const std::string broken = File("broken.kxl");
        // Damages one stream at a time, always starting from the intact file. Since Rewrite leaves
        // the stamps alone, the refusal comes from the changed bytes and not from a stamp that
        // disagrees.
        Rewrite(path, broken, [&](GODocument& d, const GADict& r) {
            GAObject stream;
            r.Get(stream, GName(row.key));
            GBuffer bytes;
            GAStream(stream).GetData(bytes);
            // Flips the lowest bit of the middle byte, so 41 would become 40 in hex. The length
            // stays the same, which leaves the content as the one difference.
            bytes.Data()[bytes.Length() / 2] ^= 1;
            const GADoc doc = d.GetGADoc();
            r.Put(GName(row.key), GAStream(doc, GADict(doc, kGADirect), bytes, GTable<GAFilter>(), kGAIndirect));
        });
        GmActionListFile file(PathOf(broken), false);
        EXPECT_FALSE(file.IsValid()) << row.key;
    }
    EXPECT_TRUE(TempFiles("tmpDecryptedMutator_").empty());
}

// Combines the two rules tested above. The differing stamp drops the lock keys, but here the
// actions exist only in enciphered form, so nothing readable is left and the list must be invalid.
// In the stamp test Elm was 0 and the same step did no harm.
TEST_F(GmActionListTest, ALockedListStrippedByAnotherProgramLoadsInvalid) {
    const std::string path = File("locked2.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        AddAction(*file.GetActionList(), 1, 1);
        // Locked without a password having been set; the save must succeed all the same.
        file.GetActionList()->SetLockMode(1);
        ASSERT_TRUE(file.SaveIfModified());
    }
    const std::string stamped = File("stamped.kxl");
    Rewrite(path, stamped, [](GODocument& d, const GADict& r) {
        GADict info;
        r.GetDict(info, GName("Info"));
        info.Put(GName("LastChanged2"), GAString(d.GetGADoc(), GBuffer("D:19990101000000Z"), kGADirect));
    });
    GmActionListFile file(PathOf(stamped), false);
    EXPECT_FALSE(file.IsValid());
}

TEST_F(GmActionListTest, AListSavedFromANewerContainerIsPdf14AndAnUnchangedFileIsNotRewritten) {
    const std::string path = File("v16.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        // Raises the container to 1.6 before saving, so the 1.4 found below must have been set by
        // the save.
        file.GetDocument()->SetVersion(1, 6);
        AddAction(*file.GetActionList(), 1, 1);
        ASSERT_TRUE(file.SaveIfModified());
    }
    if (ovtest::HaveTool("pdfinfo")) {
        std::string info;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", path}, info), 0);
        // The search text includes pdfinfo's column spacing and the line end.
        EXPECT_NE(info.find("PDF version:     1.4\n"), std::string::npos) << info;
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const std::string bytes = ovtest::ReadFileBytes(path);
    {
        GmActionListFile file(PathOf(path), false);
        ASSERT_TRUE(file.IsValid());
        // True here means that nothing went wrong, not that something was written.
        EXPECT_TRUE(file.SaveIfModified());
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // A new inode would give away a file replaced by renaming. The time stamp and the bytes would
    // give away one written in place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ovtest::ReadFileBytes(path), bytes);
}

// Actions refer to repository objects by id, and both lists use the same container. If the copy
// kept the id, clearing it would also take away the object that the source still needs.
TEST_F(GmActionListTest, ACopyInTheSameContainerRenamesTheRepositoryEntries) {
    GmActionListFile file(PathOf(File("copy.kxl")), true);
    GmActionList& source = *file.GetActionList();
    GOContainerFile& container = *file.GetContainer();
    std::unique_ptr<GOPath> square(Square());
    const GBuffer id("4711__20260101120000_1");
    // The container is given a bare pointer; the square stays owned by the unique_ptr.
    container.StoreObject(id, square.get());
    AddAction(source, 4711, 1, "4711__20260101120000_1");
    GmActionList copy(file.GetDocument()->GetGADoc(), &container);
    ASSERT_TRUE(copy.CopyFrom(source));
    EXPECT_EQ(Describe(copy), "4711:1 ");
    GOValueDict action;
    copy.GetAction(0, action);
    GBuffer renamed;
    ASSERT_TRUE(action.GetBytes(GmActionList::kFirstRepositoryKey, renamed));
    // The number at the end is counted up to the first free one: _1 is taken by the source, so the
    // copy gets _2 and the rest of the id is unchanged.
    EXPECT_EQ(Text(renamed), "4711__20260101120000_2");
    EXPECT_TRUE(container.HasObjects(renamed));
    EXPECT_TRUE(container.HasObjects(id));
    GPtrTable<GOContentObject> fetched(true);
    copy.FetchRepositoryObjects(0, GmActionList::kFirstRepositoryKey, fetched);
    EXPECT_EQ(fetched.Count(), 1);
    // Clearing removes the entries of the copy's actions only.
    copy.ClearData();
    EXPECT_EQ(copy.GetActionCount(), 0);
    EXPECT_FALSE(container.HasObjects(renamed));
    EXPECT_TRUE(container.HasObjects(id));
    // An invalid list copies nothing.
    GmActionList invalid(GADict(fDoc, kGADirect), &container);
    // An empty dictionary has none of the keys a root needs, and CopyFrom must report the refusal
    // by returning false.
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(copy.CopyFrom(invalid));
}

TEST_F(GmActionListTest, ListsWrittenByAnotherToolAreReadByTheStoredLayout) {
    // Made with pikepdf from the stored layout alone: one valid list, and
    // the hostile forms that must give invalid lists without an exception.
    const struct {
        const char* file;
        bool valid;
    } rows[] = {{"plain.kxl", true}, {"newer.kxl", false}, {"tworoots.kxl", false}, {"lockedforeign.kxl", false}};
    for (const auto& row : rows) {
        const std::string path = ovtest::SourceFile(std::string("fuzz/corpus/actionlist/") + row.file);
        // An empty file counts as missing. The skip ends the whole test at the first such row, so
        // the rows after it are not tried either.
        if (ovtest::ReadFileBytes(path).empty()) GTEST_SKIP() << "no " << path;
        GmActionListFile file(PathOf(path), false);
        EXPECT_EQ(file.IsValid(), row.valid) << row.file;
        if (!row.valid) continue;
        GmActionList& list = *file.GetActionList();
        EXPECT_EQ(Describe(list), "4711:3 c:9000 ");
        GString name;
        list.GetName(name);
        EXPECT_EQ(Text(name), "Seed");
        GPtrTable<GOContentObject> objects(true);
        list.FetchRepositoryObjects(0, GmActionList::kFirstRepositoryKey, objects);
        ASSERT_EQ(objects.Count(), 1);
        // Only a path passes the cast, so this checks the kind of object and not just that
        // something was found.
        EXPECT_NE(dynamic_cast<GOPath*>(objects[0]), nullptr);
        GTable<GBuffer> ids;
        file.GetContainer()->ListIds(ids);
        ASSERT_EQ(ids.Count(), 1);
        // The id begins with 3200 while the action is 4711, so the object is found through the key
        // stored in the action and not through the action's number.
        EXPECT_EQ(Text(ids[0]), "3200__20260101120000_1");
    }
}

// The temporary file appears with the GmCachedActionList and goes when that object is destroyed,
// whether or not the content was a usable list.
TEST_F(GmActionListTest, ACachedListLivesInATemporaryFileAsLongAsItIsOpen) {
    const std::string path = File("cached.kxl");
    {
        GmActionListFile file(PathOf(path), true);
        AddAction(*file.GetActionList(), 7, 7);
        ASSERT_TRUE(file.WriteToFile());
    }
    const std::string bytes = ovtest::ReadFileBytes(path);
    const struct {
        // A std::string with its length, because PDF bytes may contain zeros at which a C string
        // would end.
        std::string data;
        bool valid;
    } rows[] = {{bytes, true}, {"not a pdf", false}};
    for (const auto& row : rows) {
        const GAStream stream(fDoc, GADict(fDoc, kGADirect),
                              GBuffer(row.data.data(), static_cast<int32_t>(row.data.size())), GTable<GAFilter>(),
                              kGADirect);
        // Declared outside the block so that the message can still name the file once the cached
        // list is gone.
        std::string cachePath;
        {
            GmCachedActionList cached(stream);
            cachePath = Text(cached.GetPath().GetString());
            // Content that is no PDF still gives a file object, only an invalid one. This differs
            // from the oversized stream below, which gives none.
            ASSERT_NE(cached.GetFile(), nullptr);
            EXPECT_EQ(cached.GetFile()->IsValid(), row.valid);
            // Exactly one: the file of the row before must already have been removed.
            EXPECT_EQ(TempFiles("tmpCachedActionList_").size(), 1u);
            struct stat info {};
            ASSERT_EQ(stat(cachePath.c_str(), &info), 0);
            // The mask drops the file-type bits. What remains must be read and write for the owner
            // and nothing for anyone else.
            EXPECT_EQ(info.st_mode & 0777, 0600u);
        }
        EXPECT_TRUE(TempFiles("tmpCachedActionList_").empty()) << cachePath;
    }
    // A stream that decodes to more than any list file: no list, no file left.
    {
        // Decodes to 4096 bytes more than the limit, just enough to be refused.
        GmCachedActionList cached(gmtest::ZeroBomb(fDoc, GmCachedActionList::kMaxCachedListBytes + 4096));
        EXPECT_EQ(cached.GetFile(), nullptr);
    }
    EXPECT_TRUE(TempFiles("tmpCachedActionList_").empty());
}

}  // namespace
