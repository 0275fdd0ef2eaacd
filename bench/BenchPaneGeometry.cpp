// Resizing a window's root pane over a tree of about 10^4 panes (five
// levels below the root, six children each, every one following its
// parent's size), with imps that only keep the native rectangles. The
// peer is a move of the same tree, which pushes the rectangles without the
// resize flags' following.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "KvelUIApplication.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPane.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"

namespace {

// Does no native work: Create reports success, SetFrame keeps the rectangle, and the other methods
// do nothing or give a fixed answer. The benchmarks therefore time the pane classes themselves
// plus a rectangle copy for each SetFrame.
class KeptPaneImp : public KvelUI::KvelUIPaneContainingImp, public KvelUI::KvelUIPaneWindowPaneImp {
public:
    // KvelUIPaneImp is a virtual base shared by the two imp classes, so the most derived class has
    // to construct it. What the two intermediate constructors pass on to it is ignored when this
    // class is built.
    explicit KeptPaneImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneContainingImp(pane), KvelUIPaneWindowPaneImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    bool Create(KvelUI::KvelUIWindow*, const KvelUI::KvelUIRect&) override { return true; }
    void SetBorderStyle(int32_t) override {}
    void* GetNativeHandle() override { return this; }
    void SetText(const KvelSys::Core::uni16string&) override {}
    void GetText(KvelSys::Core::uni16string& text) override { text.clear(); }
    void SetFrame(const KvelUI::KvelUIRect& frame) override { fFrame = frame; }
    void RemoveChild(KvelUI::KvelUIPane*) override {}
    void Invalidate(const KvelUI::KvelUIRect*) override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() override { return true; }
    void SetFocus() override {}
    bool HasFocus() override { return false; }
    void SetVisible(bool) override {}
    bool IsVisible() override { return true; }
    void GetNaturalFrame(KvelUI::KvelUIRect& frame) override { frame = KvelUI::KvelUIRect(); }
    KvelUI::KvelUIRect fFrame;
};

// Content and frame share one rectangle, as if the window had no border or title bar. A size set
// through either setter is read back by both getters.
class KeptWindowImp : public KvelUI::KvelUIWindowImp {
public:
    using KvelUIWindowImp::KvelUIWindowImp;
    bool Create(uint32_t, const KvelUI::KvelUIRect& frame) override {
        fFrame = frame;
        return true;
    }
    void* GetNativeHandle() override { return this; }
    KvelUI::KvelUIRect GetContentRect() override { return fFrame; }
    KvelUI::KvelUIRect GetFrameRect() override { return fFrame; }
    void SetContentRect(const KvelUI::KvelUIRect& rect) override { fFrame = rect; }
    void SetFrameRect(const KvelUI::KvelUIRect& rect) override { fFrame = rect; }
    void Show(KvelUI::KvelUIWindow*) override {}
    void Hide() override {}
    bool IsVisible() override { return false; }
    void BringToFront() override {}
    void SetTitle(const KvelSys::Core::uni16string&) override {}
    KvelSys::Core::uni16string GetTitle() override { return {}; }
    void SetModified(bool) override {}
    bool IsActive() override { return false; }
    KvelUI::KvelUIRect GetScreenRect(const KvelUI::KvelUIRect&) override { return KvelUI::MakeRect(0, 0, 100000, 100000); }
    KvelUI::KvelUIRect fFrame;
};

// Both kinds of pane the tree uses get the same imp class. Any other factory method gets null, so
// a pane of a new kind in the tree needs its method's name added here.
KvelUI::KvelUIPaneImp* MakeKeptImp(const char* operation, KvelUI::KvelUIPane* pane) {
    const std::string name(operation);
    return name == "CreateContainingImp" || name == "CreateWindowPaneImp" ? new KeptPaneImp(pane) : nullptr;
}

class KeptFactory : public KvelUI::KvelUIImpFactory {
public:
// Expanded once for each entry of the pane imp list. The # operator turns the method's own name
// into the string that MakeKeptImp compares, so the spelling there must match the list exactly.
#define OV_KEPT_PANE_IMP(name) \
    KvelUI::KvelUIPaneImp* name(KvelUI::KvelUIPane* pane) override { return MakeKeptImp(#name, pane); }
    OV_KVELUI_PANE_IMPS(OV_KEPT_PANE_IMP)
#undef OV_KEPT_PANE_IMP
    KvelUI::KvelUIToolbarImp* CreateToolbarImp(KvelUI::KvelUIToolbar*) override { return nullptr; }
    KvelUI::KvelUIWindowImp* CreateWindowImp(KvelUI::KvelUIWindow* window) override { return new KeptWindowImp(window); }
    KvelUI::KvelUIWindowImp* CreatePreferencesWindowImp(KvelUI::KvelUIWindow*) override { return nullptr; }
    KvelUI::KvelUIApplicationImp* CreateApplicationImp(KvelUI::KvelUIApplication*) override { return nullptr; }
};

KvelUI::KvelUIImpFactory* MakeKeptFactory() { return new KeptFactory; }

// Adds six children per pane, depth first, until levels reaches 0. Five levels give 6 + 36 + 216 +
// 1296 + 7776 = 9330 panes, and count grows by one for each.
void AddLevels(KvelUI::KvelUIPane* parent, int32_t levels, int32_t& count) {
    if (levels == 0) return;
    const KvelUI::KvelUIRect frame = parent->GetFrame();
    const int32_t width = KvelUI::RectWidth(frame), height = KvelUI::RectHeight(frame);
    for (int32_t i = 0; i < 6; ++i) {
        // The children are side-by-side strips, inset by an eighth of the height at both ends.
        // Multiplying before dividing makes neighbours share an edge: a width of 7776 gives strips
        // of 1296, and the fifth level still gets a width of 1.
        auto* child = new KvelUI::KvelUIPaneContaining(
            parent, KvelUI::MakeRect(height / 8, i * width / 6, height - height / 8, (i + 1) * width / 6));
        child->SetResizeFlags(i % 2 == 0 ? 0xF : 0xA);
        ++count;
        AddLevels(child, levels - 1, count);
    }
}

std::unique_ptr<KvelUI::KvelUIWindow> MakeTree(int32_t& count) {
    // The maker must be set before the window is constructed, so that its imps come from
    // KeptFactory.
    KvelUI::SetDefaultImpFactoryMaker(&MakeKeptFactory);
    auto window = std::make_unique<KvelUI::KvelUIWindow>(0, 0x62656E63 /* benc */, nullptr);
    // The size has to be set before AddLevels, which derives each child's rectangle from its
    // parent's frame. 7776 is 6 to the fifth power, so five divisions by six leave no remainder.
    window->SetContentSize(7776, 7776);
    // Starts at 1 for the content pane itself, which makes the reported total 9331.
    count = 1;
    AddLevels(window->GetContentPane(), 5, count);
    return window;
}

void BM_PaneTreeResize(benchmark::State& state) {
    int32_t count = 0;
    std::unique_ptr<KvelUI::KvelUIWindow> window = MakeTree(count);
    int32_t step = 0;
    for (auto _ : state) {
        // Alternates between 7836 x 7812 and 7776 x 7776. The first step already differs from the
        // size MakeTree set, so no iteration asks for the size the window already has.
        window->SetContentSize(7776 + (step % 2 == 0 ? 60 : 0), 7776 + (step % 2 == 0 ? 36 : 0));
        ++step;
    }
    state.counters["panes"] = count;
}
BENCHMARK(BM_PaneTreeResize)->Unit(benchmark::kMillisecond);

void BM_PaneTreeMove(benchmark::State& state) {
    int32_t count = 0;
    std::unique_ptr<KvelUI::KvelUIWindow> window = MakeTree(count);
    int32_t step = 0;
    for (auto _ : state) {
        // Steps right and back by 7, so the position doesn't drift however many iterations run,
        // and the size stays the same.
        window->MoveBy(step % 2 == 0 ? 7 : -7, 0);
        ++step;
    }
    state.counters["panes"] = count;
}
BENCHMARK(BM_PaneTreeMove)->Unit(benchmark::kMillisecond);

}  // namespace
