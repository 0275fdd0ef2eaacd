/*
 * Builds question windows from a content pane, a row of answer buttons and a body above them. A
 * click comes back from the answer pane as a broadcast, is reduced to a small code and ends in
 * Answer, which stores the result and tries to close the window. The alert adds an icon and a
 * wrapped message, and sizes and places itself just before it is shown. The blocking alert runs a
 * modal loop from its showing until a close is allowed, and the save-changes alert fills in
 * localized texts. Each base constructor builds its part first, and later steps rely on those
 * panes and layouts.
 */
#include "KvelUIAlertWindow.h"

#include "BroadcastParameter.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneImage.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIPaneYesNo.h"
#include "ApplicationFolders.h"
#include "Localization.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

KvelUIStandardIconSource gStandardIcons = nullptr;
KvelUIApplicationIconSource gApplicationIcon = nullptr;

}  // namespace

// Both sources are null until this is called, and alerts built before then have no application
// icon. The application icon is asked for while an alert is being built, so a later call does not
// change alerts that already exist.
void SetAlertIconSources(KvelUIStandardIconSource standard, KvelUIApplicationIconSource application) {
    gStandardIcons = standard;
    gApplicationIcon = application;
}

// Yes/no windows.

KvelUIYesNoWindow::KvelUIYesNoWindow(KvelUIDescription description, uint32_t modalKind)
    : KvelUIModalWindow(description, modalKind) {
    Build();
}

KvelUIYesNoWindow::KvelUIYesNoWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag, const char* collection)
    : KvelUIModalWindow(flags, modalKind, classTag, collection) {
    Build();
}

KvelUIYesNoWindow::~KvelUIYesNoWindow() = default;

// Without a content pane nothing is built, and the setters below then do nothing. The answer row
// sits at the bottom of the border layout and leaves the centre free for SetContentLayout or
// SetContentPane. Listening to the answer pane is what brings its clicks to ListenToMessage.
void KvelUIYesNoWindow::Build() {
    KvelUIPaneWindowPane* content = GetContentPane();
    if (!content) return;
    fAnswerPane = new KvelUIPaneYesNo(content, 0, nullptr);
    fContentLayout = new KvelUIBorderLayout(16, 12);
    fContentLayout->SetBottomPane(fAnswerPane, 0, 1);
    content->SetLayout(fContentLayout);
    fAnswerPane->AddListener(this);
}

void KvelUIYesNoWindow::Relayout() {
    if (KvelUIPaneWindowPane* content = GetContentPane()) content->Layout();
}

// Reduces a broadcast to an answer from 0 to 4, kPaneAction or kNoAnswer. The sender must be the
// answer pane itself, and an answer message must carry an integer in that range: a payload of 3
// gives 3, while 5, or a payload of another type, gives kNoAnswer.
int32_t AnswerOfMessage(const KvelUIPaneYesNo* answerPane, const KvelSys::Broadcaster* sender, uint32_t messageCode,
                        KvelSys::BroadcastParameter* payload) {
    // The pane is converted to its Broadcaster part before comparing, so that both sides are
    // addresses of the same base.
    if (!answerPane || sender != static_cast<const KvelSys::Broadcaster*>(answerPane)) return kNoAnswer;
    if (messageCode == FourCharCode("ynpa")) return kPaneAction;
    if (messageCode != FourCharCode("ynca")) return kNoAnswer;
    auto* answer = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload);
    return answer && answer->GetValue() >= 0 && answer->GetValue() <= 4 ? answer->GetValue() : kNoAnswer;
}

bool KvelUIYesNoWindow::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                        KvelSys::BroadcastParameter* payload) {
    switch (AnswerOfMessage(fAnswerPane, sender, messageCode, payload)) {
        case 0: OnYes(); break;
        case 1: OnNo(); break;
        case 2: OnCancel(); break;
        case 3: OnAlternateYes(); break;
        case 4: OnAlternateNo(); break;
        case kPaneAction: OnAction(); break;
        default: break;
    }
    return KvelUIModalWindow::ListenToMessage(sender, messageCode, payload);
}

// The result is stored before closing is tried, so code that runs during the close can already
// read it. If AttemptClose refuses, the window stays open and the code remains until the next
// answer. The codes passed in are the same numbers that the answer pane sends.
void KvelUIYesNoWindow::Answer(int32_t code) {
    fResultCode = code;
    if (AttemptClose()) Close();
}

void KvelUIYesNoWindow::OnYes() { Answer(0); }
void KvelUIYesNoWindow::OnAlternateYes() { Answer(3); }
void KvelUIYesNoWindow::OnNo() { Answer(1); }
void KvelUIYesNoWindow::OnAlternateNo() { Answer(4); }
void KvelUIYesNoWindow::OnCancel() { Answer(2); }

void KvelUIYesNoWindow::SetYesButtonText(const uni16string& text, bool makeDefault) {
    if (!fAnswerPane) return;
    fAnswerPane->SetYesText(text);
    // The button is looked up only after its text is set, and it is registered by its ID. The new
    // text can change the button's width, hence the layout pass that follows.
    if (makeDefault && fAnswerPane->GetYesButton()) SetDefaultButton(fAnswerPane->GetYesButton()->GetID());
    Relayout();
}

void KvelUIYesNoWindow::SetAlternateYesButtonText(const uni16string& text) {
    if (!fAnswerPane) return;
    fAnswerPane->SetAlternateYesText(text);
    Relayout();
}

void KvelUIYesNoWindow::SetNoButtonText(const uni16string& text) {
    if (!fAnswerPane) return;
    fAnswerPane->SetNoText(text);
    Relayout();
}

void KvelUIYesNoWindow::SetCancelButtonText(const uni16string& text, bool makeCancel) {
    if (!fAnswerPane) return;
    fAnswerPane->SetCancelText(text);
    // Works as for the yes button, but registers the button as the window's cancel button.
    if (makeCancel && fAnswerPane->GetCancelButton()) SetCancelButton(fAnswerPane->GetCancelButton()->GetID());
    Relayout();
}

// Returns null when the window has no answer pane, so the caller has to check before using the
// button.
KvelUIPaneButton* KvelUIYesNoWindow::AddButton(const uni16string& text, int32_t weight) {
    if (!fAnswerPane) return nullptr;
    KvelUIPaneButton* button = fAnswerPane->AddButton(text, weight);
    Relayout();
    return button;
}

KvelUIPaneButton* KvelUIYesNoWindow::GetYesButton() const { return fAnswerPane ? fAnswerPane->GetYesButton() : nullptr; }
KvelUIPaneButton* KvelUIYesNoWindow::GetNoButton() const { return fAnswerPane ? fAnswerPane->GetNoButton() : nullptr; }
KvelUIPaneButton* KvelUIYesNoWindow::GetCancelButton() const {
    return fAnswerPane ? fAnswerPane->GetCancelButton() : nullptr;
}

// Without a content layout to receive it, the given layout is deleted here, so the caller must not
// use its pointer after such a call. A pane given to SetContentPane is left alone in the same
// case.
void KvelUIYesNoWindow::SetContentLayout(KvelUILayout* layout) {
    if (!fContentLayout) {
        delete layout;
        return;
    }
    fContentLayout->SetCenterLayout(layout);
    Relayout();
}

void KvelUIYesNoWindow::SetContentPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy) {
    if (!fContentLayout) return;
    fContentLayout->SetCenterPane(pane, horizontalPolicy, verticalPolicy);
    Relayout();
}

// Alerts.

KvelUIAlertWindow::KvelUIAlertWindow(KvelUIDescription description, uint32_t modalKind)
    : KvelUIYesNoWindow(description, modalKind) {
    BuildBody(1);
}

KvelUIAlertWindow::KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag, const char* collection)
    : KvelUIYesNoWindow(flags, modalKind, classTag, collection) {
    BuildBody(20);
}

KvelUIAlertWindow::KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const uni16string& message,
                                     const uni16string& yesText, const uni16string& cancelText)
    : KvelUIYesNoWindow(flags, modalKind, FourCharCode("null"), nullptr) {
    // The body has to exist before the message is set, since SetMessageText does nothing without a
    // message pane. An empty button text means that the button is not set up here, which is how
    // the two shorter constructors leave theirs out.
    BuildBody(20);
    SetMessageText(message);
    if (!yesText.empty()) SetYesButtonText(yesText, true);
    if (!cancelText.empty()) SetCancelButtonText(cancelText, true);
}

KvelUIAlertWindow::KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const uni16string& message,
                                     const uni16string& yesText)
    : KvelUIAlertWindow(flags, modalKind, message, yesText, uni16string()) {}

KvelUIAlertWindow::KvelUIAlertWindow(uint32_t flags, uint32_t modalKind, const uni16string& message)
    : KvelUIAlertWindow(flags, modalKind, message, uni16string(), uni16string()) {}

// Puts the icon at the left and the message column in the centre. The message takes the top of its
// column and leaves the centre below it free for SetAccessoryPane. The finished body goes into the
// centre of the yes/no window's layout, above the answer buttons, so the base constructor must
// have run Build before.
void KvelUIAlertWindow::BuildBody(int32_t messageHeight) {
    KvelUIPaneWindowPane* content = GetContentPane();
    if (!content) return;
    fIconPane = new KvelUIPaneImage(content, 0, nullptr, nullptr);
    fMessagePane = new KvelUIPaneStaticText(content, 0);
    fMessagePane->SetWordWrap(true);
    // The message keeps this width, so its wrapped height is measured at it.
    fMessagePane->SetSize(400, messageHeight);
    auto* iconColumn = new KvelUIBorderLayout(0, 0);
    iconColumn->SetTopPane(fIconPane, 1, 1);
    fMessageColumn = new KvelUIBorderLayout(0, 12);
    fMessageColumn->SetTopPane(fMessagePane, 2, 0);
    auto* body = new KvelUIBorderLayout(0, 12);
    body->SetLeftLayout(iconColumn);
    body->SetCenterLayout(fMessageColumn);
    SetContentLayout(body);
    // Needs the icon pane made above, so it cannot move to the start.
    SetApplicationIcon();
    // An alert needs a title bar text to be told apart from the window it
    // asks about: the application's name, until one is given.
    if (GetTitle().empty()) SetTitle(KvelSys::GetApplicationName());
}

void KvelUIAlertWindow::WillShow() {
    // The size comes first, because the position over the parent and the check against the screen
    // both depend on it. Texts set after construction are also given their room here.
    SizeToContent();
    PositionOnParent(fShownOver);
    // A question over a window narrower than itself, or near the screen's
    // edge, is still read whole: moved fully onto the screen.
    KvelUIWindowImp* imp = GetImp();
    if (!imp) return;
    const KvelUIRect frame = GetFrameRect();
    const KvelUIRect screen = imp->GetScreenRect(frame);
    int32_t dh = 0, dv = 0;
    // Right and bottom are corrected first, left and top last, so the top left corner wins when
    // the window is larger than the screen. On a screen from 0 to 1000, a frame from 900 to 1300
    // moves by -300 to end at 1000. A frame from 100 to 1300 would then start at -200, so dh
    // becomes -100 and it runs from 0 to 1200.
    if (frame.right > screen.right) dh = screen.right - frame.right;
    if (frame.left + dh < screen.left) dh = screen.left - frame.left;
    if (frame.bottom > screen.bottom) dv = screen.bottom - frame.bottom;
    if (frame.top + dv < screen.top) dv = screen.top - frame.top;
    if (dh == 0 && dv == 0) return;
    SetFrameRect(MakeRect(frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh));
    FrameChanged();
}

void KvelUIAlertWindow::ModalSessionBegan(KvelUIModalizableObject* modalParent) {
    // The cast gives null for a modal parent that is not a window. The alert itself and a hidden
    // window are ruled out as well, as neither gives a useful place to stand over.
    fShownOver = dynamic_cast<KvelUIWindow*>(modalParent);
    if (fShownOver == this || (fShownOver && !fShownOver->IsVisible())) fShownOver = nullptr;
    KvelUIYesNoWindow::ModalSessionBegan(modalParent);
    // WillShow reads fShownOver, so it is set only around the base call and cleared afterwards.
    // The alert thus keeps no pointer to a window that may be gone later.
    fShownOver = nullptr;
}

// The image belongs to this call from here on, and the caller must not delete it: without an icon
// pane it is deleted at once. Null clears the present icon.
void KvelUIAlertWindow::SetIconImage(KvelUIDrawingImage* image) {
    if (!fIconPane) {
        delete image;
        return;
    }
    // The pane takes the picture, and deletes one it cannot show.
    if (image)
        fIconPane->SetImage(image, true);
    else
        fIconPane->ClearImage();
    if (KvelUIPaneWindowPane* content = GetContentPane()) content->Layout();
}

void KvelUIAlertWindow::SetStandardIcon(int32_t kind) {
    // Only kinds 0 to 2 are passed to the source. Any other number, or no source at all, gives
    // null and so removes the present icon.
    SetIconImage(kind >= 0 && kind <= 2 && gStandardIcons ? gStandardIcons(kind) : nullptr);
}

void KvelUIAlertWindow::SetApplicationIcon() {
    KvelUIDrawingImage* image = gApplicationIcon ? gApplicationIcon() : nullptr;
    // Unlike SetStandardIcon, having no image here leaves the present icon in place.
    if (!image) return;
    SetIconImage(image);
    // The pane may have refused the image, so the display size is set only when it really holds
    // one.
    if (fIconPane && fIconPane->GetImage()) fIconPane->SetDisplaySize(64, 64);
}

void KvelUIAlertWindow::SetMessageText(const uni16string& text) {
    if (fMessagePane) fMessagePane->SetText(text);
}

void KvelUIAlertWindow::SetAccessoryPane(KvelUIPane* pane, int32_t horizontalPolicy, int32_t verticalPolicy) {
    if (!fMessageColumn) return;
    // The pane goes into the centre of the message column, below the message. Only the content is
    // laid out again here; the window itself takes its new size in WillShow.
    fMessageColumn->SetCenterPane(pane, horizontalPolicy, verticalPolicy);
    if (KvelUIPaneWindowPane* content = GetContentPane()) content->Layout();
}

// Blocking alerts.

KvelUIBlockingAlertWindow::KvelUIBlockingAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag,
                                                     const char* collection)
    : KvelUIAlertWindow(flags, modalKind, classTag, collection), fLoop(new KvelUIApplicationModalLoop(this)) {}

KvelUIBlockingAlertWindow::~KvelUIBlockingAlertWindow() { delete fLoop; }

// The loop starts only once the window is on the screen, and AllowClose is the place that stops
// it.
void KvelUIBlockingAlertWindow::DidShow() { fLoop->Run(); }

bool KvelUIBlockingAlertWindow::AllowClose() {
    // The base class is asked first, so a refused close leaves the loop running along with the
    // window that is still open.
    if (!KvelUIAlertWindow::AllowClose()) return false;
    fLoop->Stop();
    return true;
}

// The save-changes alert.

namespace {

uni16string SaveChangesText(const char* key) {
    return KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("wind"), FourCharCode("scha"), key,
                                                             "KvelUIFramework");
}

}  // namespace

KvelUISaveChangesAlertWindow::KvelUISaveChangesAlertWindow(uint32_t flags, uint32_t modalKind, uint32_t classTag)
    : KvelUIAlertWindow(flags, modalKind, classTag, nullptr) {
    SetMessageText(SaveChangesText("SAVE CHANGES"));
    SetYesButtonText(SaveChangesText("SAVE"), true);
    SetCancelButtonText(SaveChangesText("CANCEL"), true);
    SetNoButtonText(SaveChangesText("DONT SAVE"));
    // The texts are set first, so that the no button can be looked up and SizeToContent measures
    // the final wording. The focus goes to the no button while the yes button is the default.
    SetFocusPane(GetNoButton());
    SizeToContent();
}

// An empty name brings back the general question. Otherwise the name replaces the placeholder
// after the text has been localized, so each translation can put it where its grammar needs it.
void KvelUISaveChangesAlertWindow::SetDocumentName(const uni16string& name) {
    if (name.empty()) {
        SetMessageText(SaveChangesText("SAVE CHANGES"));
        return;
    }
    SetMessageText(KvelSys::Core::ReplaceAll(SaveChangesText("SAVE CHANGES TO __DOCUMENT_NAME__"),
                                             u"__DOCUMENT_NAME__", name));
}

}  // namespace KvelUI
