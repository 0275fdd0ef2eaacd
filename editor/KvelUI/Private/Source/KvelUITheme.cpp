/*
 * Keeps the process-wide list of themes, looks them up by code and paints pane backgrounds through
 * them. Themes forward drawing, metrics and colours to an imp that the installed factory creates
 * in the theme's constructor, except that a source list draws its selected rows with a picture.
 * The first lookup builds the standard themes, so a platform factory has to be installed before it
 * for them to get its imps. Users register too, because deleting a theme walks them and clears
 * those that hold its code.
 */
#include "KvelUITheme.h"

#include <algorithm>
#include <set>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIDrawing.h"
#include "KvelUIPane.h"
#include "KvelUIResourceManager.h"
#include "KvelUIScreenRules.h"

namespace KvelUI {

const char* const kSourceListActiveImage = "SourceListSelectedItemBackgroundActive";
const char* const kSourceListInactiveImage = "SourceListSelectedItemBackgroundInactive";

namespace {

using KvelSys::Core::FourCharCode;

// The themes in order of making, their users, and the standard themes,
// which the registry deletes at exit unless someone deleted them first.
struct Registry {
    std::vector<KvelUITheme*> themes;
    std::vector<KvelUITheme*> standard;
    std::set<KvelUIThemeUser*> users;
    bool built = false;
    ~Registry() {
        // A standard theme deleted earlier has left themes, but its pointer is still in standard,
        // so the pointer is looked up before the delete. The members are still alive in this body,
        // which the theme destructors need since they come back through Themes().
        const std::vector<KvelUITheme*> own = standard;
        for (KvelUITheme* theme : own)
            if (std::find(themes.begin(), themes.end(), theme) != themes.end()) delete theme;
        // Set after the deletes; from here on user destructors leave the registry alone, as its
        // set is about to be destroyed.
        gone = true;
    }
    static bool gone;
};
bool Registry::gone = false;

// Made on first use, so a theme or user constructed during static initialisation in another file
// finds the lists ready.
Registry& Themes() {
    static Registry registry;
    return registry;
}

KvelUIRGBColor ThemeBytes(int r, int g, int b) { return {float(r) / 255, float(g) / 255, float(b) / 255}; }
KvelUIRGBColor WindowColor() { return KvelUIThemeImpFactory::Instance().GetWindowColor(); }
KvelUIRGBColor ButtonFace() { return KvelUIThemeImpFactory::Instance().GetButtonFaceColor(); }

class DialogImp : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    KvelUIRGBColor GetBackgroundColor(KvelUIPane*) override { return ButtonFace(); }
};

class DocumentWindowImp : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    KvelUIRGBColor GetBackgroundColor(KvelUIPane*) override { return WindowColor(); }
};

class ListImp : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    // Selection goes before striping. Word 5 (bits 0 and 2) gives the selection colour, word 9
    // (bits 0 and 3) the button face, word 8 the stripe, and word 0 or a null pane the window
    // colour.
    KvelUIRGBColor GetBackgroundColor(KvelUIPane* pane) override {
        const KvelUIDrawState state(pane ? pane->GetPaneState() : 0);
        if (state.IsSelected())
            return state.IsSelectionActive() ? KvelUIRGBColor::SelectionBackground() : ButtonFace();
        if (!state.IsAlternateRow()) return WindowColor();
        return KvelUIRGBColor::FromPlatform(ListStripeColor(WindowColor().ToPlatform(), ButtonFace().ToPlatform()));
    }
};

class CustomImp : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    KvelUIRGBColor GetBackgroundColor(KvelUIPane* pane) override {
        const KvelUIDrawState state(pane ? pane->GetPaneState() : 0);
        auto* custom = dynamic_cast<KvelUICustomTheme*>(fTheme);
        if (state.IsSelected() && custom) return custom->GetCustomColor();
        return ButtonFace();
    }
};

class SourceListImp : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    KvelUIRGBColor GetBackgroundColor(KvelUIPane* pane) override {
        const KvelUIDrawState state(pane ? pane->GetPaneState() : 0);
        // KvelUIThemeSourceList draws a selected pane itself with a picture, so this colour is for
        // direct callers of GetBackgroundColor.
        if (state.IsSelected()) return ThemeBytes(160, 177, 201);
        const int32_t windowState = KvelUIThemeImpFactory::Instance().GetWindowState(pane);
        if (windowState == 1 || windowState == 2) return ThemeBytes(209, 215, 226);
        return ThemeBytes(232, 232, 232);
    }
};

std::unique_ptr<KvelUIThemeImpFactory>& ThemeFactorySlot() {
    static std::unique_ptr<KvelUIThemeImpFactory> factory;
    return factory;
}

void BuildStandardThemes(Registry& registry) {
    // Set before the constructors run, so that a lookup made by a factory while it creates an imp
    // does not start a second build.
    registry.built = true;
    // The KvelUITheme constructor has already put the theme into themes; this only marks it for
    // deletion at exit.
    auto add = [&](KvelUITheme* theme) { registry.standard.push_back(theme); };
    add(new KvelUIThemeDialog());
    add(new KvelUIThemeItemList());
    add(new KvelUIThemeSourceList(false));
    add(new KvelUIThemeSourceList(true));
    add(new KvelUIThemeDocumentWindow());
    add(new KvelUIThemeFilter());
    add(new KvelUIFileBrowserTheme());
    auto* small = new KvelUICustomTheme(FourCharCode("smal"));
    small->SetFontSizeClass(2);
    small->SetSizeClass(2);
    add(small);
    auto* mini = new KvelUICustomTheme(FourCharCode("mini"));
    mini->SetFontSizeClass(3);
    mini->SetSizeClass(3);
    add(mini);
}

}  // namespace

// ---- Users ----

KvelUIThemeUser::KvelUIThemeUser() { Themes().users.insert(this); }
KvelUIThemeUser::~KvelUIThemeUser() {
    if (!Registry::gone) Themes().users.erase(this);
}

// ---- Imps ----

KvelUIRGBColor KvelUIThemeImp::GetBackgroundColor(KvelUIPane*) { return KvelUIRGBColor::White(); }

void KvelUIThemeImp::DrawBackground(KvelUIPane* pane) {
    if (!pane) return;
    KvelUIDrawing drawing(pane, 2);
    drawing.BeginDrawing();
    drawing.SetFillColor(GetBackgroundColor(pane));
    const KvelUIRect& frame = pane->GetFrame();
    drawing.FillRect(MakeRect(0, 0, RectHeight(frame), RectWidth(frame)));
    drawing.EndDrawing();
}

KvelUIThemeImpFactory& KvelUIThemeImpFactory::Instance() {
    std::unique_ptr<KvelUIThemeImpFactory>& factory = ThemeFactorySlot();
    if (!factory) factory = std::make_unique<KvelUIThemeImpFactory>();
    return *factory;
}

// Owns the new factory and deletes the previous one. Null empties the slot, and the next Instance
// call makes the portable factory. Existing themes keep their imps, but the imps above ask
// Instance for system colours at each draw and so follow the change.
void KvelUIThemeImpFactory::Install(KvelUIThemeImpFactory* factory) { ThemeFactorySlot().reset(factory); }

KvelUIThemeImp* KvelUIThemeImpFactory::CreateImp(int32_t kind, KvelUITheme* theme) {
    switch (kind) {
        case kList: return new ListImp(theme);
        case kSourceList: return new SourceListImp(theme);
        case kCustom: return new CustomImp(theme);
        case kDialog: return new DialogImp(theme);
        case kDocumentWindow: return new DocumentWindowImp(theme);
        // Also reached by the -1 of KvelUIFileBrowserTheme: a plain imp with a white background.
        default: return new KvelUIThemeImp(theme);
    }
}

int32_t KvelUIThemeImpFactory::GetWindowState(KvelUIPane*) { return 0; }
KvelUIRGBColor KvelUIThemeImpFactory::GetWindowColor() { return KvelUIRGBColor::White(); }
KvelUIRGBColor KvelUIThemeImpFactory::GetButtonFaceColor() { return ThemeBytes(240, 240, 240); }

// ---- Themes ----

KvelUITheme::KvelUITheme(uint32_t code, KvelUIThemeImp* imp) : fCode(code), fImp(imp) {
    // Lookup order is order of construction and equal codes are accepted, so a theme made before
    // the first lookup hides a standard theme of the same code.
    Themes().themes.push_back(this);
}

KvelUITheme::~KvelUITheme() {
    Registry& registry = Themes();
    // ClearTheme is virtual and may destroy or add users, which would upset a walk over the live
    // set. The walk uses a copy, and count skips a user that has gone meanwhile. Users match by
    // code, not by pointer.
    const std::set<KvelUIThemeUser*> users = registry.users;
    for (KvelUIThemeUser* user : users)
        if (registry.users.count(user) && user->GetThemeCode() == fCode) user->ClearTheme();
    registry.themes.erase(std::remove(registry.themes.begin(), registry.themes.end(), this), registry.themes.end());
}

int32_t KvelUITheme::GetMetric(uint32_t state) { return fImp ? fImp->GetMetric(state) : 17; }

KvelUIRGBColor KvelUITheme::GetColor(uint32_t state) { return fImp ? fImp->GetColor(state) : KvelUIRGBColor(1, 0, 0); }

void KvelUITheme::DrawBackground(KvelUIPane* pane) {
    if (fImp) fImp->DrawBackground(pane);
}

void KvelUITheme::ApplyToPane(KvelUIPane* pane) {
    if (fImp) fImp->ApplyToPane(pane);
}

KvelUITheme* KvelUITheme::FindTheme(uint32_t code) {
    Registry& registry = Themes();
    if (!registry.built) BuildStandardThemes(registry);
    for (KvelUITheme* theme : registry.themes)
        if (theme->GetCode() == code) return theme;
    return nullptr;
}

KvelUIThemeDialog::KvelUIThemeDialog() : KvelUITheme(FourCharCode("dlog"), nullptr) {
    // The imp takes its theme's pointer, so the base starts without one and the constructor body
    // sets it; the other themes below do the same.
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kDialog, this));
}

KvelUIThemeDocumentWindow::KvelUIThemeDocumentWindow() : KvelUITheme(FourCharCode("docu"), nullptr) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kDocumentWindow, this));
}

KvelUIThemeItemList::KvelUIThemeItemList(uint32_t code) : KvelUITheme(code, nullptr) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kList, this));
}

KvelUIThemeFilter::KvelUIThemeFilter() : KvelUITheme(FourCharCode("filt"), nullptr) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kList, this));
}

KvelUIFileBrowserTheme::KvelUIFileBrowserTheme() : KvelUITheme(FourCharCode("fibr"), nullptr) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(-1, this));
}

KvelUIThemeSourceList::KvelUIThemeSourceList(bool windowVariant)
    : KvelUITheme(windowVariant ? FourCharCode("srcw") : FourCharCode("srcl"), nullptr), fWindowVariant(windowVariant) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kSourceList, this));
}

void KvelUIThemeSourceList::DrawBackground(KvelUIPane* pane) {
    const KvelUIDrawState state(pane ? pane->GetPaneState() : 0);
    if (!pane || !state.IsSelected()) {
        KvelUITheme::DrawBackground(pane);
        return;
    }
    // Both bits 1 and 2 are needed for the active picture: word 7 gets it, word 5 the inactive
    // one.
    const char* name = state.IsActiveLook() ? kSourceListActiveImage : kSourceListInactiveImage;
    KvelUIDrawingImage* image = KvelUIResourceManager::Instance().GetImage(name, "KvelUI");
    // Without the picture nothing is drawn, not even the plain background.
    if (!image) return;
    KvelUIDrawing drawing(pane, 2);
    drawing.BeginDrawing();
    const KvelUIRect& frame = pane->GetFrame();
    drawing.DrawImage(*image, MakeRect(0, 0, RectHeight(frame), RectWidth(frame)));
    drawing.EndDrawing();
}

KvelUICustomTheme::KvelUICustomTheme(uint32_t code) : KvelUITheme(code, nullptr) {
    SetImp(KvelUIThemeImpFactory::Instance().CreateImp(KvelUIThemeImpFactory::kCustom, this));
}

}  // namespace KvelUI
