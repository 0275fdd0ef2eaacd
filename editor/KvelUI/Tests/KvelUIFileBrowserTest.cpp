// File filters over real files, folders and links, and the file browser's
// runs over a platform part that records what it is asked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "FileType.h"
#include "KvelUIFileBrowser.h"
#include "KvelUIMimeData.h"
#include "KvelUIControlsTestSupport.h"
#include "KvelUIDragAndDrop.h"
#include "KvelUIPanePath.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIValueModels.h"
#include "Listener.h"
#include "KvelUIPaneTestSupport.h"
#include "Localization.h"
#include "KvelUITestSupport.h"
#include "OvTestSupport.h"
#include "PushedResources.h"
#include "Uni16Conversions.h"

namespace {

using KvelSys::FileSpec;
using KvelSys::FileType;
using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;
using KvelUI::FileFilter;
using KvelUI::KvelUIFileBrowser;

// Goes from UTF-8 bytes to the UTF-16 text a FileSpec is built from. The tests also call it for
// names that are not on disk, so getting a spec back says nothing about whether the file exists.
FileSpec FileAt(const std::string& path) {
    uni16string text;
    KvelSys::Core::Utf8ToUni16String(path, text);
    return FileSpec(text);
}

// Kinds of our own, under keys no default kind uses.
constexpr uint32_t kPdfKind = 0x7A706466;   // zpdf
// Both keys sit outside the custom type range that starts at 0xF0000000, so an id in the tests
// tells at once which of the two lists it came from.
constexpr uint32_t kTextKind = 0x7A747874;  // ztxt

// The description is widened one char at a time, not decoded, so it has to be plain ASCII: a
// multi-byte UTF-8 character would become several wrong units. An empty description gives an empty
// string, which the dialog filter test relies on.
FileType KindOf(const char* description, std::initializer_list<const char*> extensions) {
    FileType kind;
    kind.SetDescription(uni16string(description, description + std::char_traits<char>::length(description)));
    for (const char* extension : extensions) kind.AddExtension(std::string(extension));
    return kind;
}

class FileFilterTest : public ::testing::Test {
protected:
    // Runs before each test and registers the same two keys again. The link targets are relative,
    // so they resolve inside the scratch folder: "broken.pdf" leads to a name that is never
    // created, and the two loop links lead only to each other. The folder is named "folder.txt" so
    // that a folder accepted under the PDF kind can't owe it to its extension.
    void SetUp() override {
        FileType::Register(kPdfKind, KindOf("PDF document", {"pdf", "ai"}));
        FileType::Register(kTextKind, KindOf("Text", {"txt"}));
        // Each stream is a temporary that ends with its statement, so the file is written and
        // closed before the next line runs.
        std::ofstream(dir.File("report.pdf")) << "%PDF-1.4";
        std::ofstream(dir.File("notes.txt")) << "notes";
        std::ofstream(dir.File("picture.png")) << "png";
        ::mkdir(dir.File("folder.txt").c_str(), 0755);
        ::symlink("report.pdf", dir.File("link to report").c_str());
        ::symlink("folder.txt", dir.File("link to folder").c_str());
        ::symlink("gone.pdf", dir.File("broken.pdf").c_str());
        ::symlink("loop b.pdf", dir.File("loop a.pdf").c_str());
        ::symlink("loop a.pdf", dir.File("loop b.pdf").c_str());
    }
    ovtest::ScratchDir dir;
};

// Custom types get no key from the caller. They are numbered from 0xF0000000 in the order they
// were added, so the second one is 0xF0000001, and they follow the listed registered ids.
TEST_F(FileFilterTest, TypeIdsListTheRegisteredOnesThenOnePerCustomType) {
    FileFilter filter;
    EXPECT_TRUE(filter.GetTypeIds().empty());
    EXPECT_EQ(filter.GetCurrentTypeId(), 0u);
    filter.AddType(kPdfKind);
    filter.AddType(kTextKind);
    EXPECT_EQ(filter.GetTypeIds(), (std::vector<uint32_t>{kPdfKind, kTextKind}));
    filter.AddCustomType(KindOf("Pictures", {"png"}));
    EXPECT_EQ(filter.GetTypeIds(), (std::vector<uint32_t>{kPdfKind, kTextKind, 0xF0000000}));
    filter.AddCustomType(KindOf("Other", {"xyz"}));
    EXPECT_EQ(filter.GetTypeIds(), (std::vector<uint32_t>{kPdfKind, kTextKind, 0xF0000000, 0xF0000001}));
}

// An id is kept if it is a listed key, the number of an existing custom type, or 0xFFFFFFFF;
// otherwise 0 is stored. Keeping an id doesn't promise a type behind it: 0xFFFFFFFF and the listed
// but unregistered key are both stored, yet GetCurrentType gives null for them.
TEST_F(FileFilterTest, TheCurrentTypeIsKeptOnlyWhenTheFilterKnowsIt) {
    FileFilter filter;
    filter.AddType(kPdfKind);
    filter.AddType(0x7A6E6F6E);  // listed but never registered
    filter.AddCustomType(KindOf("Pictures", {"png"}));
    struct Case {
        uint32_t set;
        uint32_t stored;
        const char* current;  // the current type's description; null: none
    };
    // With one custom type added, 0xF0000000 names it and 0xF0000001 is already one too far. The
    // key of kTextKind is registered globally but not added to this filter, and that is enough for
    // it to be refused.
    const Case cases[] = {
        {kPdfKind, kPdfKind, "PDF document"},
        {kTextKind, 0, nullptr},  // registered, not listed
        {0xF0000000, 0xF0000000, "Pictures"},
        {0xF0000001, 0, nullptr},  // past the custom types
        {0xFFFFFFFF, 0xFFFFFFFF, nullptr},
        {0, 0, nullptr},
        {0x7A6E6F6E, 0x7A6E6F6E, nullptr},
        {12345, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A known id is set first, so a refused one must actively put 0 in its place. Without this
        // line a setter that merely ignored unknown ids could pass, because the stored id might be
        // 0 anyway.
        filter.SetCurrentType(kPdfKind);
        filter.SetCurrentType(c.set);
        EXPECT_EQ(filter.GetCurrentTypeId(), c.stored);
        const FileType* current = filter.GetCurrentType();
        if (!c.current) {
            EXPECT_EQ(current, nullptr);
        } else {
            // Has to be an ASSERT, since the next line dereferences the pointer.
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(current->Description()), c.current);
        }
    }
}

// Apart from id 0, which lets even a missing file through, the item must exist after links are
// followed. A folder then passes under any kind, and a file passes if its extension belongs to the
// current type. "link to report" has no extension of its own: it passes as PDF and fails as text
// because it leads to report.pdf.
TEST_F(FileFilterTest, AcceptsFollowsTheCurrentTypeFoldersAndLinks) {
    FileFilter filter;
    filter.AddType(kPdfKind);
    filter.AddType(kTextKind);
    // Listed without being registered, so that SetCurrentType keeps the id and the last two cases
    // can run with a current type that has no extensions to match.
    filter.AddType(0x7A6E6F6E);
    filter.AddCustomType(KindOf("Pictures", {"png"}));
    struct Case {
        uint32_t current;
        const char* name;
        bool accepted;
    };
    // 0xFFFFFFFF matches against the listed types and the custom ones together, which is why
    // picture.png passes under it although neither registered kind has "png".
    const uint32_t any = 0xFFFFFFFF, pictures = 0xF0000000, unregistered = 0x7A6E6F6E;
    const Case cases[] = {
        {0, "missing.pdf", true},  // no restriction asks nothing
        {kPdfKind, "report.pdf", true},
        {kPdfKind, "notes.txt", false},
        {kPdfKind, "missing.pdf", false},
        {kPdfKind, "folder.txt", true},
        {kPdfKind, "link to report", true},  // by what it leads to
        {kTextKind, "link to report", false},
        {kPdfKind, "link to folder", true},
        {kPdfKind, "broken.pdf", false},
        {kPdfKind, "loop a.pdf", false},
        {pictures, "picture.png", true},
        {pictures, "report.pdf", false},
        {any, "report.pdf", true},
        {any, "notes.txt", true},
        {any, "picture.png", true},  // through the custom type
        {any, "link to report", true},
        {any, "missing.pdf", false},
        {unregistered, "report.pdf", false},
        {unregistered, "folder.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(c.current));
        filter.SetCurrentType(c.current);
        // Stops here if the filter refused the id. It would have stored 0 instead, and 0 accepts
        // everything, so the check below would be about another case than the one named.
        ASSERT_EQ(filter.GetCurrentTypeId(), c.current);
        EXPECT_EQ(filter.Accepts(FileAt(dir.File(c.name))), c.accepted);
    }
}

// While the filter holds no types at all, 0xFFFFFFFF restricts nothing, and the file system isn't
// consulted either: a missing file and a broken link both pass. One custom type is enough to turn
// the same id into a real restriction.
TEST_F(FileFilterTest, AFilterWithoutTypesAcceptsEverything) {
    FileFilter filter;
    filter.SetCurrentType(0xFFFFFFFF);
    EXPECT_TRUE(filter.Accepts(FileAt(dir.File("missing.pdf"))));
    EXPECT_TRUE(filter.Accepts(FileAt(dir.File("broken.pdf"))));
    // Only custom types: the empty registered list matches nothing.
    filter.AddCustomType(KindOf("Pictures", {"png"}));
    // Chosen again after the type was added, so the checks below don't depend on whether
    // AddCustomType leaves the current id alone.
    filter.SetCurrentType(0xFFFFFFFF);
    // "pdf" is registered globally but not listed in this filter, so it doesn't count as a match.
    EXPECT_FALSE(filter.Accepts(FileAt(dir.File("report.pdf"))));
    EXPECT_TRUE(filter.Accepts(FileAt(dir.File("picture.png"))));
}

// The text is a run of zero-terminated pairs, a label and then its patterns, closed by one more
// zero. The label shows the patterns joined by "; " in brackets, while the pattern part joins them
// by ";" alone. The ids go to the second argument in the same order, so that a chosen entry can be
// led back to its type.
TEST_F(FileFilterTest, TheDialogFilterTextListsEachKnownTypeWithItsPatterns) {
    constexpr uint32_t kBare = 0x7A626172;     // zbar: neither description nor extensions
    constexpr uint32_t kNameless = 0x7A6E6D6C;  // znml
    // Registered but empty, which differs from not being registered: this type still gets an
    // entry, with "*.*" as both label and pattern, while an unknown key such as 0x7A6E6F6E gets
    // none.
    FileType::Register(kBare, FileType());
    FileType::Register(kNameless, KindOf("", {"eps"}));
    struct Case {
        std::vector<uint32_t> types;
        uni16string text;
        std::vector<uint32_t> entries;
    };
    // Built by count, because a literal holding just a zero would be measured as empty and the
    // separators would vanish from the expected texts.
    const uni16string nul(1, 0);
    // A type without a description uses its patterns as the label, as in "*.eps" twice. If no
    // listed type is known, the result is an empty string without even the closing zero, and no
    // ids come back.
    const Case cases[] = {
        {{kPdfKind}, u"PDF document (*.pdf; *.ai)" + nul + u"*.pdf;*.ai" + nul + nul, {kPdfKind}},
        {{kPdfKind, 0x7A6E6F6E, kTextKind},
         u"PDF document (*.pdf; *.ai)" + nul + u"*.pdf;*.ai" + nul + u"Text (*.txt)" + nul + u"*.txt" + nul + nul,
         {kPdfKind, kTextKind}},
        {{kNameless}, u"*.eps" + nul + u"*.eps" + nul + nul, {kNameless}},
        {{kBare, kTextKind}, u"*.*" + nul + u"*.*" + nul + u"Text (*.txt)" + nul + u"*.txt" + nul + nul,
         {kBare, kTextKind}},
        {{0x7A6E6F6E}, uni16string(), {}},
        {{}, uni16string(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.size());
        FileFilter filter;
        for (uint32_t id : c.types) filter.AddType(id);
        // Custom types have no entry of their own.
        filter.AddCustomType(KindOf("Pictures", {"png"}));
        // Starts with a leftover value, so the comparison below also shows that the old contents
        // are replaced and not added to.
        std::vector<uint32_t> entries{99};
        EXPECT_EQ(KvelUI::MakeFileDialogFilter(filter, entries), c.text);
        EXPECT_EQ(entries, c.entries);
    }
}

// The offset tells where the first name starts. In "Z:\tmp\one.pdf" it is 7, just after the last
// backslash. With several names the folder "Z:\tmp" fills units 0 to 5, a zero stands at 6 and the
// first name again starts at 7, so the unit before the offset is what differs between the two
// forms.
TEST(FileDialogSelectionTest, OnePathOrAFolderWithItsNames) {
    struct Case {
        uni16string buffer;
        size_t offset;
        std::vector<uni16string> paths;
    };
    const uni16string nul(1, 0);
    // A folder that already ends in a backslash, such as "Z:\", gets no second one when it is
    // joined with a name. Its three units and their zero put the first name at 4.
    const Case cases[] = {
        {u"Z:\\tmp\\one.pdf" + nul + nul, 7, {u"Z:\\tmp\\one.pdf"}},
        {u"Z:\\tmp" + nul + u"a.pdf" + nul + u"b.pdf" + nul + u"c.pdf" + nul + nul, 7,
         {u"Z:\\tmp\\a.pdf", u"Z:\\tmp\\b.pdf", u"Z:\\tmp\\c.pdf"}},
        {u"Z:\\" + nul + u"a.pdf" + nul + u"b.pdf" + nul + nul, 4, {u"Z:\\a.pdf", u"Z:\\b.pdf"}},
        // Names that run to the buffer's end without their zeros.
        {u"Z:\\tmp" + nul + u"a.pdf" + nul + u"b.p", 7, {u"Z:\\tmp\\a.pdf", u"Z:\\tmp\\b.p"}},
        {u"Z:\\tmp\\unterminated", 7, {u"Z:\\tmp\\unterminated"}},
        {nul + nul, 0, {}},
        {uni16string(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paths.size());
        // The size is passed along with the pointer because the text has zeros inside it, and
        // because two cases end without a closing zero, where reading until a zero would run past
        // the buffer.
        EXPECT_EQ(KvelUI::SplitFileDialogSelection(c.buffer.data(), c.buffer.size(), c.offset), c.paths);
    }
    // A null buffer gives no paths even though the size claims ten units.
    EXPECT_TRUE(KvelUI::SplitFileDialogSelection(nullptr, 10, 0).empty());
}

// Entries count from 1 in the order of the filter text: 1 is the PDF pair, 2 is "*.*", 3 is
// "**.x". Entry 0 and entry 4, which lies past the last pair, leave the path as it is, and so does
// an empty path.
TEST(FileDialogExtensionTest, ASingleNameWithoutExtensionTakesTheChosenEntrysFirstPattern) {
    const uni16string nul(1, 0);
    const uni16string filter = u"PDF document (*.pdf; *.ai)" + nul + u"*.pdf;*.ai" + nul + u"All files" + nul +
                               u"*.*" + nul + u"Odd" + nul + u"**.x" + nul + nul;
    struct Case {
        uni16string path;
        size_t extensionOffset;
        size_t entry;
        uni16string result;
    };
    // "Z:\tmp\report." is 14 units long, so offset 14 is its end and the extension is added
    // without a second dot. In "Z:\tmp\report.ai" the same offset points at the "a" of an
    // extension that is really there, so nothing is added. Offset 0 means that the name has no
    // extension.
    const Case cases[] = {
        {u"Z:\\tmp\\report", 0, 1, u"Z:\\tmp\\report.pdf"},
        // The dialog puts the offset of a trailing dot's extension at the end.
        {u"Z:\\tmp\\report.", 14, 1, u"Z:\\tmp\\report.pdf"},
        {u"Z:\\tmp\\report.ai", 14, 1, u"Z:\\tmp\\report.ai"},
        {u"Z:\\tmp\\report", 0, 2, u"Z:\\tmp\\report"},
        // Every "*." goes: "**.x" leaves "*x", which is no extension.
        {u"Z:\\tmp\\report", 0, 3, u"Z:\\tmp\\report"},
        {u"Z:\\tmp\\report", 0, 4, u"Z:\\tmp\\report"},
        {u"Z:\\tmp\\report", 0, 0, u"Z:\\tmp\\report"},
        {uni16string(), 0, 1, uni16string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(KvelUI::WithDefaultExtension(c.path, c.extensionOffset, filter, c.entry), c.result);
    }
    EXPECT_EQ(KvelUI::WithDefaultExtension(u"a", 0, uni16string(), 1), u"a");
    // The filter text stops without its closing zeros, and the last pattern is still read up to
    // the end of the text.
    EXPECT_EQ(KvelUI::WithDefaultExtension(u"a", 0, u"Text" + nul + u"*.txt", 1), u"a.txt");
    // Returns the bare extension without a dot, here the first of "*.pdf;*.ai". "*.*" has no
    // usable extension and gives an empty string, as does an entry past the end.
    EXPECT_EQ(KvelUI::DefaultExtensionOf(filter, 1), u"pdf");
    EXPECT_EQ(KvelUI::DefaultExtensionOf(filter, 2), u"");
    EXPECT_EQ(KvelUI::DefaultExtensionOf(filter, 9), u"");
}

// The platform part: records every call and, on Run, takes the chosen files
// and tells the browser it finished, as the platform does.
class RecordingBrowserImp : public kveluitest::RecordingWindowImp, public KvelUI::KvelUIFileBrowserImp {
public:
    explicit RecordingBrowserImp(KvelUIFileBrowser* browser)
        : RecordingWindowImp(browser), KvelUIFileBrowserImp(browser) {
        fLive = this;
    }
    ~RecordingBrowserImp() override {
        if (fLive == this) fLive = nullptr;
    }

    // The whole run happens inside this call: the results are in place before AllowClose tells the
    // browser that it finished, so they can be read as soon as Run returns. Mode and flags are
    // logged as decimal numbers, the form in which the tests compare them.
    void Run(int32_t mode, KvelUI::KvelUIWindow* ownerWindow, uint32_t flags,
             KvelUI::KvelUIModalizableObject* modalContext) override {
        fCalls.push_back("Run " + std::to_string(mode) + " " + std::to_string(flags));
        fOwnerWindow = ownerWindow;
        fModalContext = modalContext;
        // Sampled here because the window is hidden again once the run is over, and the test could
        // no longer see that it had been shown.
        fVisibleDuringRun = IsVisible();
        // Copied and not moved, so the same choice would be handed out again by a further run
        // unless the test changes it.
        fResults = fChoose;
        GetBrowser()->AllowClose();
    }
    // Only the name of the call goes into the log, and the text is kept apart in fPrompt, so the
    // order of calls can be compared without knowing what the prompt was localised to.
    void SetPrompt(const uni16string& prompt) override {
        fCalls.push_back("SetPrompt");
        fPrompt = prompt;
    }
    void SetStartLocation(const FileSpec& start) override {
        fCalls.push_back(std::string("SetStartLocation ") + start.GetFullPathUtf8());
    }
    void SetDefaultName(const uni16string& name) override {
        fCalls.push_back("SetDefaultName " + KvelSys::Core::Uni16ToUtf8String(name));
    }
    // Keeps just the pointer and never deletes it: ownership is settled between the browser and
    // its caller, as the SetFilter test shows.
    void SetFilter(FileFilter* filter) override {
        fCalls.push_back("SetFilter");
        fFilter = filter;
    }
    // Hands out a reference to the member, which the next Run overwrites.
    const std::vector<FileSpec>& GetResults() override { return fResults; }
    // Notes which object the browser holds modal at this moment. The owner's session is over when
    // the run returns to the test, so the order of restoring and ending could not be seen from
    // there.
    bool RestoreWindows() override {
        fCalls.push_back("RestoreWindows");
        fTargetAtRestore = GetBrowser()->GetModalTarget();
        return true;
    }

    static RecordingBrowserImp* fLive;
    std::vector<std::string> fCalls;
    uni16string fPrompt;
    // What the test wants chosen in the next run. It becomes visible as a result only when Run
    // copies it to fResults; left empty, it stands for a cancelled dialog.
    std::vector<FileSpec> fChoose;
    std::vector<FileSpec> fResults;
    FileFilter* fFilter = nullptr;
    KvelUI::KvelUIWindow* fOwnerWindow = nullptr;
    KvelUI::KvelUIModalizableObject* fModalContext = nullptr;
    KvelUI::KvelUIModalizableObject* fTargetAtRestore = nullptr;
    bool fVisibleDuringRun = false;
};

RecordingBrowserImp* RecordingBrowserImp::fLive = nullptr;

class Notifier : public KvelUI::KvelUIModalizableObjectNotifier {
public:
    void ModalSessionEnded(KvelUI::KvelUIModalizerObject*) override { ++fEnded; }
    int fEnded = 0;
};

// The maker is global state. It has to be installed before a browser is constructed, since the imp
// is made along with the browser, and it is removed after each test so that no later one gets
// recording imps.
class FileBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        KvelUI::SetFileBrowserImpMaker([](KvelUIFileBrowser* browser) -> KvelUI::KvelUIFileBrowserImp* {
            return new RecordingBrowserImp(browser);
        });
    }
    void TearDown() override { KvelUI::SetFileBrowserImpMaker(nullptr); }
    // Dereferences the cast without a check, so it may be called only for browsers constructed
    // while the recording maker is installed.
    static RecordingBrowserImp& Imp(KvelUIFileBrowser& browser) {
        return *dynamic_cast<RecordingBrowserImp*>(browser.GetBrowserImp());
    }
};

TEST_F(FileBrowserTest, TheDialogFactoryMakesTheImpThroughThePlatformsMaker) {
    KvelUIFileBrowser browser(FourCharCode("test"));
    ASSERT_NE(browser.GetBrowserImp(), nullptr);
    // The window owns the same object through its window part.
    EXPECT_EQ(dynamic_cast<KvelUI::KvelUIWindowImp*>(browser.GetBrowserImp()), browser.GetImp());
    EXPECT_EQ(browser.GetBrowserImp()->GetBrowser(), &browser);

    // Without a maker the browser still constructs but has no imp. A run then returns false at
    // once and the result count stays 0, so callers needn't check for the imp themselves.
    KvelUI::SetFileBrowserImpMaker(nullptr);
    KvelUIFileBrowser without(FourCharCode("test"));
    EXPECT_EQ(without.GetBrowserImp(), nullptr);
    EXPECT_FALSE(without.GetOpenFile("OPEN", FileSpec(), nullptr, nullptr));
    EXPECT_EQ(without.GetResultCount(), 0);
}

// The first number is the mode: 1 open, 2 save, 3 folder, 4 picture folder. The second adds up
// flags. The cases start from 1, several files add 4 and option A adds 2 to an open or folder run,
// so several files with A give 1 + 2 + 4 = 7. Option B makes no difference to opening but adds 8
// to a save: 1 + 8 = 9 with a start file.
TEST_F(FileBrowserTest, RunsPassTheirModeAndFlags) {
    const FileSpec start = FileAt("/tmp/start.pdf");
    const uni16string prompt = u"Pick";
    using Run = std::function<bool(KvelUIFileBrowser&)>;
    struct Case {
        const char* name;
        Run run;
        bool optionA, optionB;
        const char* call;
    };
    // The type of the first argument picks the overload: a uni16string is used as the prompt
    // itself, while a plain char literal such as "OPEN" is a key to be localised. Each pair of
    // runs below covers both forms.
    const Run open = [&](KvelUIFileBrowser& b) { return b.GetOpenFile(prompt, start, nullptr, nullptr); };
    const Run openKey = [&](KvelUIFileBrowser& b) { return b.GetOpenFile("OPEN", start, nullptr, nullptr); };
    const Run several = [&](KvelUIFileBrowser& b) { return b.GetOpenFiles(prompt, start, nullptr, nullptr); };
    const Run severalKey = [&](KvelUIFileBrowser& b) { return b.GetOpenFiles("OPEN", start, nullptr, nullptr); };
    const Run save = [&](KvelUIFileBrowser& b) { return b.GetSaveFile(prompt, start, nullptr, nullptr); };
    const Run saveKey = [&](KvelUIFileBrowser& b) { return b.GetSaveFile("SAVE", start, nullptr, nullptr); };
    // The second argument is a name here and not a FileSpec, so the imp is told SetDefaultName in
    // place of SetStartLocation. With A and B on, this run has flags 11 where the save with a
    // start file has 9.
    const Run saveNamed = [&](KvelUIFileBrowser& b) {
        return b.GetSaveFile(prompt, uni16string(u"report"), nullptr, nullptr);
    };
    const Run folder = [&](KvelUIFileBrowser& b) { return b.ChooseFolder(prompt, start, nullptr, nullptr); };
    const Run folderKey = [&](KvelUIFileBrowser& b) { return b.ChooseFolder("FOLDER", start, nullptr, nullptr); };
    const Run pictures = [&](KvelUIFileBrowser& b) { return b.ChoosePictureFolder(prompt, start, nullptr, nullptr); };
    const Case cases[] = {
        {"open", open, false, true, "Run 1 1"},
        {"open A", open, true, true, "Run 1 3"},
        {"open key", openKey, true, false, "Run 1 3"},
        {"several", several, false, true, "Run 1 5"},
        {"several A", severalKey, true, true, "Run 1 7"},
        {"save", save, true, true, "Run 2 9"},
        {"save no B", saveKey, true, false, "Run 2 1"},
        {"save named", saveNamed, true, true, "Run 2 11"},
        {"save named no B", saveNamed, false, false, "Run 2 1"},
        {"folder", folder, false, true, "Run 3 1"},
        {"folder key A", folderKey, true, true, "Run 3 3"},
        {"pictures", pictures, true, true, "Run 4 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUIFileBrowser browser(FourCharCode("test"));
        // A new browser starts with A off and B on. Both are checked before the case overwrites
        // them.
        EXPECT_FALSE(browser.GetOptionA());
        EXPECT_TRUE(browser.GetOptionB());
        browser.SetOptionA(c.optionA);
        browser.SetOptionB(c.optionB);
        // False because the imp was given nothing to choose, which counts as a cancelled run. The
        // calls are recorded all the same.
        EXPECT_FALSE(c.run(browser));
        const std::vector<std::string>& calls = Imp(browser).fCalls;
        // The four entries are indexed below, so a shorter log has to stop the test here.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0], "SetPrompt");
        // The expected second call hangs on the word "named" in the case's name, so renaming a
        // case can change what is checked.
        const bool named = std::string(c.name).find("named") != std::string::npos;
        EXPECT_EQ(calls[1], named ? "SetDefaultName report" : "SetStartLocation /tmp/start.pdf");
        EXPECT_EQ(calls[2], c.call);
        EXPECT_EQ(calls[3], "RestoreWindows");
        EXPECT_EQ(Imp(browser).fOwnerWindow, nullptr);
        EXPECT_EQ(Imp(browser).fModalContext, nullptr);
    }
}

TEST_F(FileBrowserTest, AnOwnerIsModalForTheRunAndRestoredBeforeItsSessionEnds) {
    auto owner = kveluitest::MakeTestWindow(KvelUI::MakeRect(100, 100, 300, 400));
    Notifier notifier;
    KvelUIFileBrowser browser(FourCharCode("test"));
    RecordingBrowserImp& imp = Imp(browser);
    imp.fChoose = {FileAt("/tmp/one.pdf"), FileAt("/tmp/two.pdf")};
    // One run with an owner: the owner serves both as owner window and as modal context, the
    // notifier hears the end of the session once, and no modal target or open session is left over
    // afterwards.
    EXPECT_TRUE(browser.GetOpenFiles(u"Pick", FileAt("/tmp"), owner.get(), &notifier));
    EXPECT_EQ(imp.fOwnerWindow, owner.get());
    EXPECT_EQ(imp.fModalContext, owner.get());
    EXPECT_TRUE(imp.fVisibleDuringRun);
    // The windows come back while the session still holds the owner.
    EXPECT_EQ(imp.fTargetAtRestore, owner.get());
    EXPECT_EQ(notifier.fEnded, 1);
    EXPECT_FALSE(owner->IsModallyDisabled());
    EXPECT_EQ(owner->GetOpenSessionCount(), 0u);
    EXPECT_EQ(browser.GetModalTarget(), nullptr);
    EXPECT_FALSE(imp.IsVisible());

    ASSERT_EQ(browser.GetResultCount(), 2);
    EXPECT_TRUE(browser.HasResults());
    FileSpec result;
    ASSERT_TRUE(browser.GetResult(result, 1));
    EXPECT_STREQ(result.GetFullPathUtf8(), "/tmp/two.pdf");
    // Valid indices run from 0 to the count less one. With two results both 2 and -1 are refused,
    // and the spec passed in keeps its earlier value.
    EXPECT_FALSE(browser.GetResult(result, 2));
    EXPECT_FALSE(browser.GetResult(result, -1));
    EXPECT_STREQ(result.GetFullPathUtf8(), "/tmp/two.pdf");

    // Cancelled: nothing chosen, the owner usable again, its own end.
    imp.fChoose.clear();
    // The same browser runs a second time. The empty choice replaces the two earlier results, and
    // as no notifier is passed, the count of ended sessions stays at 1.
    EXPECT_FALSE(browser.GetOpenFile(u"Pick", FileAt("/tmp"), owner.get(), nullptr));
    EXPECT_FALSE(browser.HasResults());
    EXPECT_FALSE(owner->IsModallyDisabled());
    EXPECT_EQ(notifier.fEnded, 1);
}

TEST_F(FileBrowserTest, SetFilterKeepsTheSameFilterAndDeletesOnlyOwnedOnes) {
    // Deletion shows through a filter that counts its own end.
    struct CountedFilter : FileFilter {
        explicit CountedFilter(int& deleted) : fDeleted(deleted) {}
        ~CountedFilter() override { ++fDeleted; }
        // A reference to the test's counter, since the count has to outlive the filter whose end
        // it records.
        int& fDeleted;
    };
    int deleted = 0;
    {
        KvelUIFileBrowser browser(FourCharCode("test"));
        auto* owned = new CountedFilter(deleted);
        browser.SetFilter(owned, true);
        EXPECT_EQ(Imp(browser).fFilter, owned);
        // Setting the pointer that is already held is a no-op: the filter isn't deleted, which
        // would leave the browser with a dangling pointer, and the imp isn't told a second time.
        browser.SetFilter(owned, true);
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(browser.GetFilter(), owned);
        EXPECT_EQ(Imp(browser).fCalls, (std::vector<std::string>{"SetFilter"}));

        // Declared after the browser, so it is destroyed before it. By then the browser has been
        // given other filters and no longer points here.
        CountedFilter borrowed(deleted);
        browser.SetFilter(&borrowed, false);
        // The replaced filter was owned and is deleted, making 1. Replacing the borrowed one below
        // leaves the count at 1, and passing null deletes the owned "last", making 2.
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(Imp(browser).fFilter, &borrowed);
        auto* last = new CountedFilter(deleted);
        browser.SetFilter(last, true);
        EXPECT_EQ(deleted, 1);
        browser.SetFilter(nullptr, true);
        EXPECT_EQ(deleted, 2);
        // Never replaced, so it is the browser's destructor that deletes it. Together with the end
        // of the borrowed filter this brings the count from 2 to 4.
        browser.SetFilter(new CountedFilter(deleted), true);
    }
    // The browser's own filter went with it, then the borrowed one.
    EXPECT_EQ(deleted, 4);
}

// A scratch table of prompts.
void WriteTable(const std::string& path, const uni16string& table) {
    // Starts with the byte order mark of little-endian UTF-16, and each unit follows low byte
    // first. U+1F600, for example, is the units D83D DE00 and is written as 3D D8 00 DE.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : table) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    // Opened in binary so that no byte is changed on the way. The temporary stream closes the file
    // at the end of the statement, so the table is complete when the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The scratch tables are read for this test and forgotten after it.
class TablesForOneTest {
public:
    // The folder is pushed first and the language reloaded second; the other way round, the reload
    // would not find the scratch tables.
    explicit TablesForOneTest(const std::string& path) : fResources(new kvelsystest::PushedResources(path)) {
        KvelSys::Localization::ReloadPreferredLanguage();
    }
    ~TablesForOneTest() {
        // Reset by hand, because a member is destroyed only after the destructor's body, and the
        // reload on the next line would then still read the scratch tables.
        fResources.reset();
        KvelSys::Localization::ReloadPreferredLanguage();
    }

private:
    std::unique_ptr<kvelsystest::PushedResources> fResources;
};

// A prompt's key is made of the browser's tag, "fibr" and the key passed in, so "OPEN" is looked
// up as "test/fibr/OPEN". A key that isn't in the table comes back as this whole path.
TEST_F(FileBrowserTest, PromptsAreTheBrowsersLocalisedTextsOfAtMost511Units) {
    ovtest::ScratchDir dir;
    // The tables of the first preferred language are the ones read again.
    const std::string language = KvelSys::Localization::GetPreferredLanguages().front();
    ASSERT_EQ(::mkdir(dir.File(language + ".lproj").c_str(), 0755), 0);
    const uni16string longText(600, u'x');
    // A pair that the cut would split falls out whole.
    uni16string pairAtTheCut(510, u'y');
    // The pair takes units 510 and 511, and a cut after 511 units would keep its first half alone.
    // The expected result is therefore 510 units long, one short of the limit.
    pairAtTheCut += u"\U0001F600tail";
    WriteTable(dir.File(language + ".lproj/FileBrowserTestPrompts.strings"),
               uni16string(u"\"test/fibr/OPEN\" = \"Open a document\";\n\"test/fibr/LONG\" = \"") + longText +
                   u"\";\n\"test/fibr/PAIR\" = \"" + pairAtTheCut + u"\";\n\"epfb/fibr/OPEN\" = \"Other context\";\n");
    // Comes after the table is written, since the constructor is what makes the localisation read
    // it, and before the browsers that look their prompts up in it.
    TablesForOneTest tables(dir.Path());

    KvelUIFileBrowser browser(FourCharCode("test"), "FileBrowserTestPrompts");
    // The run itself gives nothing, as no file was chosen, but the prompt has reached the imp by
    // then, and that is what is checked.
    EXPECT_FALSE(browser.GetOpenFile("OPEN", FileSpec(), nullptr, nullptr));
    EXPECT_EQ(Imp(browser).fPrompt, u"Open a document");
    EXPECT_EQ(browser.LocalizePrompt("LONG"), uni16string(511, u'x'));
    EXPECT_EQ(browser.LocalizePrompt("PAIR"), uni16string(510, u'y'));
    EXPECT_EQ(browser.LocalizePrompt("MISSING"), u"test/fibr/MISSING");
    // Changes the first part of the key, so the same "OPEN" now finds the other line of the same
    // table.
    browser.SetLocalization(FourCharCode("epfb"), "FileBrowserTestPrompts");
    EXPECT_EQ(browser.LocalizePrompt("OPEN"), u"Other context");
    // Without a table the default one, which has no such text.
    KvelUIFileBrowser plain(FourCharCode("test"));
    plain.ChooseFolder("OPEN", FileSpec(), nullptr, nullptr);
    EXPECT_EQ(Imp(plain).fPrompt, u"test/fibr/OPEN");
}


TEST_F(FileBrowserTest, AFileBrowserPaneIsAContainerOverItsOwnImp) {
    auto application = std::make_unique<KvelUI::KvelUIApplication>();
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 200, 300));
    auto* pane = new KvelUI::KvelUIPaneFileBrowserPane(root.get(), 9, nullptr);
    auto& imp = kveluitest::RecordOf(*pane);
    EXPECT_EQ(imp.fCreated.size(), 1u);
    EXPECT_EQ(pane->GetKind(), FourCharCode("cont"));
    pane->SetBorderStyle(1);
    EXPECT_EQ(imp.fBorderStyles, (std::vector<int32_t>{1}));
    // The reference "imp" belongs to the pane in this window, so nothing may use it after this
    // line.
    root.window.reset();
}

// --- path fields -----------------------------------------------------------

using KvelSys::FileSpecURL;
using Heard = std::vector<std::string>;

// Writes each message down as its four-character code, followed by the path if it carries a URL,
// so a test can compare a whole sequence of messages at once.
class PathLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        std::string entry(4, ' ');
        // Takes the code apart from its highest byte down, with shifts of 24, 16, 8 and 0:
        // 0x7076616C becomes "pval".
        for (int i = 0; i < 4; ++i) entry[size_t(i)] = char(code >> (24 - 8 * i));
        // These three codes are swallowed unlogged, so the expected lists hold just the messages
        // the path tests are about.
        if (entry == "pgfo" || entry == "plfo" || entry == "pgeo") return true;
        // A message without a payload arrives as null, for which dynamic_cast yields null, so such
        // an entry stays at its bare code.
        if (auto* url = dynamic_cast<KvelSys::BroadcastSingleParameter<FileSpecURL>*>(payload)) {
            std::string text;
            url->GetValue().GetPath(text);
            entry += " " + text;
        }
        fHeard.push_back(entry);
        return true;
    }
    // Swapping empties the log, so each call returns what was heard since the one before. A check
    // that skips it would leave its messages to the next.
    Heard Take() {
        Heard heard;
        heard.swap(fHeard);
        return heard;
    }
    Heard fHeard;
};

class URLTextModel : public KvelUI::KvelUIStringModel {
public:
    uni16string GetValue() override { return fText; }
    // The text is stored before Changed is called, so whoever reacts by reading GetValue finds the
    // new one. Each call counts as a write even if the text is the same; setting fText directly
    // counts nothing and announces nothing.
    bool SetValue(const uni16string& text) override {
        ++fWrites;
        fText = text;
        Changed();
        return true;
    }
    uni16string fText;
    int fWrites = 0;
};

class PathFieldTest : public FileBrowserTest {
protected:
    void SetUp() override {
        FileBrowserTest::SetUp();
        fApplication = std::make_unique<KvelUI::KvelUIApplication>();
        fRoot = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 400));
        std::ofstream(dir.File("report.pdf")) << "%PDF-1.4";
        std::ofstream(dir.File("other.pdf")) << "%PDF-1.4";
        ::mkdir(dir.File("folder").c_str(), 0755);
    }
    // Undoes SetUp in reverse: the window goes while the application still exists, and the base
    // class removes the maker last.
    void TearDown() override {
        fRoot.window.reset();
        fApplication.reset();
        FileBrowserTest::TearDown();
    }
    // The name need not exist: the drop test uses it for "gone.pdf" too.
    FileSpecURL URLOf(const std::string& name) {
        FileSpecURL url;
        url.FromFileSpec(FileAt(dir.File(name)));
        return url;
    }
    // Reads the text that arrived at the text pane's imp, and so what is displayed, not merely
    // what the path pane has stored.
    static uni16string Shown(KvelUI::KvelUIPaneStaticPath& path) {
        return kveluitest::ImpOf<kveluitest::MemoryStaticTextImp>(*path.GetTextPane()).fText;
    }
    static uni16string Tooltip(KvelUI::KvelUIPaneStaticPath& path) {
        uni16string tip;
        path.GetTextPane()->GetTooltip(tip);
        return tip;
    }
    std::unique_ptr<KvelUI::KvelUIApplication> fApplication;
    kveluitest::TestRoot fRoot;
    ovtest::ScratchDir dir;
    // Listens to panes in fRoot. As the last member it is destroyed first, so TearDown has to take
    // the window down before that, while the log can still be called.
    PathLog fLog;
};

// For a file URL the scheme goes and percent escapes are decoded as UTF-8, so "%C3%A9" becomes the
// single letter "é". A closing slash stays in the path but is dropped from the display name:
// "/tmp/folder/" is shown by name as "folder".
TEST(PathDisplayTextTest, FileURLsReadAsTheirPathsOthersAsTheyStand) {
    struct Case {
        const char* url;
        uni16string shown;
    };
    const Case cases[] = {
        {"file:///tmp/report.pdf", u"/tmp/report.pdf"},
        {"file:///tmp/a%20b%C3%A9.pdf", u"/tmp/a bé.pdf"},
        {"file:///tmp/folder/", u"/tmp/folder/"},
        {"smb://server/share/x.pdf", u"smb://server/share/x.pdf"},
        {"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(KvelUI::URLDisplayText(FileSpecURL(std::string(c.url))), c.shown) << c.url;
    EXPECT_EQ(KvelUI::SpecDisplayName(FileSpecURL(std::string("file:///tmp/report.pdf"))), u"report.pdf");
    EXPECT_EQ(KvelUI::SpecDisplayName(FileSpecURL(std::string("file:///tmp/folder/"))), u"folder");
}

// "pval" stands for a change of the URL and not of its looks. Setting the same URL again is
// silent, and so is switching from path to name, although the shown text changes.
TEST_F(PathFieldTest, AStaticPathShowsTheNameOrThePathAndClearsOnANewKind) {
    auto* path = new KvelUI::KvelUIPaneStaticPath(fRoot.get(), 0, nullptr);
    EXPECT_EQ(path->GetKind(), FourCharCode("spat"));
    EXPECT_EQ(kveluitest::ImpOf<kveluitest::MemoryStaticTextImp>(*path->GetTextPane()).fTruncation, 1);
    path->AddListener(&fLog);
    const FileSpecURL report = URLOf("report.pdf");
    const uni16string whole = KvelUI::URLDisplayText(report);
    path->SetURL(report);
    EXPECT_EQ(fLog.Take(), (Heard{"pval"}));
    path->SetURL(report);
    EXPECT_EQ(fLog.Take(), Heard{});
    EXPECT_EQ(Shown(*path), whole);
    path->SetPathFormat(KvelUI::kPathFormatName);
    EXPECT_EQ(Shown(*path), u"report.pdf");
    // In name format the tooltip carries the whole path, which the text no longer shows.
    EXPECT_EQ(Tooltip(*path), whole);
    EXPECT_EQ(fLog.Take(), Heard{});
    FileSpec back;
    ASSERT_TRUE(path->GetFileSpec(back));
    EXPECT_EQ(back.GetFullPathUtf8(), dir.File("report.pdf"));

    path->SetPathKind(KvelUI::kPathKindFolder);
    EXPECT_FALSE(path->GetURL().IsSet());
    EXPECT_EQ(Shown(*path), u"");
    EXPECT_EQ(fLog.Take(), (Heard{"pval"}));
    // A new kind again, but the change before has already cleared the URL, so there is nothing
    // left to clear and nothing to announce.
    path->SetPathKind(KvelUI::kPathKindFile);
    EXPECT_EQ(fLog.Take(), Heard{});

    // A model shows through the locator; without a location the
    // placeholder speaks.
    class Locator : public KvelUI::KvelUIModelLocator {
    public:
        KvelSys::FileSpecURL GetLocation(KvelUI::KvelUIModel* model) override {
            // The cast is unchecked, so this locator fits only a pane whose model is a
            // URLTextModel.
            const uni16string text = static_cast<URLTextModel*>(model)->fText;
            // Empty text becomes an unset URL, and it is this that makes the pane fall back to the
            // placeholder formatter.
            return text.empty() ? FileSpecURL() : FileSpecURL(text);
        }
    };
    class Placeholder : public KvelUI::KvelUIModelFormatter {
    public:
        uni16string Format(KvelUI::KvelUIModel*) override { return u"None"; }
    };
    URLTextModel model;
    path->SetModelLocator(new Locator);
    path->SetPlaceholderFormatter(new Placeholder);
    path->SetModel(&model);
    EXPECT_EQ(Shown(*path), u"None");
    model.SetValue(u"file:///tmp/x/other.pdf");
    EXPECT_EQ(Shown(*path), u"other.pdf");
    EXPECT_EQ(Tooltip(*path), u"/tmp/x/other.pdf");
    // The model is a local that ends with this test, while the pane lives on until TearDown, so it
    // has to let go of the model here.
    path->SetModel(nullptr);

    // The record of zeros ends the list. The first field of the others is 7, the id the pane below
    // is made with, and their values 1 and 0 come out as the folder kind and the name format.
    const KvelUI::KvelUIDescriptionRecord described[] = {
        {7, FourCharCode("patt"), 1}, {7, FourCharCode("patf"), 0}, {0, 0, 0}};
    auto* folder = new KvelUI::KvelUIPaneStaticPath(fRoot.get(), 7, described);
    EXPECT_EQ(folder->GetPathKind(), KvelUI::kPathKindFolder);
    EXPECT_EQ(folder->GetPathFormat(), KvelUI::kPathFormatName);
}

// A drop needs exactly one item, which exists and is of the pane's kind. Two files are refused
// even though each alone would do, and so is an empty list.
TEST_F(PathFieldTest, AnExtendedPathTakesOneExistingItemOfItsKind) {
    auto* path = new KvelUI::KvelUIPaneExtendedStaticPath(fRoot.get(), 0, nullptr);
    path->AddListener(&fLog);
    struct Case {
        std::vector<std::string> names;
        int32_t kind;
        bool accepted;
    };
    const Case cases[] = {
        {{"report.pdf"}, KvelUI::kPathKindFile, true},  {{"folder"}, KvelUI::kPathKindFile, false},
        {{"folder"}, KvelUI::kPathKindFolder, true},    {{"report.pdf"}, KvelUI::kPathKindFolder, false},
        {{"gone.pdf"}, KvelUI::kPathKindFile, false},   {{"report.pdf", "other.pdf"}, KvelUI::kPathKindFile, false},
        {{}, KvelUI::kPathKindFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.empty() ? std::string("none") : c.names.front());
        path->SetPathKind(c.kind);
        KvelUI::KvelUIMimeDataMap data;
        auto* files = new KvelUI::KvelUIFileSpecMimeData;
        for (const std::string& name : c.names) files->AddFile(URLOf(name));
        data.Add(files);
        // Copy and move are both offered, and an accepted drag comes back narrowed to copy. That
        // fits the drops below, where move is refused even for an item that copy accepts.
        KvelUI::KvelUIDragParameter drag(&data, {}, nullptr, KvelUI::kDragOperationCopy | KvelUI::kDragOperationMove);
        EXPECT_EQ(path->DragEnter(drag), c.accepted);
        if (c.accepted) EXPECT_EQ(drag.GetAllowedOperations(), KvelUI::kDragOperationCopy);
        KvelUI::KvelUIDropParameter move(&data, {}, KvelUI::kDragOperationMove, nullptr);
        EXPECT_FALSE(path->Drop(move));
        KvelUI::KvelUIDropParameter copy(&data, {}, KvelUI::kDragOperationCopy, nullptr);
        EXPECT_EQ(path->Drop(copy), c.accepted);
        std::string text;
        if (c.accepted) URLOf(c.names.front()).GetPath(text);
        // An accepted drop is reported as "fild" with its URL and no "pval" is heard, so it is up
        // to a listener to put the URL to use. Refused items leave no message at all.
        EXPECT_EQ(fLog.Take(), c.accepted ? Heard{"fild " + text} : Heard{});
    }
    // What a drop through the platform brings: a stand-in that only holds
    // the list's bytes.
    class StandIn : public KvelUI::KvelUIMimeData {
    public:
        explicit StandIn(std::vector<uint8_t> bytes) : KvelUIMimeData(KvelUI::kMimeTypeURIList), fBytes(std::move(bytes)) {}
        std::vector<uint8_t> GetBytes() override { return fBytes; }
        void SetBytes(const std::vector<uint8_t>& bytes) override { fBytes = bytes; }

    private:
        std::vector<uint8_t> fBytes;
    };
    path->SetPathKind(KvelUI::kPathKindFile);
    KvelUI::KvelUIFileSpecMimeData list;
    list.AddFile(URLOf("report.pdf"));
    KvelUI::KvelUIMimeDataMap proxied;
    // The data is not of the file spec class here, merely of the same mime type, so the drop has
    // to read the URL from the bytes of the list and can't depend on a cast.
    proxied.Add(new StandIn(list.GetBytes()));
    KvelUI::KvelUIDropParameter dropped(&proxied, {}, KvelUI::kDragOperationCopy, nullptr);
    EXPECT_TRUE(path->Drop(dropped));
    std::string reportText;
    URLOf("report.pdf").GetPath(reportText);
    EXPECT_EQ(fLog.Take(), Heard{"fild " + reportText});
    // Text data is no location.
    KvelUI::KvelUIMimeDataMap text;
    text.Add(new KvelUI::KvelUIStringMimeData);
    EXPECT_FALSE(path->CanAcceptDrop(&text));
    EXPECT_FALSE(path->CanAcceptDrop(nullptr));
    // Switches dropping off for the pane, after which the same single file that was accepted in
    // the first case is refused as soon as it enters.
    path->SetDropTarget(false);
    path->SetPathKind(KvelUI::kPathKindFile);
    KvelUI::KvelUIMimeDataMap one;
    auto* file = new KvelUI::KvelUIFileSpecMimeData;
    file->AddFile(URLOf("report.pdf"));
    one.Add(file);
    KvelUI::KvelUIDragParameter drag(&one, {}, nullptr, KvelUI::kDragOperationCopy);
    EXPECT_FALSE(path->DragEnter(drag));
}

// Without a model, a choice sets the display's URL and is heard as "pval" and then "pvlu", in this
// order. Choosing the same URL again, or resetting an empty path, is silent.
TEST_F(PathFieldTest, AnEditPathChoosesIntoItsModelOrItsDisplay) {
    auto* edit = new KvelUI::KvelUIPaneEditPath(fRoot.get(), 0, nullptr);
    EXPECT_EQ(edit->GetKind(), FourCharCode("epat"));
    EXPECT_FALSE(edit->GetPathDisplay()->IsDropTarget());
    edit->AddListener(&fLog);
    edit->ChooseURL(URLOf("report.pdf"));
    EXPECT_EQ(fLog.Take(), (Heard{"pval", "pvlu"}));
    edit->ChooseURL(URLOf("report.pdf"));
    EXPECT_EQ(fLog.Take(), Heard{});
    edit->ResetPath();
    EXPECT_FALSE(edit->GetURL().IsSet());
    EXPECT_EQ(fLog.Take(), (Heard{"pval", "pvlu"}));
    edit->ResetPath();
    EXPECT_EQ(fLog.Take(), Heard{});

    // A dropped file is chosen.
    KvelSys::BroadcastSingleParameter<FileSpecURL> dropped(URLOf("other.pdf"));
    // The display is not a drop target by default, as checked above, so the message that a drop
    // would cause is sent directly.
    edit->GetPathDisplay()->BroadcastMessage(FourCharCode("fild"), &dropped);
    EXPECT_EQ(edit->GetURL(), URLOf("other.pdf"));
    EXPECT_EQ(fLog.Take(), (Heard{"pval", "pvlu"}));

    // With a model the choice goes to it; its change shows, and the edit
    // path only passes the display's "pval" on.
    URLTextModel model;
    edit->SetModel(&model);
    // Throws away whatever attaching the model announced, so the check after the choice sees that
    // choice alone.
    fLog.Take();
    edit->ChooseURL(URLOf("report.pdf"));
    std::string text;
    URLOf("report.pdf").GetPath(text);
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(model.fText), text);
    EXPECT_EQ(edit->GetURL(), URLOf("report.pdf"));
    // Neither code is heard when the choice goes through the model, unlike the choices made
    // without one above. The display still follows, as GetURL shows.
    EXPECT_EQ(fLog.Take(), Heard{});
    edit->ResetPath();
    EXPECT_EQ(model.fText, u"");
    EXPECT_FALSE(edit->GetURL().IsSet());
    // The model is a local and ends before the pane does, so it must be detached first.
    edit->SetModel(nullptr);
}

TEST_F(PathFieldTest, BrowsingRunsTheBrowserOfItsKindAndADoubleClickWithAModifierDoesNot) {
    auto* edit = new KvelUI::KvelUIPaneEditPath(fRoot.get(), 0, nullptr);
    URLTextModel model;
    edit->SetModel(&model);
    auto* filter = new FileFilter;
    filter->AddType(kPdfKind);
    edit->SetFileFilter(filter);
    // Handing over the filter already held must not delete it. The pointer is compared once more
    // after browsing, so the run must leave it in place too.
    edit->SetFileFilter(filter);

    // The browser answers with what the user chose.
    static FileSpec choice;
    // Replaces the fixture's maker, whose imps choose nothing. The edit path makes its browser
    // itself, out of the test's reach, so the imp has to be given its choice when it is made. It
    // copies "choice" as it stands at that moment, so the test sets it before the action that
    // browses.
    KvelUI::SetFileBrowserImpMaker([](KvelUIFileBrowser* browser) -> KvelUI::KvelUIFileBrowserImp* {
        auto* imp = new RecordingBrowserImp(browser);
        imp->fChoose = {choice};
        return imp;
    });
    choice = FileAt(dir.File("report.pdf"));

    KvelUI::KvelUIClickRecord click;
    click.clickCount = 2;
    click.modifiers = 1;
    // Clicks on the path are its text's.
    KvelUI::KvelUIPane* text = edit->GetPathDisplay()->GetTextPane();
    KvelUI::KvelUIPane::BroadcastClickActionParameters shifted(click);
    // A double click with a modifier must not browse. The count of model writes tells: a browser
    // that ran would have returned report.pdf and written it.
    text->BroadcastMessage(FourCharCode("pclc"), &shifted);
    EXPECT_EQ(model.fWrites, 0);
    click.modifiers = 0;
    click.clickCount = 1;
    KvelUI::KvelUIPane::BroadcastClickActionParameters single(click);
    text->BroadcastMessage(FourCharCode("pclc"), &single);
    EXPECT_EQ(model.fWrites, 0);

    click.clickCount = 2;
    KvelUI::KvelUIPane::BroadcastClickActionParameters twice(click);
    text->BroadcastMessage(FourCharCode("pclc"), &twice);
    // Of the three clicks only the plain double click got through, and it wrote the model exactly
    // once.
    EXPECT_EQ(model.fWrites, 1);
    EXPECT_EQ(edit->GetURL(), URLOf("report.pdf"));
    EXPECT_FALSE(edit->IsBrowsing());
    EXPECT_EQ(edit->GetFileFilter(), filter);

    // Browse runs the folder browser for a folder; a kind of neither does
    // nothing.
    edit->SetModel(nullptr);
    edit->SetPathKind(KvelUI::kPathKindFolder);
    choice = FileAt(dir.File("folder") + "/");
    edit->GetBrowseButton()->BroadcastHitAction({});
    FileSpec folder;
    ASSERT_TRUE(edit->GetFileSpec(folder));
    // The closing slash of the chosen folder survives the way through the URL and back to a file
    // spec.
    EXPECT_EQ(folder.GetFullPathUtf8(), dir.File("folder") + "/");
    // Neither the file nor the folder kind. The change clears the folder chosen before, so a URL
    // that is set after Browse could come only from a browser that ran; a choice is put ready so
    // that such a run would show.
    edit->SetPathKind(5);
    choice = FileAt(dir.File("report.pdf"));
    edit->Browse();
    EXPECT_FALSE(edit->GetURL().IsSet());
}

}  // namespace
