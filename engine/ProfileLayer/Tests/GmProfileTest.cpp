// Stored profiles and their files: versions and the key of each generation,
// settings of every kind kept as they are through a save, embedded action
// lists that qpdf extracts as files of their own, the fingerprint's field
// order, locks (also stripped by another program), and the profile's own
// PDF version.
#include <gtest/gtest.h>

#include <dirent.h>
#include <algorithm>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADictIterator.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GDate.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GRangeSet.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmCanonicalBytes.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "MD5.h"
#include "OvTestSupport.h"
#include "ProfileTestSupport.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Writes profiles through GmProfileFile, closes them, and checks what was stored by opening them
// again. Many tests look at the result twice: as a profile, which hides locks and versions behind
// its methods, and as a plain GODocument or through qpdf, which show the stored keys. The inner
// scopes matter, since a file object has to be gone before its file is inspected or its temporary
// files are counted. Settings turns a profile's data into one comparable string, and Rewrite
// changes a saved file without going through the profile classes.
class GmProfileTest : public gmtest::TempFolderTest {
protected:
    std::string File(const std::string& name) const { return fScratch.File(name); }

    // An action-list file named `name` with one action.
    std::string ListFile(const std::string& name, int32_t id) {
        const std::string path = File(name + ".kxl");
        // The second argument true starts a new file; the tests pass false to open one that
        // exists.
        GmActionListFile file(PathOf(path), true);
        file.GetActionList()->SetName(GString(name.c_str()));
        // The action is made in the list file's own document, not in fDoc, because it becomes part
        // of that file's data.
        const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
        GOValueDict(action).PutLong(100000, id);
        file.GetActionList()->GetData().Append(action);
        // Not an ASSERT, because those return without a value and cannot be used in a method that
        // returns a string.
        EXPECT_TRUE(file.WriteToFile());
        return path;
    }

    // Every setting as "key=type:canonical bytes;", keys in stored order
    // sorted by the canonical form of the whole dictionary.
    static std::string Settings(const GmProfile& profile) {
        GAObject data;
        profile.GetRoot().Get(data, GName("Data"));
        std::vector<std::string> rows;
        // The braces matter: with parentheses this line would declare a function named it.
        GADictIterator it{GADict(data)};
        GName key("");
        GAObject value;
        while (it.Next(key, value)) {
            // A new buffer for each value, since AppendCanonicalBytes adds to what is already
            // there.
            GBuffer bytes;
            AppendCanonicalBytes(value, bytes);
            // The type is part of the row because the canonical bytes alone do not show it: the
            // number 7 and the string "7" both give "7".
            rows.push_back(Text(key.GetText()) + "=" + std::to_string(value.GetType()) + ":" + Text(bytes));
        }
        // Makes the result independent of the order in which the dictionary hands out its keys,
        // which a save may change.
        std::sort(rows.begin(), rows.end());
        std::string all;
        for (const std::string& row : rows) all += row + ";";
        return all;
    }

    // Expects the catalog to hold this entry as a dictionary, as it does in files written by these
    // tests.
    static GADict HolderOf(GODocument& document) {
        GADict catalog;
        document.GetGADoc().GetCatalog(catalog);
        GAObject holder;
        catalog.Get(holder, GName("ZQRN:Palvenne"));
        return GADict(holder);
    }

    // Applies edit to the stored profile dictionary and saves the result under another name,
    // leaving the source file alone. Since the file is opened as a plain document, no profile code
    // can stamp or unlock anything on the way. It reads JobProfile2, so it suits profiles of major
    // version 2.
    template <class Edit>
    void Rewrite(const std::string& from, const std::string& to, Edit edit) {
        GODocument document(PathOf(from));
        GAObject root;
        HolderOf(document).Get(root, GName("JobProfile2"));
        edit(document, GADict(root));
        document.GetGADoc().Save(GADocSaveParams(0, PathOf(to), 0, 0));
    }

};

TEST_F(GmProfileTest, VersionsAndTheKeyOfEachGeneration) {
    const std::string path = File("versions.qvp");
    {
        GmProfileFile file(PathOf(path), true);
        GmProfile& profile = *file.GetProfile();
        ASSERT_TRUE(profile.IsValid());
        int32_t major = 0, minor = 0;
        profile.GetVersion(major, minor);
        EXPECT_EQ(major, 2);
        EXPECT_EQ(minor, 0);
        GAObject version;
        profile.GetRoot().Get(version, GName("Version"));
        // The version is stored as one number: major, plus minor / 1000, plus a constant 0.00004.
        // So (2, 0) becomes 2.00004, and (1, 5) below becomes 1 + 0.005 + 0.00004 = 1.00504.
        EXPECT_DOUBLE_EQ(GANumber(version).GetValue(), 2.00004);
        EXPECT_EQ(profile.GetGeneration(), 2);
        profile.SetVersion(1, 5);
        // Fetched again, because version still holds the number read before the change.
        profile.GetRoot().Get(version, GName("Version"));
        EXPECT_DOUBLE_EQ(GANumber(version).GetValue(), 1.00504);
        ASSERT_TRUE(file.WriteToFile());
    }
    // The rows run on one file in this order: the second moves the profile from JobProfile to
    // JobProfile2 and the third moves it back. Each time the key of the other generation must be
    // gone. The last row leaves a JobProfile behind, which the part after the loop relies on.
    const struct {
        int32_t major, minor;
        const char* key;
        const char* absent;
    } rows[] = {{1, 5, "JobProfile", "JobProfile2"}, {2, 0, "JobProfile2", "JobProfile"}, {1, 0, "JobProfile", "JobProfile2"}};
    for (const auto& row : rows) {
        {
            GmProfileFile file(PathOf(path), false);
            ASSERT_TRUE(file.IsValid());
            file.GetProfile()->SetVersion(row.major, row.minor);
            ASSERT_TRUE(file.SaveIfModified());
        }
        // Opened after the profile file has gone out of scope, to see the keys as they are stored.
        GODocument plain(PathOf(path));
        const GADict holder = HolderOf(plain);
        EXPECT_TRUE(holder.Has(GName(row.key))) << row.major;
        EXPECT_FALSE(holder.Has(GName(row.absent))) << row.major;
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        }
    }
    // A stored 1.005 reads (1, 5); a file holding both keys opens JobProfile2.
    const std::string both = File("both.qvp");
    {
        GODocument document(PathOf(path));
        const GADict holder = HolderOf(document);
        GAObject first;
        holder.Get(first, GName("JobProfile"));
        // As a double, 1.005 lies slightly below its decimal value, so cutting off the thousandths
        // would give a minor version of 4. The check for 5 at the end makes sure that reading
        // rounds.
        GADict(first).Put(GName("Version"), GANumber(document.GetGADoc(), 1.005, kGADirect));
        GmProfile fresh(document.GetGADoc());
        // Made in the same document, so that its root can be placed there beside the older
        // profile. The name shows later which of the two was opened.
        fresh.SetName(GString("second"));
        holder.Put(GName("JobProfile2"), fresh.GetRoot());
        document.GetGADoc().Save(GADocSaveParams(0, PathOf(both), 0, 0));
    }
    GmProfileFile file(PathOf(both), false);
    ASSERT_TRUE(file.IsValid());
    GString name;
    file.GetProfile()->GetName(name);
    EXPECT_EQ(Text(name), "second");
    GODocument plain(PathOf(both));
    GAObject first;
    HolderOf(plain).Get(first, GName("JobProfile"));
    // Braces again, as parentheses would declare a function. The older profile is not lost, just
    // passed over: it can still be read from its own key.
    GmProfile older{GADict(first)};
    int32_t major = 0, minor = 0;
    older.GetVersion(major, minor);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    EXPECT_EQ(older.GetGeneration(), 1);
}

TEST_F(GmProfileTest, SettingsReadAndChangeAsTheirTypesSay) {
    GmProfileFile file(PathOf(File("settings.qvp")), true);
    GmProfile& profile = *file.GetProfile();
    profile.SetSettingText(1000, GString("1"));
    profile.SetSettingText(1500, GString("x"));
    profile.SetSettingText(2000, GString("y"));
    // A number among text settings. The reads below show that asking for the wrong type gives
    // nothing, while the object itself remains reachable.
    profile.PutSettingObject(3000, GANumber(fDoc, 4, kGADirect));
    EXPECT_EQ(Text(profile.GetSetting(3000)), "");
    // Starts out non-empty so that the check can see it change: a failed read returns false and
    // also clears the output.
    GString text("kept");
    EXPECT_FALSE(profile.GetSettingText(3000, text));
    EXPECT_TRUE(text.IsEmpty());
    GAObject object;
    EXPECT_TRUE(profile.GetSettingObject(3000, object));
    EXPECT_FALSE(profile.GetSettingObject(4000, object));
    // A setting that is no array counts as having no elements.
    EXPECT_EQ(profile.GetSettingArrayCount(3000), 0);

    // The same text again: no change, no stamp.
    GAObject stamp;
    GADict info;
    // info refers to the profile's own dictionary, so what is put into it below changes the
    // profile, and later changes by the profile show up through it.
    profile.GetRoot().GetDict(info, GName("Info"));
    // A fixed old stamp, so that a new one written by the next call would be noticed.
    info.Put(GName("LastChanged"), GAString(fDoc, GBuffer("D:20200101000000Z"), kGADirect));
    // The preparations above changed the profile, so the flag is cleared right before the call
    // under test.
    profile.ClearModified();
    profile.SetSettingText(1000, GString("1"));
    EXPECT_FALSE(profile.IsModified());
    info.Get(stamp, GName("LastChanged"));
    GBuffer stampText;
    GAString(stamp).GetBytes(stampText);
    EXPECT_EQ(Text(stampText), "D:20200101000000Z");
    // A different text is the counterpart: now the flag must be set.
    profile.SetSettingText(1000, GString("2"));
    EXPECT_TRUE(profile.IsModified());

    // Settings outside the range are removed whatever their type: 1000 and 1500 stay, while the
    // text at 2000 and the number at 3000 go.
    profile.KeepSettings(GRangeSet("1000-1999"));
    EXPECT_TRUE(profile.HasSetting(1500));
    EXPECT_TRUE(profile.HasSetting(1000));
    EXPECT_FALSE(profile.HasSetting(2000));
    EXPECT_FALSE(profile.HasSetting(3000));
    profile.ClearSettings();
    EXPECT_FALSE(profile.HasSetting(1000));

    // Descriptions live under Creator; an empty password never opens a lock.
    profile.SetDescription(GString("checks"));
    GAObject creator;
    info.Get(creator, GName("Creator"));
    EXPECT_EQ(creator.GetType(), kGAString);
    profile.SetPassword(GBuffer("pw"));
    profile.SetLockMode(1);
    EXPECT_FALSE(profile.CheckPassword(GBuffer()));
    EXPECT_TRUE(profile.CheckPassword(GBuffer("pw")));
    // Setting an empty password drops the old one, so "pw" no longer matches.
    profile.SetPassword(GBuffer());
    EXPECT_FALSE(profile.CheckPassword(GBuffer("pw")));
}

// Goes through three stages on one file: saved unlocked, saved again with a lock, and opened once
// more. The string taken from Settings in the first stage is the measure for the others.
TEST_F(GmProfileTest, ALockedProfileWithEveryKindOfSettingSavesAndReloadsEqual) {
    const std::string path = File("full.qvp");
    const std::string first = ListFile("First", 4711);
    const std::string second = ListFile("Second", 4712);
    std::string settings;
    {
        GmProfileFile file(PathOf(path), true);
        GmProfile& profile = *file.GetProfile();
        profile.SetName(GString("Full"));
        profile.SetSettingText(1000, GString("text"));
        // Two characters outside ASCII, given as four UTF-8 bytes, so text that needs more than
        // one byte per character has to survive the save.
        profile.SetSettingText(1001, GString("\xce\xb1\xce\xb2", GUTF8Encoding::Instance()));
        // The length is given because the second byte is zero and would otherwise end the string
        // after one byte.
        profile.SetSettingBytes(1002, GBuffer("\xff\x00\x01", 3));
        // The objects below are created in the document that will hold them.
        const GADoc doc = profile.GetRoot().GetDoc();
        profile.PutSettingObject(1003, GANumber(doc, 7, kGADirect));
        profile.PutSettingObject(1004, GAName(doc, GBuffer("On"), kGADirect));
        profile.PutSettingObject(1005, GABool(doc, true, kGADirect));
        const GADict nested(doc, kGADirect);
        nested.Put(GName("A"), GANumber(doc, 1, kGADirect));
        profile.PutSettingObject(1006, nested);
        ASSERT_TRUE(profile.AddEmbeddedList(36100, PathOf(first)));
        ASSERT_TRUE(profile.AddEmbeddedList(36100, PathOf(second)));
        // A missing file is refused and leaves no empty place behind: the count below is still 2.
        EXPECT_FALSE(profile.AddEmbeddedList(36100, PathOf(File("missing.kxl"))));
        GTable<GString> names;
        profile.GetEmbeddedListNames(36100, names);
        ASSERT_EQ(names.Count(), 2);
        EXPECT_EQ(Text(names[0]), "First");
        profile.SwapEmbeddedLists(36100, 0, 1);
        profile.GetEmbeddedListNames(36100, names);
        EXPECT_EQ(Text(names[0]), "Second");
        EXPECT_EQ(Text(names[1]), "First");
        // Index 1 is "First" after the swap. Opening an embedded list may leave a cached copy on
        // disk, which the check after this scope looks for.
        GmActionList* list = profile.GetEmbeddedActionList(36100, 1);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetActionCount(), 1);
        // Taken after the swap, so the order of the embedded lists is part of every later
        // comparison.
        settings = Settings(profile);
        ASSERT_TRUE(file.SaveIfModified());
        EXPECT_EQ(Settings(*file.GetProfile()), settings);
    }
    // Checked once the file object is gone, as the cached lists may exist for as long as it lives.
    EXPECT_TRUE(TempFiles("tmpCachedActionList_").empty());
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
        // Each embedded stream is an action-list file of its own.
        GmProfileFile file(PathOf(path), false);
        GAObject array;
        file.GetProfile()->GetSettingObject(36100, array);
        ASSERT_EQ(array.GetType(), kGAArray);
        for (int32_t i = 0; i < 2; ++i) {
            GAObject element;
            GAArray(array).Get(element, i);
            const std::string extracted = File("extracted" + std::to_string(i) + ".kxl");
            ovtest::ToolStreams streams;
            streams.output = extracted;
            // An object number is needed here, so each embedded list has to be stored as an
            // indirect object. The option for filtered data undoes the stream's compression, and
            // the output is redirected into a file that can be opened by itself.
            ASSERT_EQ(ovtest::RunTool({"qpdf", "--show-object=" + std::to_string(element.GetObjectNumber()),
                                       "--filtered-stream-data", path},
                                      streams),
                      0);
            GmActionListFile list(PathOf(extracted), false);
            ASSERT_TRUE(list.IsValid()) << i;
            GString name;
            list.GetActionList()->GetName(name);
            // The swapped order must have reached the file: element 0 is "Second".
            EXPECT_EQ(Text(name), i == 0 ? "Second" : "First");
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", extracted}), 0);
        }
    }
    // Locked: the settings go into the lock and come back whole.
    {
        GmProfileFile file(PathOf(path), false);
        file.GetProfile()->SetPassword(GBuffer("secret"));
        file.GetProfile()->SetLockMode(1);
        ASSERT_TRUE(file.SaveIfModified());
    }
    {
        // Read without the profile classes, since those would bring the settings back before they
        // could be looked at.
        GODocument plain(PathOf(path));
        GAObject root;
        HolderOf(plain).Get(root, GName("JobProfile2"));
        GAObject data;
        GADict(root).Get(data, GName("Data"));
        // Data remains a dictionary but is empty, and the Kxl entry appears beside it in the same
        // root.
        EXPECT_EQ(GADict(data).GetCount(), 0);
        EXPECT_TRUE(GADict(root).Has(GName("Kxl")));
    }
    if (ovtest::HaveTool("qpdf")) {
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0);
    }
    GmProfileFile file(PathOf(path), false);
    ASSERT_TRUE(file.IsValid());
    GmProfile& profile = *file.GetProfile();
    // No password was given on opening, yet the settings are complete. The password is a matter
    // for CheckPassword, not for reading.
    EXPECT_EQ(Settings(profile), settings);
    EXPECT_TRUE(profile.IsLocked());
    EXPECT_TRUE(profile.CheckPassword(GBuffer("secret")));
    // Taking the settings out of the lock must not count as a change, or merely opening a locked
    // profile would cause it to be saved again.
    EXPECT_FALSE(profile.IsModified());
    GBuffer bytes;
    EXPECT_TRUE(profile.GetSettingBytes(1002, bytes));
    EXPECT_EQ(Text(bytes), std::string("\xff\x00\x01", 3));
    GTable<GString> names;
    profile.GetEmbeddedListNames(36100, names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(Text(names[1]), "First");
    // Checked while the profile is still open: the temporary file used for reading the lock must
    // not last as long as the file object.
    EXPECT_TRUE(TempFiles("tmpDecryptedMutator_").empty());
}

TEST_F(GmProfileTest, CopiesRemovalsAndTheLayersVersion) {
    ASSERT_TRUE(GmInitializeMutatorLayer(3, 1));
    int32_t major = 0, minor = 0;
    // The expected version is read back from the layer, so the test demands that a new file agrees
    // with the layer and not that it has particular numbers.
    GmGetMutatorLayerSettings(major, minor);
    {
        GmProfileFile file(PathOf(File("layer.qvp")), true);
        int32_t fileMajor = 0, fileMinor = 0;
        file.GetProfile()->GetVersion(fileMajor, fileMinor);
        EXPECT_EQ(fileMajor, major);
        EXPECT_EQ(fileMinor, minor);
    }
    // The layer's version is shared state, so it is taken down before the files below are made.
    GmTerminateMutatorLayer();

    GmProfileFile source(PathOf(File("source.qvp")), true);
    GmProfile& profile = *source.GetProfile();
    profile.SetName(GString("Source"));
    profile.SetSettingText(1000, GString("a"));
    ASSERT_TRUE(profile.AddEmbeddedList(36100, PathOf(ListFile("One", 1))));
    ASSERT_TRUE(profile.AddEmbeddedList(36100, PathOf(ListFile("Two", 2))));
    // Opens "One" before it is removed, so that a cached list for index 0 can exist. After the
    // removal index 0 must give "Two"; a cache still tied to the old index would return "One".
    ASSERT_NE(profile.GetEmbeddedActionList(36100, 0), nullptr);
    profile.RemoveEmbeddedList(36100, 0);
    GTable<GString> names;
    profile.GetEmbeddedListNames(36100, names);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(Text(names[0]), "Two");
    GmActionList* list = profile.GetEmbeddedActionList(36100, 0);
    ASSERT_NE(list, nullptr);
    GString listName;
    list->GetName(listName);
    EXPECT_EQ(Text(listName), "Two");

    GmProfileFile target(PathOf(File("target.qvp")), true);
    // Source and target are separate documents, so the embedded lists have to be carried across
    // along with the simple settings and the name.
    ASSERT_TRUE(target.GetProfile()->CopyFrom(profile));
    EXPECT_EQ(Settings(*target.GetProfile()), Settings(profile));
    GString name;
    target.GetProfile()->GetName(name);
    EXPECT_EQ(Text(name), "Source");
    ASSERT_TRUE(target.WriteToFile());
    // Compared again after writing, to show that the copied objects are stored with the target.
    EXPECT_EQ(Settings(*target.GetProfile()), Settings(profile));
    target.GetProfile()->RemoveSetting(1000);
    EXPECT_FALSE(target.GetProfile()->HasSetting(1000));
    EXPECT_TRUE(target.GetProfile()->IsModified());
    // An empty dictionary has nothing that makes it a profile. Copying from it is refused with
    // false.
    GmProfile invalid(GADict(fDoc, kGADirect));
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(target.GetProfile()->CopyFrom(invalid));
}

TEST_F(GmProfileTest, TheFingerprintFollowsTheFieldOrder) {
    GmProfileFile file(PathOf(File("print.qvp")), true);
    GmProfile& profile = *file.GetProfile();
    profile.SetName(GString("N"));
    profile.SetAuthor(GString("A"));
    profile.SetCompany(GString("C"));
    profile.SetDescription(GString("D"));
    profile.SetSettingText(1001, GString("b"));
    // Set after 1001 on purpose: the fingerprint must sort the keys and not follow the order in
    // which they were added.
    profile.SetSettingText(1000, GString("a"));
    profile.SetVersion(2, 3);
    GBuffer fingerprint;
    profile.GetFingerprint(fingerprint);
    // The 16 bytes of an MD5 digest written as hex digits.
    EXPECT_EQ(fingerprint.Length(), 32);
    // Name, author, company, description, lock mode, digest (none), major,
    // minor, then Data with its keys sorted.
    GBuffer expected;
    // The compiler joins the three parts into "NACD0231000a1001b". Lock mode 0 gives the "0", the
    // missing digest adds no character, version (2, 3) gives "23", and each key is followed
    // directly by its value.
    MD5HexDigest(GBuffer("NACD0" "23" "1000a1001b"), expected);
    EXPECT_EQ(Text(fingerprint), Text(expected));
    // Saved and read again, the fingerprint stays.
    ASSERT_TRUE(file.WriteToFile());
    GBuffer again;
    file.GetProfile()->GetFingerprint(again);
    EXPECT_EQ(Text(again), Text(fingerprint));
}

// Makes one locked file and edits a copy for each row, changing just the LastChanged2 stamp. A
// missing or later stamp still lets the profile open; an earlier one makes it invalid.
TEST_F(GmProfileTest, StampsOfAnotherProgramStripTheLock) {
    const std::string path = File("stamped.qvp");
    {
        GmProfileFile file(PathOf(path), true);
        file.GetProfile()->SetSettingText(1000, GString("a"));
        file.GetProfile()->SetLockMode(1);
        ASSERT_TRUE(file.SaveIfModified());
    }
    const struct {
        const char* what;
        const char* lastChanged2;  // null: removed
        bool valid;
    } rows[] = {{"no LastChanged2", nullptr, true},
                {"a later LastChanged2", "D:29990101000000Z", true},
                {"an earlier LastChanged2", "D:19990101000000Z", false}};
    for (const auto& row : rows) {
        // The same name for each row, so every pass replaces the copy of the one before; the
        // locked file itself is the source each time.
        const std::string edited = File("edited.qvp");
        Rewrite(path, edited, [&](GODocument& d, const GADict& root) {
            GADict info;
            root.GetDict(info, GName("Info"));
            if (row.lastChanged2) {
                info.Put(GName("LastChanged2"), GAString(d.GetGADoc(), GBuffer(row.lastChanged2), kGADirect));
            } else {
                info.Remove(GName("LastChanged2"));
            }
        });
        GmProfileFile file(PathOf(edited), false);
        EXPECT_EQ(file.IsValid(), row.valid) << row.what;
        if (row.valid) {
            // Locking moved the settings out of Data, so reading "a" here shows that they were
            // recovered from the lock in spite of the changed stamp.
            EXPECT_EQ(Text(file.GetProfile()->GetSetting(1000)), "a") << row.what;
        }
    }
}

TEST_F(GmProfileTest, ProfilesWrittenByAnotherToolAreReadByTheStoredLayout) {
    // Made with pikepdf from the stored layout alone, with an action-list
    // file embedded; one of them holds a reference cycle in its settings.
    const struct {
        const char* file;
        int32_t generation;
        bool loops;
    } rows[] = {{"plain.qvp", 2, false}, {"generation1.qvp", 1, false}, {"loop.qvp", 2, true}};
    for (const auto& row : rows) {
        const std::string path = ovtest::SourceFile(std::string("fuzz/corpus/profile/") + row.file);
        // ReadFileBytes gives nothing for a missing sample, and the skip then ends the whole test,
        // not just this row.
        if (ovtest::ReadFileBytes(path).empty()) GTEST_SKIP() << "no " << path;
        GmProfileFile file(PathOf(path), false);
        ASSERT_TRUE(file.IsValid()) << row.file;
        GmProfile& profile = *file.GetProfile();
        EXPECT_EQ(profile.GetGeneration(), row.generation);
        EXPECT_EQ(Text(profile.GetSetting(1001)), "PDF/X-4");
        GString description;
        profile.GetDescription(description);
        EXPECT_EQ(Text(description), "Checks");
        GTable<GString> names;
        profile.GetEmbeddedListNames(36100, names);
        ASSERT_EQ(names.Count(), 1);
        EXPECT_EQ(Text(names[0]), "Embedded");
        GmActionList* list = profile.GetEmbeddedActionList(36100, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetActionCount(), 1);
        GPathName cached;
        // The list has been opened above, so there must be a path to its copy on disk by now.
        profile.GetEmbeddedListPath(36100, 0, cached);
        EXPECT_FALSE(cached.GetString().IsEmpty());
        GBuffer fingerprint;
        // The cycle sits among the settings. Reading single settings and the embedded list works
        // all the same, but the fingerprint walks all of Data, meets the cycle and has to end in
        // an exception instead of running on.
        if (row.loops) {
            EXPECT_THROW(profile.GetFingerprint(fingerprint), GException);
        } else {
            profile.GetFingerprint(fingerprint);
            EXPECT_EQ(fingerprint.Length(), 32);
        }
    }
}

TEST_F(GmProfileTest, AProfileKeepsItsPdfVersionAndAnUnchangedFileIsNotRewritten) {
    const std::string path = File("v16.qvp");
    {
        GmProfileFile file(PathOf(path), true);
        // Set on the document, not on the profile: this is the version of the PDF format, separate
        // from the profile's own version.
        file.GetDocument()->SetVersion(1, 6);
        file.GetProfile()->SetSettingText(1000, GString("a"));
        ASSERT_TRUE(file.SaveIfModified());
    }
    if (ovtest::HaveTool("pdfinfo")) {
        std::string info;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", path}, info), 0);
        // The line break at the end belongs to the match. Without it, "Pages: 1" would also be
        // found in a file of 10 pages.
        EXPECT_NE(info.find("PDF version:     1.6\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const std::string bytes = ovtest::ReadFileBytes(path);
    {
        GmProfileFile file(PathOf(path), false);
        ASSERT_TRUE(file.IsValid());
        // With nothing to save, the call still reports success.
        EXPECT_TRUE(file.SaveIfModified());
    }
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Two ways of rewriting are ruled out: replacing the file by a new one would normally change
    // the inode, and writing into the same file would show in the bytes compared next if the
    // content differed.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ovtest::ReadFileBytes(path), bytes);
}

}  // namespace
