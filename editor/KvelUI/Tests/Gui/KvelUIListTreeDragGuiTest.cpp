// Lists and trees in a real window, by a real pointer and keys through the
// X server: rows reordered by a drag inside a list, moved or copied into
// another list, a cancelled drag, the auto-scroll of a drag held at a
// list's edge, the picture of the dragged rows, a drag from a second
// process of this program in the same desktop; a tree of 10^5 nodes opened
// by its triangles and the arrow keys, and scrolled to a path.
#include "OvGuiTest.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIDragAndDrop.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneListView.h"
#include "KvelUIPaneTreeView.h"
#include "KvelUIStringModels.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"
#include "platform/PlatformFiles.h"

extern char** environ;

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

constexpr int kRowHeight = 18;

class RowRenderer : public KvelUI::KvelUIModelRenderer {
public:
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override {
        auto* cell = new KvelUI::KvelUIPaneContaining(parent, MakeRect(0, 0, kRowHeight, 60));
        cell->SetMinimumSize(60, kRowHeight);
        return cell;
    }
    void Update(KvelUI::KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        pane->SetText(text ? text->GetValue() : KvelSys::Core::uni16string());
    }
};

// Exports the selected strings as text and takes text in, one item per
// character.
class TextTransfer : public KvelUI::KvelUIListModelTransferHandler {
public:
    bool CanExport(KvelUI::KvelUIListModel*, KvelUI::KvelUIListSelection* selection) override {
        return !selection->IsEmpty();
    }
    KvelUI::KvelUIMimeDataMap* CreateExportData(KvelUI::KvelUIListModel* model,
                                                KvelUI::KvelUIListSelection* selection) override {
        KvelSys::Core::uni16string text;
        for (auto it = selection->Begin(); it != selection->End(); ++it)
            text += static_cast<KvelUI::KvelUIStringListModel*>(model)->GetString(uint32_t(*it));
        auto* data = new KvelUI::KvelUIMimeDataMap;
        data->Add(new KvelUI::KvelUIStringMimeData(text));
        return data;
    }
    uint32_t GetSourceActions() override { return KvelUI::kDragOperationCopy | KvelUI::kDragOperationMove; }
    bool CanImport(KvelUI::KvelUIListModel*, KvelUI::KvelUIMimeDataMap* data, uint32_t) override {
        return takes && data && data->Has(KvelUI::kMimeTypeUnicodeText);
    }
    void Import(KvelUI::KvelUIListModel* model, KvelUI::KvelUIMimeDataMap* data, uint32_t index, uint32_t) override {
        KvelUI::KvelUIStringMimeData text;
        text.SetBytes(data->Get(KvelUI::kMimeTypeUnicodeText)->GetBytes());
        for (char16_t unit : text.GetText())
            static_cast<KvelUI::KvelUIStringListModel*>(model)->InsertString(index++, {unit});
        sourceAtImport = KvelUI::KvelUIDragManager::Instance().GetSourcePane();
        pointerArrived = data->Has(KvelUI::kMimeTypePointer);
    }
    uint32_t GetImportActions(KvelUI::KvelUIListModel*, KvelUI::KvelUIMimeDataMap*, uint32_t) override {
        return KvelUI::kDragOperationCopy | KvelUI::kDragOperationMove;
    }
    bool takes = true;
    // What the last import saw: the drag's source pane in this process and
    // whether the data held a pointer item.
    KvelUI::KvelUIPane* sourceAtImport = nullptr;
    bool pointerArrived = false;
};

std::string Letters(KvelUI::KvelUIStringListModel& model) {
    std::string text;
    for (uint32_t i = 0; i < model.GetSize(); ++i) text += char(model.GetString(i)[0]);
    return text;
}

// The screen point of a frame's content point.
POINT ScreenPoint(KvelUI::KvelUIPane& frame, int v, int h) {
    const HWND handle = static_cast<HWND>(frame.GetImp()->GetNativeHandle());
    POINT point{h, v};
    ClientToScreen(handle, &point);
    return point;
}

std::string Move(POINT point) { return " mousemove " + std::to_string(point.x) + " " + std::to_string(point.y); }

// Presses at one point, moves there in steps and releases, with the keys
// held from the drag's start on (and Escape before the release when asked).
std::string DragScript(POINT from, POINT to, const std::string& keys, bool escape = false) {
    std::string script = "xdotool" + Move(from) + " mousedown 1 sleep 0.3";
    for (int step = 1; step <= 8; ++step) {
        script += Move({from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8}) + " sleep 0.05";
        // Held once the drag runs: with the press, Control would make it
        // a click that deselects the row.
        if (step == 2 && !keys.empty()) script += " keydown " + keys;
    }
    script += Move({to.x + 1, to.y}) + " sleep 0.3";
    if (escape) script += " key Escape sleep 0.2";
    script += " mouseup 1";
    if (!keys.empty()) script += " keyup " + keys;
    return script;
}

class GuiListDragTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("ldrg"), nullptr);
        window->SetContentSize(460, 240);
        window->Show();
        for (const char16_t* text : {u"X", u"A", u"B", u"C", u"D"}) letters.AppendString(text);
        for (const char16_t* text : {u"Q", u"R"}) others.AppendString(text);
        left = MakeList(MakeRect(10, 10, 210, 210), letters);
        right = MakeList(MakeRect(10, 240, 210, 440), others);
        left->SetReorderable(true);
        kveluiguitest::PumpFor(20);
    }
    void TearDown() override {
        window.reset();
        ApplicationTest::TearDown();
    }
    KvelUI::KvelUIPaneListView* MakeList(const KvelUI::KvelUIRect& frame, KvelUI::KvelUIStringListModel& model) {
        auto* view = new KvelUI::KvelUIPaneListView(window->GetContentPane(), 0, nullptr);
        view->SetFrame(frame);
        view->SetRenderer(0, new RowRenderer);
        view->SetModel(&model);
        view->SetSelectionMode(2);
        view->SetTransferHandler(new TextTransfer);
        view->SetDropTarget(true);
        return view;
    }
    // From row `row` of the left list to a row boundary of a list.
    bool Drag(int row, KvelUI::KvelUIPaneListView& into, int boundary, const std::string& keys,
              const std::string& expected, bool escape = false) {
        const POINT from = ScreenPoint(*left->GetListFrame(), row * kRowHeight + kRowHeight / 2, 30);
        const POINT to = ScreenPoint(*into.GetListFrame(), boundary * kRowHeight, 30);
        return kveluiguitest::RunGestureUntil(DragScript(from, to, keys, escape),
                                              [&] { return Letters(letters) + "|" + Letters(others) == expected; });
    }
    void Select(std::initializer_list<int32_t> indices) {
        left->GetSelection().DeselectAll();
        for (int32_t index : indices) left->GetSelection().SetSelected(index, true);
        kveluiguitest::PumpFor(10);
    }

    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIStringListModel letters;
    KvelUI::KvelUIStringListModel others;
    KvelUI::KvelUIPaneListView* left = nullptr;
    KvelUI::KvelUIPaneListView* right = nullptr;
};

TEST_F(GuiListDragTest, RowsReorderMoveOutCopyWithControlAndEscapeCancels) {
    ASSERT_EQ(kRowHeight, left->GetRowHeight());
    // A and C dragged between C and D.
    Select({1, 3});
    EXPECT_TRUE(Drag(1, *left, 4, "", "XBACD|QR")) << Letters(letters);
    EXPECT_TRUE(left->GetSelection().IsSelected(2) && left->GetSelection().IsSelected(3));
    ovguitest::SaveScreenshot("list-reordered");

    // Escape over the other list: nothing dropped, nothing removed.
    Select({0});
    EXPECT_FALSE(Drag(0, *right, 1, "", "BACD|QXR", true));
    EXPECT_EQ("XBACD|QR", Letters(letters) + "|" + Letters(others));
    EXPECT_EQ(nullptr, KvelUI::KvelUIDragManager::Instance().GetTargetPane());

    // Control copies into the other list; without it the rows move out.
    EXPECT_TRUE(Drag(0, *right, 1, "ctrl", "XBACD|QXR"));
    Select({1, 4});
    EXPECT_TRUE(Drag(1, *right, 3, "", "XAC|QXRBD"));

    // A list that refuses the data: the source keeps its rows.
    Select({0});
    auto* refusing = new TextTransfer;
    refusing->takes = false;
    right->SetTransferHandler(refusing);
    EXPECT_FALSE(Drag(0, *right, 1, "", "AC|XQXRBD"));
    EXPECT_EQ("XAC|QXRBD", Letters(letters) + "|" + Letters(others));
}

TEST_F(GuiListDragTest, ADragWigglingAtAListsEdgeScrollsItAtMostOnceIn50Milliseconds) {
    for (int i = 0; i < 300; ++i) others.AppendString(u"n");
    kveluiguitest::PumpFor(10);
    Select({0});
    KvelUI::KvelUIPaneListViewFrame& frame = *right->GetListFrame();
    ASSERT_EQ(0, frame.GetFirstRow());
    // Held near the list's lower edge, moved a pixel to and fro every
    // 10 ms for a second, so that the drag passes over it far more often
    // than every 50 ms; Escape ends it.
    const POINT from = ScreenPoint(*left->GetListFrame(), kRowHeight / 2, 30);
    const POINT edge = ScreenPoint(frame, KvelUI::RectHeight(frame.GetFrame()) - 4, 30);
    std::string script = "xdotool" + Move(from) + " mousedown 1 sleep 0.3";
    for (int step = 1; step <= 8; ++step)
        script += Move({from.x + (edge.x - from.x) * step / 8, from.y + (edge.y - from.y) * step / 8}) + " sleep 0.05";
    for (int wiggle = 0; wiggle < 100; ++wiggle) script += Move({edge.x + wiggle % 2, edge.y}) + " sleep 0.01";
    script += " key Escape sleep 0.2 mouseup 1";
    const DWORD started = GetTickCount();
    kveluiguitest::RunGestureUntil(script, [] { return false; }, 200);
    const DWORD elapsed = GetTickCount() - started;
    kveluiguitest::PumpFor(20);
    // One row a step.
    EXPECT_GE(frame.GetFirstRow(), 2);
    EXPECT_LE(frame.GetFirstRow(), int32_t(elapsed / 50 + 1)) << elapsed << " ms";
    EXPECT_EQ("XABCD", Letters(letters));
}

TEST_F(GuiListDragTest, TheDragPictureHoldsTheSelectedRowsAsTheyShowAndNothingElse) {
    Select({1, 3});
    KvelUI::KvelUIPaneListViewFrame& frame = *left->GetListFrame();
    std::unique_ptr<KvelUI::KvelUIDrawingImage> picture(frame.CreateDragImage());
    ASSERT_TRUE(picture);
    ASSERT_EQ(KvelUI::KvelUIDrawingImage::kFourBytes, picture->GetFormat());
    ASSERT_EQ(uint32_t(KvelUI::RectWidth(frame.GetFrame())), picture->GetWidth());
    ASSERT_EQ(uint32_t(KvelUI::RectHeight(frame.GetFrame())), picture->GetHeight());
    auto pictured = [&](int x, int y) {
        const uint8_t* pixel = picture->Row(uint32_t(y)) + size_t(x) * 4;
        return uint32_t(pixel[1]) << 16 | uint32_t(pixel[2]) << 8 | pixel[3];
    };
    // Each row's cell as the window shows it: the selected ones are in the
    // picture pixel for pixel, the others left out (black).
    for (int32_t row = 0; row < 5; ++row) {
        KvelUI::KvelUIPane* cell = frame.GetRowPane(row)->GetChild(0);
        const kveluiguitest::Shown shown = kveluiguitest::ReadBack(static_cast<HWND>(cell->GetImp()->GetNativeHandle()));
        ASSERT_GT(shown.width, 0);
        int same = 0, black = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width && x < int(picture->GetWidth()); ++x) {
                const uint32_t at = pictured(x, row * kRowHeight + y);
                same += at == shown.At(x, y);
                black += at == 0;
            }
        const int all = shown.height * std::min(shown.width, int(picture->GetWidth()));
        if (row == 1 || row == 3) EXPECT_EQ(same, all) << "row " << row;
        else EXPECT_EQ(black, all) << "row " << row;
    }
}

// ---- A drag from a second process ----
//
// The second process is this program run with only the source's test and
// a folder for the hand-over: it writes down the screen point of its row
// "Q", serves drags until the folder holds "stop", and then writes down
// the letters its lists have left.

constexpr char kForeignFolderVariable[] = "OV_GUI_DRAG_SOURCE";
constexpr char kForeignSourceTest[] = "GuiForeignDragSource.ServesADragOfItsRowQ";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written whole or not at all, for the other process reading it.
void WriteWhole(const std::string& path, const std::string& text) {
    const std::string partial = path + ".partial";
    std::ofstream(partial) << text;
    std::rename(partial.c_str(), path.c_str());
}

bool Exists(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0;
}

// The name of the desktop this thread's windows are on.
std::string DesktopName() {
    char16_t name[128] = {};
    DWORD needed = 0;
    GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof(name) - 2, &needed);
    std::string narrow;
    for (const char16_t* unit = name; *unit; ++unit) narrow += char(*unit);
    return narrow;
}

// This program started again in this desktop with only the source's test,
// the runner's status files left to this process; -1 when it cannot start.
pid_t StartForeignSource(const std::string& folder) {
    std::string program;
    if (ovplatform::ExecutableFile(program) != 0) return -1;
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("OV_GUI_", 0) == 0) continue;
        variables.push_back(entry);
    }
    variables.push_back(std::string(kForeignFolderVariable) + "=" + folder);
    const std::vector<std::string> arguments = {
        "wine", "explorer", "/desktop=" + DesktopName() + ",1024x768", program,
        std::string("--gtest_filter=") + kForeignSourceTest};
    std::vector<char*> argv, envp;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/output.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits a while for the process started here to end, and ends it when it
// does not.
void AwaitForeignSource(pid_t child) {
    int status = 0;
    for (int round = 0; round < 500; ++round) {
        if (waitpid(child, &status, WNOHANG) == child) return;
        kveluiguitest::PumpFor(5);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

// Skipped before it makes its windows unless it is that second process.
class GuiForeignDragSource : public GuiListDragTest {
protected:
    void SetUp() override {
        const char* folderText = std::getenv(kForeignFolderVariable);
        if (!folderText || !*folderText) GTEST_SKIP() << "the second process of the foreign drag's test";
        folder = folderText;
        GuiListDragTest::SetUp();
    }
    void TearDown() override {
        if (application) GuiListDragTest::TearDown();
    }
    std::string folder;
};

TEST_F(GuiForeignDragSource, ServesADragOfItsRowQ) {
    // Below the first process's window, without this process's frame
    // window over the whole desktop; the right list's rows carry its
    // pointer.
    ShowWindow(KvelUI::GetFrameWindowHandle(application.get()), SW_HIDE);
    window->MoveTo({430, 300});
    right->SetReorderable(true);
    right->GetSelection().SetSelected(0, true);
    kveluiguitest::PumpFor(30);
    const POINT from = ScreenPoint(*right->GetListFrame(), kRowHeight / 2, 30);
    WriteWhole(folder + "/from", std::to_string(from.x) + " " + std::to_string(from.y) + "\n");
    kveluiguitest::PumpUntil([&] { return Exists(folder + "/stop"); }, 15000);
    WriteWhole(folder + "/ended", Letters(letters) + "|" + Letters(others));
}

TEST_F(GuiListDragTest, ADragFromAnotherProcessBringsItsTextWithoutASourcePaneOrAMove) {
    char folderText[] = "/tmp/ov-gui-foreign-drag-XXXXXX";
    ASSERT_NE(mkdtemp(folderText), nullptr);
    const std::string folder = folderText;
    const pid_t child = StartForeignSource(folder);
    ASSERT_GT(child, 0);
    POINT from{};
    EXPECT_TRUE(kveluiguitest::PumpUntil(
        [&] {
            const std::string text = ReadWhole(folder + "/from");
            int x = 0, y = 0;
            if (std::sscanf(text.c_str(), "%d %d", &x, &y) != 2) return false;
            from = POINT{x, y};
            return true;
        },
        10000))
        << ReadWhole(folder + "/output.log");
    if (from.x != 0 || from.y != 0) {
        // A row of ours selected: a move of our own would take it, not the
        // other process's row.
        Select({4});
        auto* transfer = new TextTransfer;
        left->SetTransferHandler(transfer);
        const POINT to = ScreenPoint(*left->GetListFrame(), 1 * kRowHeight, 30);
        EXPECT_TRUE(kveluiguitest::RunGestureUntil(DragScript(from, to, ""),
                                                   [&] { return Letters(letters) == "XQABCD"; }))
            << Letters(letters);
        EXPECT_EQ(transfer->sourceAtImport, nullptr);
        EXPECT_TRUE(transfer->pointerArrived) << "the other process's pointer item came along";
        EXPECT_EQ(KvelUI::KvelUIDragManager::Instance().GetSourcePane(), nullptr);
        ovguitest::SaveScreenshot("list-foreign-drop");
    }
    WriteWhole(folder + "/stop", "\n");
    // The moving drag took the row out of the other process's list.
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return Exists(folder + "/ended"); }, 5000));
    EXPECT_EQ(ReadWhole(folder + "/ended"), "XABCD|R");
    AwaitForeignSource(child);
    for (const char* name : {"from", "stop", "ended", "output.log"}) std::remove((folder + "/" + name).c_str());
    rmdir(folder.c_str());
}

// A tree of 1000 top-level nodes with 99 children each.
class Numbered : public KvelUI::KvelUITreeModel {
public:
    class Text : public KvelUI::KvelUIStringModel {
    public:
        explicit Text(std::string value) : fValue(std::move(value)) {}
        KvelSys::Core::uni16string GetValue() override { return {fValue.begin(), fValue.end()}; }
        std::vector<std::unique_ptr<Text>> children;

    private:
        std::string fValue;
    };
    Numbered() : fRoot("root") {
        for (int i = 0; i < 1000; ++i) {
            fRoot.children.push_back(std::make_unique<Text>("n" + std::to_string(i)));
            for (int j = 0; j < 99; ++j)
                fRoot.children.back()->children.push_back(std::make_unique<Text>("c" + std::to_string(j)));
        }
    }
    KvelUI::KvelUIModel* GetRoot() override { return &fRoot; }
    int32_t GetChildCount(KvelUI::KvelUIModel* model) override { return int32_t(T(model)->children.size()); }
    KvelUI::KvelUIModel* GetChild(KvelUI::KvelUIModel* model, int32_t index) override {
        return T(model)->children.at(size_t(index)).get();
    }
    bool IsLeaf(KvelUI::KvelUIModel* model) override { return T(model)->children.empty() && model != &fRoot; }
    static Text* T(KvelUI::KvelUIModel* model) { return static_cast<Text*>(model); }

private:
    Text fRoot;
};

class GuiTreeTest : public kveluiguitest::ApplicationTest {
protected:
    void TearDown() override {
        window.reset();
        ApplicationTest::TearDown();
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    Numbered model;
};

TEST_F(GuiTreeTest, TrianglesAndArrowKeysOpenAndCloseAndScrollToPathShowsTheRow) {
    // The command chain as the application's run links it, so that keys
    // reach the focused pane.
    application->AppendToChain(&application->GetFirstSubChainCommander());
    application->AppendToChain(&application->GetWindowSubChainCommander());
    window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("tree"), nullptr);
    window->SetContentSize(300, 260);
    window->Show();
    SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
    auto* view = new KvelUI::KvelUIPaneTreeView(window->GetContentPane(), 0, nullptr);
    view->SetFrame(MakeRect(10, 10, 210, 250));
    view->SetRenderer(0, new RowRenderer);
    view->SetRootVisible(false);
    view->SetSelectionMode(1);
    view->SetModel(&model);
    kveluiguitest::PumpFor(20);
    KvelUI::KvelUIPaneTreeViewFrame& frame = *view->GetTreeFrame();
    ASSERT_EQ(1000, frame.GetRowCount());
    // A real click on the second row's triangle opens it.
    KvelUI::KvelUIPane& triangle = *frame.GetDisclosureButton(1);
    const HWND handle = static_cast<HWND>(triangle.GetImp()->GetNativeHandle());
    ASSERT_NE(nullptr, handle);
    RECT box;
    GetClientRect(handle, &box);
    POINT centre{box.right / 2, box.bottom / 2};
    ClientToScreen(handle, &centre);
    EXPECT_TRUE(kveluiguitest::RunGestureUntil("xdotool" + Move(centre) + " click 1",
                                               [&] { return frame.GetRowCount() == 1099; }));
    EXPECT_TRUE(view->IsExpanded({1}));
    ovguitest::SaveScreenshot("tree-opened");
    // Right and Left on the selected node, by keys.
    view->GetSelection().SetSelected({0}, true);
    frame.GiveFocus();
    kveluiguitest::PumpFor(10);
    kveluiguitest::SendKeys({VK_RIGHT});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return frame.GetRowCount() == 1198; }));
    kveluiguitest::SendKeys({VK_DOWN});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return view->GetSelection().IsSelected({0, 0}); }));
    kveluiguitest::SendKeys({VK_LEFT});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return view->GetSelection().IsSelected({0}); }));
    kveluiguitest::SendKeys({VK_LEFT});
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return frame.GetRowCount() == 1099; }));
    // A lower row comes onto the last line.
    view->ScrollToPath({500});
    const int32_t fit = KvelUI::RectHeight(frame.GetFrame()) / view->GetRowHeight();
    EXPECT_EQ(500 + 99 - fit + 1, frame.GetFirstRow());
    kveluiguitest::PumpFor(20);
    ovguitest::SaveScreenshot("tree-scrolled");
}

// An editable tree of named nodes two levels deep that announces its
// insertions and removals.
class Editable : public KvelUI::KvelUITreeModel, public KvelUI::KvelUIMutableTreeModel {
public:
    using Text = Numbered::Text;
    Editable() : fRoot("root") {}
    Text* Add(Text* parent, const std::string& name) {
        parent->children.push_back(std::make_unique<Text>(name));
        return parent->children.back().get();
    }
    Text* Root() { return &fRoot; }
    KvelUI::KvelUIModel* GetRoot() override { return &fRoot; }
    int32_t GetChildCount(KvelUI::KvelUIModel* model) override { return int32_t(T(model)->children.size()); }
    KvelUI::KvelUIModel* GetChild(KvelUI::KvelUIModel* model, int32_t index) override {
        return T(model)->children.at(size_t(index)).get();
    }
    bool IsLeaf(KvelUI::KvelUIModel* model) override { return model != &fRoot && T(model)->children.empty(); }
    bool CanInsert(KvelUI::KvelUIModel*, int32_t) override { return true; }
    bool CanRemove(KvelUI::KvelUIModel*, int32_t) override { return true; }
    void InsertSubtree(KvelUI::KvelUIModel* parent, int32_t index, KvelUI::KvelUIModel* model) override {
        T(parent)->children.insert(T(parent)->children.begin() + index, std::unique_ptr<Text>(T(model)));
        NodesInserted(PathOf(parent), index, index);
    }
    KvelUI::KvelUIModel* RemoveSubtree(KvelUI::KvelUIModel* parent, int32_t index) override {
        const KvelUI::KvelUITreePath path = PathOf(parent);
        Text* child = T(parent)->children.at(size_t(index)).release();
        T(parent)->children.erase(T(parent)->children.begin() + index);
        NodesRemoved(path, index, index);
        return child;
    }
    // Top-level parents only, which is all this tree has.
    KvelUI::KvelUITreePath PathOf(KvelUI::KvelUIModel* node) {
        if (node == &fRoot) return {};
        for (size_t i = 0; i < fRoot.children.size(); ++i)
            if (fRoot.children[i].get() == node) return {int32_t(i)};
        return {};
    }
    std::string Names() {
        std::string names;
        for (auto& child : fRoot.children) {
            const KvelSys::Core::uni16string text = child->GetValue();
            names += std::string(text.begin(), text.end());
        }
        return names;
    }
    static Text* T(KvelUI::KvelUIModel* model) { return static_cast<Text*>(model); }

private:
    Text fRoot;
};

TEST_F(GuiTreeTest, SelectedNodesMoveBetweenRowsButNotIntoTheirOwnSubtree) {
    Editable tree;
    for (const char* name : {"X", "A", "B", "C", "D"}) tree.Add(tree.Root(), name);
    tree.Add(tree.Root()->children[1].get(), "a");
    window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("trdr"), nullptr);
    window->SetContentSize(300, 260);
    window->Show();
    auto* view = new KvelUI::KvelUIPaneTreeView(window->GetContentPane(), 0, nullptr);
    view->SetFrame(MakeRect(10, 10, 210, 250));
    view->SetRenderer(0, new RowRenderer);
    view->SetRootVisible(false);
    view->SetSelectionMode(2);
    view->SetReorderable(true);
    view->SetDropTarget(true);
    view->SetModel(&tree);
    view->SetExpanded({1}, true);
    kveluiguitest::PumpFor(20);
    KvelUI::KvelUIPaneTreeViewFrame& frame = *view->GetTreeFrame();
    ASSERT_EQ(6, frame.GetRowCount());  // X A a B C D
    // A (row 1) and C (row 4) dragged between C and D at the top level.
    view->GetSelection().SetSelected({1}, true);
    view->GetSelection().SetSelected({3}, true);
    kveluiguitest::PumpFor(10);
    const POINT from = ScreenPoint(frame, 1 * kRowHeight + kRowHeight / 2, 60);
    const POINT between = ScreenPoint(frame, 5 * kRowHeight, 6);
    EXPECT_TRUE(kveluiguitest::RunGestureUntil(DragScript(from, between, ""), [&] { return tree.Names() == "XBACD"; }))
        << tree.Names();
    EXPECT_TRUE(view->GetSelection().IsSelected({2}) && view->GetSelection().IsSelected({3}));
    // A (now row 2; its move closed it) opened and dragged below its own
    // child "a": refused, nothing moves.
    view->SetExpanded({2}, true);
    view->GetSelection().DeselectAll();
    view->GetSelection().SetSelected({2}, true);
    kveluiguitest::PumpFor(10);
    ASSERT_EQ("a", [&] {
        const KvelSys::Core::uni16string text = Editable::T(frame.GetRow(3).node)->GetValue();
        return std::string(text.begin(), text.end());
    }());
    const POINT own = ScreenPoint(frame, 4 * kRowHeight, 60);
    EXPECT_FALSE(kveluiguitest::RunGestureUntil(DragScript(ScreenPoint(frame, 2 * kRowHeight + 9, 60), own, ""),
                                                [&] { return tree.Names() != "XBACD"; }, 1500));
    EXPECT_EQ("XBACD", tree.Names());
    EXPECT_EQ(1, tree.GetChildCount(tree.Root()->children[2].get()));
    ovguitest::SaveScreenshot("tree-moved");
    // The tree goes before the window.
    view->SetModel(nullptr);
}

}  // namespace
