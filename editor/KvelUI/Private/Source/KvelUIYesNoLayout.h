#pragma once
// The button row of answer panes: the platform decides where the yes,
// alternate yes, no, cancel and action buttons and the accessory panes go.
#include <memory>

#include "KvelUILayout.h"

namespace KvelUI {

class KvelUIPane;
class KvelUIBoxLayout;
class KvelUIGridLayout;

class KvelUIYesNoLayoutImp {
public:
    virtual ~KvelUIYesNoLayoutImp() = default;
    virtual void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void GetMinimumSize(int32_t& width, int32_t& height) = 0;
    virtual void SetYesButton(KvelUIPane* pane) = 0;
    virtual void SetAlternateYesButton(KvelUIPane* pane) = 0;
    virtual void SetNoButton(KvelUIPane* pane) = 0;
    virtual void SetCancelButton(KvelUIPane* pane) = 0;
    virtual void SetActionButton(KvelUIPane* pane) = 0;
    virtual void SetSixthButton(KvelUIPane* pane) = 0;
    virtual void AddAccessoryPane(KvelUIPane* pane, int32_t weight) = 0;

    using Maker = KvelUIYesNoLayoutImp* (*)();
    // The platform's maker (null: the Windows arrangement).
    static void SetMaker(Maker maker);
    static KvelUIYesNoLayoutImp* Create();
};

// The Windows arrangement, made of layouts only: accessory panes on the
// left, a stretching space, then the buttons right-aligned in a fixed
// order, empty positions taking no room.
class KvelUIYesNoLayoutImpWin : public KvelUIYesNoLayoutImp {
public:
    KvelUIYesNoLayoutImpWin();
    ~KvelUIYesNoLayoutImpWin() override;
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void GetMinimumSize(int32_t& width, int32_t& height) override;
    void SetYesButton(KvelUIPane* pane) override { SetButton(0, pane); }
    void SetAlternateYesButton(KvelUIPane* pane) override { SetButton(1, pane); }
    void SetNoButton(KvelUIPane* pane) override { SetButton(2, pane); }
    void SetCancelButton(KvelUIPane* pane) override { SetButton(3, pane); }
    void SetActionButton(KvelUIPane* pane) override { SetButton(4, pane); }
    void SetSixthButton(KvelUIPane* pane) override { SetButton(5, pane); }
    void AddAccessoryPane(KvelUIPane* pane, int32_t weight) override;

private:
    void SetButton(int32_t column, KvelUIPane* pane);

    std::unique_ptr<KvelUIBoxLayout> fRow;
    KvelUIBoxLayout* fAccessories;  // in fRow
    KvelUIGridLayout* fButtons;     // in fRow
};

class KvelUIYesNoLayout : public KvelUILayout {
public:
    KvelUIYesNoLayout() : fImp(KvelUIYesNoLayoutImp::Create()) {}
    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override { fImp->SetFrame(x, y, width, height); }
    void GetMinimumSize(int32_t& width, int32_t& height) override { fImp->GetMinimumSize(width, height); }
    void SetYesButton(KvelUIPane* pane) { fImp->SetYesButton(pane); }
    void SetAlternateYesButton(KvelUIPane* pane) { fImp->SetAlternateYesButton(pane); }
    void SetNoButton(KvelUIPane* pane) { fImp->SetNoButton(pane); }
    void SetCancelButton(KvelUIPane* pane) { fImp->SetCancelButton(pane); }
    void SetActionButton(KvelUIPane* pane) { fImp->SetActionButton(pane); }
    void AddAccessoryPane(KvelUIPane* pane, int32_t weight) { fImp->AddAccessoryPane(pane, weight); }
    KvelUIYesNoLayoutImp* GetImp() const { return fImp.get(); }

private:
    std::unique_ptr<KvelUIYesNoLayoutImp> fImp;
};

}  // namespace KvelUI
