#pragma once
// Themes: named drawing styles (background, selection colour, sizes) that
// panes take by four-character code. Themes register in a process-wide
// list; the standard ones are made on the first lookup.
#include <cstdint>
#include <functional>
#include <memory>

#include "KvelUIDrawingImage.h"

namespace KvelUI {

class KvelUIPane;
class KvelUITheme;

// The word a pane fills before it asks its theme: bit 0 selected; bits 1
// and 2 the active look of a selection (bit 2 alone the selection colour
// of lists); bit 3 alternate row; further flags the panes use.
class KvelUIDrawState {
public:
    explicit KvelUIDrawState(uint32_t word = 0) : fWord(word) {}
    uint32_t GetWord() const { return fWord; }
    bool IsSelected() const { return Bit(0); }
    void SetSelected(bool on) { Set(0, on); }
    bool IsActiveLook() const { return Bit(1) && Bit(2); }
    void SetActiveLook(bool on) {
        Set(1, on);
        Set(2, on);
    }
    bool IsSelectionActive() const { return Bit(2); }
    void SetSelectionActive(bool on) { Set(2, on); }
    bool IsAlternateRow() const { return Bit(3); }
    void SetAlternateRow(bool on) { Set(3, on); }
    bool Bit(int n) const { return (fWord >> n) & 1u; }
    void Set(int n, bool on) { fWord = on ? fWord | (1u << n) : fWord & ~(1u << n); }

private:
    uint32_t fWord;
};

// Whatever holds a theme by code (a pane): told when the theme of its code
// is deleted, so that it holds none.
class KvelUIThemeUser {
public:
    KvelUIThemeUser();
    virtual ~KvelUIThemeUser();
    KvelUIThemeUser(const KvelUIThemeUser&) = delete;
    KvelUIThemeUser& operator=(const KvelUIThemeUser&) = delete;
    virtual uint32_t GetThemeCode() const = 0;
    // Theme code 0 and no theme (children that inherit follow).
    virtual void ClearTheme() = 0;
};

class KvelUIThemeImp {
public:
    explicit KvelUIThemeImp(KvelUITheme* theme) : fTheme(theme) {}
    virtual ~KvelUIThemeImp() = default;
    // When a pane takes the theme.
    virtual void ApplyToPane(KvelUIPane* /*pane*/) {}
    virtual void DrawBackground(KvelUIPane* pane);
    virtual int32_t GetMetric(uint32_t /*state*/) { return 17; }
    virtual KvelUIRGBColor GetColor(uint32_t /*state*/) { return KvelUIRGBColor::SelectionBackground(); }
    // The colour that DrawBackground fills a pane's bounds with.
    virtual KvelUIRGBColor GetBackgroundColor(KvelUIPane* pane);

protected:
    KvelUITheme* fTheme;
};

// The platform's maker of theme imps; the platform installs its own.
class KvelUIThemeImpFactory {
public:
    enum : int32_t { kList, kSourceList, kCustom, kDialog, kDocumentWindow };
    virtual ~KvelUIThemeImpFactory() = default;
    static KvelUIThemeImpFactory& Instance();
    // Takes the factory; null puts the portable one back.
    static void Install(KvelUIThemeImpFactory* factory);
    virtual KvelUIThemeImp* CreateImp(int32_t kind, KvelUITheme* theme);
    // The pane's window state (1 or 2: active); 0 without a window.
    virtual int32_t GetWindowState(KvelUIPane* pane);
    // The system's window and button-face colours (the portable factory:
    // white and (240, 240, 240)).
    virtual KvelUIRGBColor GetWindowColor();
    virtual KvelUIRGBColor GetButtonFaceColor();
};

class KvelUITheme {
public:
    // Joins the process-wide list; the imp is owned.
    KvelUITheme(uint32_t code, KvelUIThemeImp* imp);
    // Every user of this code is left without theme; the theme leaves the
    // list.
    virtual ~KvelUITheme();
    KvelUITheme(const KvelUITheme&) = delete;
    KvelUITheme& operator=(const KvelUITheme&) = delete;

    // 17 without imp.
    virtual int32_t GetMetric(uint32_t state);
    // Red without imp.
    virtual KvelUIRGBColor GetColor(uint32_t state);
    virtual void DrawBackground(KvelUIPane* pane);
    virtual void ApplyToPane(KvelUIPane* pane);

    uint32_t GetCode() const { return fCode; }
    int32_t GetFontSizeClass() const { return fFontSizeClass; }
    int32_t GetSizeClass() const { return fSizeClass; }
    KvelUIThemeImp* GetImp() const { return fImp.get(); }

    // The first theme of the code; the standard themes are made first.
    static KvelUITheme* FindTheme(uint32_t code);

protected:
    void SetImp(KvelUIThemeImp* imp) { fImp.reset(imp); }
    uint32_t fCode;
    int32_t fFontSizeClass = 0;
    int32_t fSizeClass = 0;

private:
    std::unique_ptr<KvelUIThemeImp> fImp;
};

class KvelUIThemeDialog : public KvelUITheme {
public:
    KvelUIThemeDialog();
};

class KvelUIThemeDocumentWindow : public KvelUITheme {
public:
    KvelUIThemeDocumentWindow();
};

class KvelUIThemeItemList : public KvelUITheme {
public:
    explicit KvelUIThemeItemList(uint32_t code = 0x69746d73);  // 'itms'
};

class KvelUIThemeFilter : public KvelUITheme {
public:
    KvelUIThemeFilter();
};

// 'fibr': the file browser's panes; the plain theme under its own code.
class KvelUIFileBrowserTheme : public KvelUITheme {
public:
    KvelUIFileBrowserTheme();
};

// 'srcw' (window variant) or 'srcl'. A selected row shows the picture of
// the active or inactive selection scaled over it.
class KvelUIThemeSourceList : public KvelUITheme {
public:
    explicit KvelUIThemeSourceList(bool windowVariant);
    void DrawBackground(KvelUIPane* pane) override;
    bool IsWindowVariant() const { return fWindowVariant; }

private:
    bool fWindowVariant;
};

class KvelUICustomTheme : public KvelUITheme {
public:
    explicit KvelUICustomTheme(uint32_t code);
    void SetFontSizeClass(int32_t n) {
        if (n != fFontSizeClass) fFontSizeClass = n;
    }
    void SetSizeClass(int32_t n) {
        if (n != fSizeClass) fSizeClass = n;
    }
    void SetColor(const KvelUIRGBColor& color) { fColor = color; }
    const KvelUIRGBColor& GetCustomColor() const { return fColor; }

private:
    KvelUIRGBColor fColor;
};

// Picture names of the source list's selected rows, group "KvelUI".
extern const char* const kSourceListActiveImage;
extern const char* const kSourceListInactiveImage;

}  // namespace KvelUI
