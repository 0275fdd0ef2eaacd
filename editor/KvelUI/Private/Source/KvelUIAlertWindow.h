#pragma once
// The standard question windows. A yes/no window holds a body chosen by
// its maker above a row of answer buttons; an answer is kept as the
// window's result code, then the window attempts to close and closes. The
// alert adds a word-wrapped message; the blocking alert runs a loop of its
// own once shown, so that the code that showed it reads the answer after
// it; the save-changes alert asks whether to save a document's changes.
#include <cstdint>

#include "KvelUIWindow.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIBorderLayout;
class KvelUIDrawingImage;
class KvelUILayout;
class KvelUIPaneButton;
class KvelUIPaneImage;
class KvelUIPaneStaticText;
class KvelUIPaneYesNo;

// The platform's pictures for alerts, new and owned by the caller: the
// standard icons (0 error, 1 warning, 2 information; null for other kinds)
// and the application's own icon (null when its file cannot be found).
// None until the platform installs its sources.
using KvelUIStandardIconSource = KvelUIDrawingImage* (*)(int32_t kind);
using KvelUIApplicationIconSource = KvelUIDrawingImage* (*)();
void SetAlertIconSources(KvelUIStandardIconSource standard, KvelUIApplicationIconSource application);

// What a message asks of the window of an answer pane: the answer code of
// a 'ynca' (0 to 4), kPaneAction for a 'ynpa', kNoAnswer for any other
// message or one from another sender.
constexpr int32_t kNoAnswer = -1;
constexpr int32_t kPaneAction = -2;
int32_t AnswerOfMessage(const KvelUIPaneYesNo* answerPane, const KvelSys::Broadcaster* sender, uint32_t messageCode,
                        KvelSys::BroadcastParameter* payload);

class KvelUIYesNoWindow : public KvelUIModalWindow {
public:
    KvelUIYesNoWindow(KvelUIDescription description, uint32_t modalKind);
    KvelUIYesNoWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag, const char* collection);
    ~KvelUIYesNoWindow() override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    // Each of the first five keeps its code, attempts to close and closes
    // when allowed.
    virtual void OnYes();
    virtual void OnAlternateYes();
    virtual void OnNo();
    virtual void OnAlternateNo();
    virtual void OnCancel();
    virtual void OnAction() {}

    void SetYesButtonText(const KvelSys::Core::uni16string& text, bool makeDefault);
    void SetAlternateYesButtonText(const KvelSys::Core::uni16string& text);
    void SetNoButtonText(const KvelSys::Core::uni16string& text);
    void SetCancelButtonText(const KvelSys::Core::uni16string& text, bool makeCancel);
    // An accessory button, left of the answers.
    KvelUIPaneButton* AddButton(const KvelSys::Core::uni16string& text, int32_t weight);
    KvelUIPaneButton* GetYesButton() const;
    KvelUIPaneButton* GetNoButton() const;
    KvelUIPaneButton* GetCancelButton() const;
    // The body above the answers (the layout is owned).
    void SetContentLayout(KvelUILayout* layout);
    void SetContentPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);

    KvelUIPaneYesNo* GetAnswerPane() const { return fAnswerPane; }
    // 2 (cancel) until answered.
    int32_t GetResultCode() const { return fResultCode; }

protected:
    void Answer(int32_t code);

private:
    void Build();
    void Relayout();

    KvelUIBorderLayout* fContentLayout = nullptr;  // owned by the content pane
    KvelUIPaneYesNo* fAnswerPane = nullptr;
    int32_t fResultCode = 2;
};

class KvelUIAlertWindow : public KvelUIYesNoWindow {
public:
    KvelUIAlertWindow(KvelUIDescription description, uint32_t modalKind);
    KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag, const char* collection);
    // Class tag 'null', no collection; a non-empty yes text becomes the
    // default button, a non-empty cancel text the cancel button.
    KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const KvelSys::Core::uni16string& message,
                      const KvelSys::Core::uni16string& yesText, const KvelSys::Core::uni16string& cancelText);
    KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const KvelSys::Core::uni16string& message,
                      const KvelSys::Core::uni16string& yesText);
    KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const KvelSys::Core::uni16string& message);

    // Sized to its content and placed over the window it asks about (the
    // parent of its modal session), else over the screen.
    void WillShow() override;
    void ModalSessionBegan(KvelUIModalizableObject* modalParent) override;

    void SetMessageText(const KvelSys::Core::uni16string& text);
    KvelUIPaneStaticText* GetMessagePane() const { return fMessagePane; }
    // The icon at the left (owned by the icon pane).
    void SetIconImage(KvelUIDrawingImage* image);
    void SetStandardIcon(int32_t kind);
    // 64 by 64.
    void SetApplicationIcon();
    KvelUIPaneImage* GetIconPane() const { return fIconPane; }
    // A pane under the message.
    void SetAccessoryPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy);

private:
    void BuildBody(int32_t messageHeight);

    KvelUIPaneImage* fIconPane = nullptr;
    KvelUIPaneStaticText* fMessagePane = nullptr;
    KvelUIBorderLayout* fMessageColumn = nullptr;  // owned by the body layout
    // Only while its session begins: the window the alert is shown over.
    KvelUIWindow* fShownOver = nullptr;
};

class KvelUIBlockingAlertWindow : public KvelUIAlertWindow {
public:
    KvelUIBlockingAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag, const char* collection);
    ~KvelUIBlockingAlertWindow() override;

    // Returns when the loop ends, after the answer.
    void DidShow() override;
    bool AllowClose() override;

private:
    KvelUIApplicationModalLoop* fLoop;
};

class KvelUISaveChangesAlertWindow : public KvelUIAlertWindow {
public:
    // Answers: save 0, don't save 1, cancel 2.
    KvelUISaveChangesAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag);
    // An empty name gives the question without a name.
    void SetDocumentName(const KvelSys::Core::uni16string& name);
};

}  // namespace KvelUI
