// The editor tool over a file database in a private scratch folder: its
// construction failures, saves in place, under the object's name and into a
// writable database, the questions it asks, what closing leaves behind, and
// the mutator that outlives every save.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUserMessage.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GfmReadOnlyFiles.h"
#include "GfmtDatabases.h"
#include "GfmtEditorTool.h"
#include "GfmtFavorites.h"
#include "GfmtFileDatabaseTool.h"
#include "GfmtFilter.h"
#include "GfmtSelection.h"
#include "GfmtToolStrings.h"
#include "GfmtToolTestSupport.h"
#include "GfmtUserQuestions.h"
#include "GmAcquiredFile.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmMutator.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

using gmtest::PathOf;
using gmtest::Text;

// Answers every question as told and records the texts it was shown.
class EditorTestMessages : public GUserMessage {
public:
    // The answers are taken by value: the tests pass lists held in const case tables, and each
    // question uses up one entry of this private copy.
    explicit EditorTestMessages(std::vector<bool> answers) : fAnswers(std::move(answers)) {}
    // The text is recorded before the answers are looked at, so a question beyond the prepared
    // list still shows up in texts. Such a question gets false, which is Cancel, instead of a read
    // from an empty vector.
    bool AskOkCancel(const GString&, const GString& text) override {
        texts.push_back(Text(text));
        if (fAnswers.empty()) return false;
        const bool answer = fAnswers.front();
        fAnswers.erase(fAnswers.begin());
        return answer;
    }
    // In the order asked. The tests read it while this object is still the installed instance.
    std::vector<std::string> texts;

private:
    std::vector<bool> fAnswers;
};

// Refuses every save.
class EditorTestVetoTool : public GfmtEditorTool {
public:
    using GfmtEditorTool::GfmtEditorTool;

protected:
    // Save() then returns false and leaves the file alone, which stands in for a save that fails
    // without having to damage anything on disk.
    bool PrepareSave() override { return false; }
};

// Each test starts with two databases, Default (read-only) and Local (writable), holding one list
// each. Tests that need another file create it themselves after SetUp.
class GfmtEditorToolTest : public gmtest::FileDatabaseToolTest {
protected:
    // The base class goes first because the scratch folder and fType come from it. The files are
    // written before their folders are added, so they are already there when the databases are
    // made.
    void SetUp() override {
        gmtest::FileDatabaseToolTest::SetUp();
        MakeFolder("Default");
        MakeFolder("Local");
        MakeNamed("Default/shipped.kxl", "shipped");
        MakeNamed("Local/mine.kxl", "mine");
        // Module 0 with an empty base group gives a tool that loads no settings, saves none and
        // keeps no cache files.
        fTool.reset(new GfmtFileDatabaseTool(fType, 0, GBuffer()));
        // The start-up's databases: the installed one read-only, then the local one.
        fTool->GetBuiltInDatabases()->Add(Path("Default"), GString("Default"), true);
        // Being added second, Local has index 1 in the built-in list; the test without a writable
        // database relies on that index.
        fTool->GetBuiltInDatabases()->Add(Path("Local"), GString("Local"), false);
    }
    // The tool goes before the base class cleans up the folder its databases lie in. The read-only
    // mark of Default is held by a singleton and not by the tool, so it is removed separately and
    // cannot reach a later test.
    void TearDown() override {
        GUserMessage::SetInstance(nullptr);
        fTool.reset();
        GfmReadOnlyFiles::Instance().Remove(Path("Default"));
        gmtest::FileDatabaseToolTest::TearDown();
    }
    // A stored list whose stored name matches its file name.
    void MakeNamed(const std::string& name, const char* stored) {
        // The stored name matters because a save names the file after it: with matching names a
        // save stays in place, with different ones it would move the file.
        GmActionListFile file(Path(name), true);
        file.GetActionList()->SetName(GString(stored));
        // A fatal assertion leaves only this helper, so after a failed write the calling test
        // still goes on.
        ASSERT_TRUE(file.WriteToFile());
    }
    // The pointer returned is for reading the recorded texts. It is to be used only until the next
    // SetInstance() call.
    EditorTestMessages* Install(std::vector<bool> answers) {
        EditorTestMessages* messages = new EditorTestMessages(std::move(answers));
        GUserMessage::SetInstance(messages);
        return messages;
    }
    // Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
    // string and not an error.
    std::string Contents(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Passing false returns the paths as selected; true would replace folders by the files in
    // them.
    std::vector<std::string> Selected() const {
        GTable<GPathName> selected;
        fTool->GetSelection()->GetSelection(selected, false);
        std::vector<std::string> out;
        for (int32_t i = 0; i < selected.Count(); ++i) out.push_back(Text(selected[i].GetString()));
        return out;
    }
    static std::string Question(int32_t id) { return Text(GStringTable::GetString(id)); }

    std::unique_ptr<GfmtFileDatabaseTool> fTool;
};

TEST_F(GfmtEditorToolTest, ConstructionFailuresKeepTheirTexts) {
    // Outside is never added as a database, so its list is intact and readable but belongs to
    // none.
    MakeFolder("Outside");
    MakeList("Outside/x.kxl");
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // tool tries to read it.
    std::ofstream(File("Local/broken.kxl")) << "not a list";
    struct Case {
        const char* path;
        bool unregister;
        const char* text;
    };
    // The case that unregisters comes last, because the factory stays empty from there on and
    // would change the outcome of the other cases.
    const Case cases[] = {
        {"Outside/x.kxl", false, "File is not part of the database"},
        {"", false, "File is not part of the database"},
        {"Local/broken.kxl", false, "Could not acquired an instance of the give file type"},
        {"Local/mine.kxl", true, "No GfmFileBaseFactoryClient is registerd for the given file type"},
    };
    for (const Case& c : cases) {
        if (c.unregister) GfmFileBaseFactory::Instance().UnregisterAll();
        // The empty case needs a default GPathName: Path("") would name the scratch folder itself.
        const GPathName path = c.path[0] ? Path(c.path) : GPathName();
        try {
            GfmtEditorTool tool(fTool.get(), path, false);
            // Unlike a fatal assertion this lets the loop go on, so one wrong case does not hide
            // the others.
            ADD_FAILURE() << c.path << " was acquired";
        } catch (const GCustomException& e) {
            // The ID is the same in all cases; only the custom text tells the causes apart.
            EXPECT_EQ(e.GetID(), 2450) << c.path;
            // Must be fatal, since the next line dereferences the pointer.
            ASSERT_NE(e.GetCustomText(), nullptr);
            EXPECT_EQ(Text(*e.GetCustomText()), c.text) << c.path;
        }
    }
}

TEST_F(GfmtEditorToolTest, ANewFileIsSavedUnderItsObjectsName) {
    MakeList("Local/Untitled.kxl");
    {
        GfmtEditorTool tool(fTool.get(), Path("Local/Untitled.kxl"), true);
        EXPECT_TRUE(tool.GetCanSave());
        // The slash and the colon cannot stand in a file name and become underscores there, so
        // "A/B: test" is saved as "A_B_ test.kxl".
        tool.GetMutator()->SetName(GString("A/B: test"));
        ASSERT_TRUE(tool.Save());
        // The first successful save ends the new state, which also keeps the destructor from
        // removing the file.
        EXPECT_FALSE(tool.IsNew());
        EXPECT_EQ(tool.GetTarget(), Path("Local/A_B_ test.kxl"));
    }
    // Checked after the tool is gone, so this covers both the save, which drops the placeholder
    // name, and the closing, which must leave the saved file alone.
    EXPECT_FALSE(Exists(File("Local/Untitled.kxl")));
    EXPECT_TRUE(Exists(File("Local/A_B_ test.kxl")));
    // The test selected nothing itself: the save of a new file puts it into the selection.
    EXPECT_EQ(Selected(), (std::vector<std::string>{File("Local/A_B_ test.kxl")}));
    GfmFileDatabase* db = fTool->GetFileDatabase();
    EXPECT_TRUE(db->FindEntry(Path("Local/A_B_ test.kxl"), false));
    EXPECT_FALSE(db->FindEntry(Path("Local/Untitled.kxl"), false));
    // A fresh read from disk shows that only the file name was altered; the stored name keeps its
    // slash and colon.
    GmActionListFile saved(Path("Local/A_B_ test.kxl"), false);
    ASSERT_TRUE(saved.IsValid());
    GString name;
    saved.GetActionList()->GetName(name);
    EXPECT_EQ(Text(name), "A/B: test");
}

TEST_F(GfmtEditorToolTest, AnUnchangedFileIsCopiedBackInPlace) {
    const std::string original = Contents("Local/mine.kxl");
    GfmtEditorTool tool(fTool.get(), Path("Local/mine.kxl"), false);
    // Appended after the tool has acquired the file and without touching the mutator. Save()
    // therefore finds no change of its own and writes back the content it started from, which
    // drops this line.
    std::ofstream(File("Local/mine.kxl"), std::ios::app) << "\n% changed behind the tool's back\n";
    ASSERT_TRUE(tool.Save());
    EXPECT_EQ(Contents("Local/mine.kxl"), original);
    // The stored name "mine" already matches the file name, so the target does not move.
    EXPECT_EQ(tool.GetTarget(), Path("Local/mine.kxl"));

    // A tool that refuses the save writes nothing.
    std::ofstream(File("Local/mine.kxl"), std::ios::app) << "\n% again\n";
    // Taken after the second append, because the refused save has to leave exactly this state and
    // not the original one.
    const std::string changed = Contents("Local/mine.kxl");
    EditorTestVetoTool veto(fTool.get(), Path("Local/mine.kxl"), false);
    EXPECT_FALSE(veto.Save());
    EXPECT_EQ(Contents("Local/mine.kxl"), changed);
}

TEST_F(GfmtEditorToolTest, ASavedFileFollowsItsStoredNameAndTheSelectionFollowsIt) {
    MakeNamed("Local/old.kxl", "old");
    GfmtEditorTool tool(fTool.get(), Path("Local/old.kxl"), false);
    // Selected under the old path before the save, so the last check can tell following the file
    // from selecting it afresh.
    ASSERT_TRUE(fTool->GetSelection()->SelectSingle(Path("Local/old.kxl")));
    // This changes only the object in memory; the file is still old.kxl until Save() moves it to
    // Fresh.kxl.
    tool.GetMutator()->SetName(GString("Fresh"));
    ASSERT_TRUE(tool.Save());
    EXPECT_EQ(tool.GetTarget(), Path("Local/Fresh.kxl"));
    EXPECT_FALSE(Exists(File("Local/old.kxl")));
    EXPECT_EQ(Selected(), (std::vector<std::string>{File("Local/Fresh.kxl")}));
}

TEST_F(GfmtEditorToolTest, AReadOnlyFileOffersTheLocalDatabase) {
    struct Case {
        std::vector<bool> answers;  // null: no user interface installed
        bool installed;
        int32_t result;
        bool copied;
        // The ids of the questions expected, in order. Without an installed instance there is
        // nothing to record, and the list is not compared.
        std::vector<int32_t> questions;
    };
    const Case cases[] = {
        {{true}, true, GfmtEditorTool::kSaved, true, {kGfmtTextSaveLocalInstead}},
        {{false}, true, GfmtEditorTool::kCancelled, false, {kGfmtTextSaveLocalInstead}},
        {{}, false, GfmtEditorTool::kCancelled, false, {}},
    };
    for (const Case& c : cases) {
        // The case without a user interface counts on the reset at the end of the previous round;
        // nothing is installed or removed here for it.
        EditorTestMessages* messages = c.installed ? Install(c.answers) : nullptr;
        {
            GfmtEditorTool tool(fTool.get(), Path("Default/shipped.kxl"), false);
            // True although the file itself is read-only, because Local can take the copy.
            EXPECT_TRUE(tool.GetCanSave());
            GPathName folder;
            ASSERT_TRUE(tool.FindWritableDatabase(folder));
            EXPECT_EQ(folder, Path("Local"));
            // An edit in memory that the read-only place cannot store, so SaveWithFallback() has
            // to turn to the question.
            tool.GetMutator()->SetDescription(GString("edited"));
            EXPECT_EQ(tool.SaveWithFallback(), c.result);
            // The fallback does not stick: whether the user agreed or cancelled, no target folder
            // is left set for the next save.
            EXPECT_TRUE(tool.GetTargetFolder().GetString().IsEmpty());
            // Checks both directions: the copy exists after OK, and nothing was written after
            // Cancel or without a user interface.
            EXPECT_EQ(Exists(File("Local/shipped.kxl")), c.copied);
            if (c.copied) {
                EXPECT_EQ(tool.GetTarget(), Path("Local/shipped.kxl"));
                EXPECT_TRUE(fTool->GetFileDatabase()->FindEntry(Path("Local/shipped.kxl"), false));
            }
        }
        if (messages) {
            // Built from the ids through the string table, so the test does not depend on the
            // wording.
            std::vector<std::string> expected;
            for (int32_t id : c.questions) expected.push_back(Question(id));
            EXPECT_EQ(messages->texts, expected);
        }
        GUserMessage::SetInstance(nullptr);
        // Each case must start without a copy in Local. When the save was cancelled there is
        // nothing to delete, hence the variant that does not throw.
        GFileSystem::DeleteNoThrow(Path("Local/shipped.kxl"));
    }
}

TEST_F(GfmtEditorToolTest, WithoutAWritableDatabaseTheFailureIsShown) {
    // Every place is read-only: the failure is shown; OK acknowledges it.
    GfmReadOnlyFiles::Instance().SetReadOnly(Path("Local"), true);
    // The path and the list entry are both marked; with Default read-only from SetUp no writable
    // database remains.
    fTool->GetBuiltInDatabases()->SetReadOnly(1, true);
    struct Case {
        bool answer;
        int32_t result;
    };
    // OK on the failure message gives kFailed, Cancel gives kCancelled. Neither result means that
    // something was saved.
    for (const Case& c : {Case{true, GfmtEditorTool::kFailed}, Case{false, GfmtEditorTool::kCancelled}}) {
        EditorTestMessages* messages = Install({c.answer});
        GfmtEditorTool tool(fTool.get(), Path("Local/mine.kxl"), false);
        // False here and true for the read-only file in the test above: what decides is whether
        // any place can take the save.
        EXPECT_FALSE(tool.GetCanSave());
        EXPECT_EQ(tool.SaveWithFallback(), c.result);
        EXPECT_EQ(messages->texts, (std::vector<std::string>{Question(kGfmtTextCannotSaveHere)}));
    }
    // TearDown clears only the mark of Default, so this one has to go here.
    GfmReadOnlyFiles::Instance().Remove(Path("Local"));
}

TEST_F(GfmtEditorToolTest, TheWritableDatabaseIsShownWritableAndHoldsNoSpecialFolder) {
    GfmtEditorTool tool(fTool.get(), Path("Local/mine.kxl"), false);
    GPathName folder;
    ASSERT_TRUE(tool.FindWritableDatabase(folder));
    EXPECT_EQ(folder, Path("Local"));
    // A special folder below the database rules the database out; further down the recents folder
    // is the database itself, with the same effect.
    fTool->GetFavorites()->SetFolder(Path("Local/Favorites"));
    EXPECT_FALSE(tool.FindWritableDatabase(folder));
    // The path still held Local from the first call, so a failed search empties its result and
    // does not leave the old one.
    EXPECT_TRUE(folder.GetString().IsEmpty());
    fTool->GetFavorites()->SetFolder(GPathName());
    // Hiding the database in the filter is enough to exclude it, although it is still writable.
    fTool->GetFilter()->SetFolderShown(Path("Local"), false);
    EXPECT_FALSE(tool.FindWritableDatabase(folder));
    fTool->GetFilter()->SetFolderShown(Path("Local"), true);
    fTool->GetRecents()->SetFolder(Path("Local"));
    EXPECT_FALSE(tool.FindWritableDatabase(folder));
    fTool->GetRecents()->SetFolder(GPathName());
    // With all three obstacles undone the database is found again, so the answer follows the
    // current state at each call.
    EXPECT_TRUE(tool.FindWritableDatabase(folder));

    // The target folder is cleared by the file's own folder or an empty one.
    tool.SetTargetFolder(Path("Default"));
    EXPECT_EQ(tool.GetTargetFolder(), Path("Default"));
    tool.SetTargetFolder(Path("Local"));
    EXPECT_TRUE(tool.GetTargetFolder().GetString().IsEmpty());
}

TEST_F(GfmtEditorToolTest, ClosingANewFileNeverSavedRemovesIt) {
    // One file per way of closing: never saved, save attempted but refused, and opened as an
    // existing file.
    MakeList("Local/Untitled.kxl");
    MakeList("Local/Untitled 2.kxl");
    MakeList("Local/Untitled 3.kxl");
    { GfmtEditorTool tool(fTool.get(), Path("Local/Untitled.kxl"), true); }
    EXPECT_FALSE(Exists(File("Local/Untitled.kxl")));
    // The entry goes together with the file, so the database does not list something that is no
    // longer on disk.
    EXPECT_FALSE(fTool->GetFileDatabase()->FindEntry(Path("Local/Untitled.kxl"), false));
    {
        // A save that failed still counts as attempted: the file stays.
        EditorTestVetoTool tool(fTool.get(), Path("Local/Untitled 2.kxl"), true);
        EXPECT_FALSE(tool.Save());
    }
    EXPECT_TRUE(Exists(File("Local/Untitled 2.kxl")));
    // An existing file is never removed.
    { GfmtEditorTool tool(fTool.get(), Path("Local/Untitled 3.kxl"), false); }
    EXPECT_TRUE(Exists(File("Local/Untitled 3.kxl")));
}

TEST_F(GfmtEditorToolTest, AFileAcquiredByTheCallerIsEditedOutsideTheDatabase) {
    MakeFolder("Loose");
    MakeNamed("Loose/loose.kxl", "loose");
    {
        // The second argument hands the acquired file over to the tool. No file database tool is
        // passed, so there are no databases to search and FindWritableDatabase() fails below.
        GfmtEditorTool tool(new GmAcquiredActionList(Path("Loose/loose.kxl")), true);
        EXPECT_TRUE(tool.GetCanSave());
        // This constructor has no flag for a new file; what the caller acquired counts as
        // existing.
        EXPECT_FALSE(tool.IsNew());
        tool.GetMutator()->SetDescription(GString("edited"));
        EXPECT_TRUE(tool.Save());
        GPathName folder;
        EXPECT_FALSE(tool.FindWritableDatabase(folder));
    }
    GmActionListFile saved(Path("Loose/loose.kxl"), false);
    ASSERT_TRUE(saved.IsValid());
    GString description;
    saved.GetActionList()->GetDescription(description);
    EXPECT_EQ(Text(description), "edited");

    // A file the tool does not own stays the caller's.
    std::unique_ptr<GmAcquiredActionList> kept(new GmAcquiredActionList(Path("Loose/loose.kxl")));
    { GfmtEditorTool tool(kept.get(), false); }
    // The tool is already destroyed here. Had it deleted the file in spite of false, this call
    // would use freed memory.
    EXPECT_TRUE(kept->IsValid());

    std::ofstream(File("Loose/broken.kxl")) << "not a list";
    // A null pointer and a file that could not be read must end in the same exception. The casts
    // give both list elements one type.
    for (GfmAcquiredFile* acquired : {static_cast<GfmAcquiredFile*>(nullptr),
                                      static_cast<GfmAcquiredFile*>(new GmAcquiredActionList(Path("Loose/broken.kxl")))}) {
        try {
            GfmtEditorTool tool(acquired, true);
            ADD_FAILURE() << "an unusable file was taken";
        } catch (const GCustomException& e) {
            EXPECT_EQ(e.GetID(), 2450);
            ASSERT_NE(e.GetCustomText(), nullptr);
            EXPECT_EQ(Text(*e.GetCustomText()), "Could not acquired an instance of the give file type");
        }
    }
}

TEST_F(GfmtEditorToolTest, UnattendedQuestionsAnswerCancelAndNo) {
    GUserMessage::SetInstance(nullptr);
    // The result is a code and not a truth value: 1 is Cancel and 0 is OK, so it must not be
    // tested like a bool.
    EXPECT_EQ(GfmtConfirm(GString("t"), GString("x")), 1);
    EXPECT_FALSE(GfmtUserMessage().AskYesNo(GString("t"), GString("x")));
    // One answer for the one question that follows.
    Install({true});
    EXPECT_EQ(GfmtConfirm(GString("t"), GString("x")), 0);
}

}  // namespace

// A save reads the file back; the mutator handed out before goes on over
// what was read, for an action list of the database and for a profile
// acquired outside it (the sanitizer build tells a freed one).
TEST_F(GfmtEditorToolTest, TheMutatorHandedOutStaysValidAcrossSaves) {
    // The file lies in the Local folder but is opened through the constructor for acquired files,
    // so the database takes no part in saving it.
    const GPathName profilePath = Path("Local/press.qvp");
    {
        GmAcquiredProfile made;
        // The same as the file name, so the saves below stay at profilePath.
        made.GetProfile()->SetName(GString("press"));
        made.SetTarget(profilePath);
        ASSERT_TRUE(made.Save());
    }
    for (const bool profile : {false, true}) {
        SCOPED_TRACE(profile ? "profile" : "action list");
        std::unique_ptr<GfmtEditorTool> tool(profile ? new GfmtEditorTool(new GmAcquiredProfile(profilePath), true)
                                                     : new GfmtEditorTool(fTool.get(), Path("Local/mine.kxl"), false));
        // Fetched once and used for both rounds on purpose; asking again after each save would
        // hide a mutator that was replaced.
        GmMutator* mutator = tool->GetMutator();
        ASSERT_NE(mutator, nullptr);
        // The second round is the real check: it writes through a mutator that has already been
        // through a save and the read that follows it.
        for (const char* description : {"first", "second"}) {
            mutator->SetDescription(GString(description));
            ASSERT_TRUE(tool->Save());
            EXPECT_EQ(tool->GetMutator(), mutator);
            // The same address alone would prove nothing about a freed object, so the mutator is
            // also used here and below.
            ASSERT_TRUE(mutator->IsValid());
            // The state was just read from the file, so it counts as unmodified until the next
            // setter.
            EXPECT_FALSE(mutator->IsModified());
            GString read;
            mutator->GetDescription(read);
            EXPECT_EQ(Text(read), description);
        }
    }
    // Both tools are closed by now, so these reads show what is on disk and not what a tool still
    // holds.
    GmActionListFile list(Path("Local/mine.kxl"), false);
    ASSERT_TRUE(list.IsValid());
    GmProfileFile stored(profilePath, false);
    ASSERT_TRUE(stored.IsValid());
    for (GmMutator* saved : {list.GetMutator(), stored.GetMutator()}) {
        GString description;
        saved->GetDescription(description);
        EXPECT_EQ(Text(description), "second");
    }
}
