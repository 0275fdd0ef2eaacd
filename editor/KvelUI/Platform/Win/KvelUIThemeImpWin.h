#pragma once
// Win32 themes: a pane's background brush and text colour from the
// system's colours and a few fixed ones. Brushes the imps make belong to
// them (the last one made lives until the next or the imp's end); callers
// use a brush only while handling the current message.
#include <windows.h>

#include "KvelUITheme.h"

namespace KvelUI {

class KvelUIThemeImpWin : public KvelUIThemeImp {
public:
    using KvelUIThemeImp::KvelUIThemeImp;
    ~KvelUIThemeImpWin() override;
    KvelUIRGBColor GetColor(uint32_t state) override;
    // The colour of the background brush (the background is filled with it).
    KvelUIRGBColor GetBackgroundColor(KvelUIPane* pane) override;
    virtual HBRUSH GetBackgroundBrush(KvelUIPane* pane);
    virtual COLORREF GetTextColor(KvelUIPane* pane);

    static KvelUIThemeImpWin* FromTheme(KvelUITheme* theme);
    // The pane's theme imp when it is a Win32 one, else null.
    static KvelUIThemeImpWin* ForPane(KvelUIPane* pane);

protected:
    // A solid brush of the colour, kept as the one made last.
    HBRUSH MakeBrush(COLORREF color);

private:
    HBRUSH fMadeBrush = nullptr;
};

// The kinds' markers.
class KvelUIThemeCustomImp {
public:
    virtual ~KvelUIThemeCustomImp() = default;
};
class KvelUIThemeDialogImp {
public:
    virtual ~KvelUIThemeDialogImp() = default;
};
class KvelUIThemeDocumentWindowImp {
public:
    virtual ~KvelUIThemeDocumentWindowImp() = default;
};
class KvelUIThemeListImp {
public:
    virtual ~KvelUIThemeListImp() = default;
};

class KvelUIThemeDialogImpWin : public KvelUIThemeDialogImp, public KvelUIThemeImpWin {
public:
    using KvelUIThemeImpWin::KvelUIThemeImpWin;
    HBRUSH GetBackgroundBrush(KvelUIPane* pane) override;
};

class KvelUIThemeDocumentWindowImpWin : public KvelUIThemeDocumentWindowImp, public KvelUIThemeImpWin {
public:
    using KvelUIThemeImpWin::KvelUIThemeImpWin;
    HBRUSH GetBackgroundBrush(KvelUIPane* pane) override;
};

class KvelUIThemeListImpWin : public KvelUIThemeListImp, public KvelUIThemeImpWin {
public:
    using KvelUIThemeImpWin::KvelUIThemeImpWin;
    HBRUSH GetBackgroundBrush(KvelUIPane* pane) override;
    COLORREF GetTextColor(KvelUIPane* pane) override;
};

class KvelUIThemeSourceListImpWin : public KvelUIThemeImpWin {
public:
    using KvelUIThemeImpWin::KvelUIThemeImpWin;
    HBRUSH GetBackgroundBrush(KvelUIPane* pane) override;
};

class KvelUIThemeCustomImpWin : public KvelUIThemeCustomImp, public KvelUIThemeImpWin {
public:
    using KvelUIThemeImpWin::KvelUIThemeImpWin;
    HBRUSH GetBackgroundBrush(KvelUIPane* pane) override;
};

class KvelUIThemeImpFactoryWin : public KvelUIThemeImpFactory {
public:
    KvelUIThemeImp* CreateImp(int32_t kind, KvelUITheme* theme) override;
    int32_t GetWindowState(KvelUIPane* pane) override;
    KvelUIRGBColor GetWindowColor() override { return KvelUIRGBColor::FromPlatform(GetSysColor(COLOR_WINDOW)); }
    KvelUIRGBColor GetButtonFaceColor() override { return KvelUIRGBColor::FromPlatform(GetSysColor(COLOR_BTNFACE)); }
};

}  // namespace KvelUI
