#pragma once
// A document of the UI framework: a commander shown by one or more windows,
// with a name, a modified state and a has-file state. It answers the
// standard document commands, asks whether to save changes before its last
// window goes, and deletes itself later on the UI thread once its last
// window closed. The document kept in a file on disk adds the file. Every
// document is listed in one process-wide list, announced by 'adoc' and
// 'pdoc' on the document-list broadcaster.
#include <cstdint>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "FileSpec.h"
#include "KvelUICommander.h"
#include "Listener.h"
#include "Uni16String.h"

// The Win32 headers name a macro after the document's window hook; the
// UI's Win32 code makes its windows with CreateWindowExW only.
#ifdef CreateWindow
#undef CreateWindow
#endif

namespace KvelUI {

class KvelUIDocument;
class KvelUIEvent;
class KvelUIWindow;

using BroadcastDocumentParameter = KvelSys::BroadcastSingleParameter<KvelUIDocument*>;

class KvelUIDocument : public KvelUICommander, public KvelSys::Listener {
public:
    // Names hold at most this many 16-bit units; longer names are cut at a
    // whole character.
    static constexpr size_t kMaximumNameLength = 255;

    // Named by the localised "UNTITLED", a blank and the untitled counter,
    // which then goes up by one.
    KvelUIDocument();
    explicit KvelUIDocument(const KvelSys::Core::uni16string& name);
    KvelUIDocument(const KvelUIDocument&) = delete;
    KvelUIDocument& operator=(const KvelUIDocument&) = delete;
    // Leaves the list ('pdoc' first), then closes the windows left.
    ~KvelUIDocument() override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override {
        return true;
    }

    // The document's hooks.
    virtual KvelUIWindow* MakeWindow();
    virtual bool CanCloseWindow(KvelUIWindow* window);
    virtual bool CanClose();
    virtual bool IsModifiedHook() const { return false; }
    virtual bool HasFileHook() const { return false; }
    virtual bool SuppressSaveChangesAlert() { return false; }
    virtual KvelUIWindow* CreateWindow() { return nullptr; }
    virtual void WindowRemoved(KvelUIWindow* window) {}
    virtual bool CanSaveAs() { return true; }
    virtual bool PrepareSave() { return true; }
    virtual bool WriteFile() { return true; }
    virtual void DidSave() {}
    virtual bool SaveAs() { return true; }
    virtual void AllWindowsClosed() {}

    // The commander.
    void ModalStateBegan() override;
    void ModalStateEnded() override;
    KvelUIModalizableObject* GetModalParent(KvelUIModalizerObject* modalizer) override;
    void HandleModalResult(KvelUIModalizerObject* modalizer) override;
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;
    bool CanJoinWindowChain() override { return true; }

    // Windows; called by KvelUIWindow::SetDocument.
    void AddWindow(KvelUIWindow* window);
    void RemoveWindow(KvelUIWindow* window);
    // A window deleted while it still showed the document.
    void ForgetWindow(KvelUIWindow* window);
    const std::vector<KvelUIWindow*>& GetWindows() const { return fWindows; }
    KvelUIWindow* GetFrontWindow() const;

    void SetName(const KvelSys::Core::uni16string& name);
    const KvelSys::Core::uni16string& GetName() const { return fName; }
    // The same as the name.
    const KvelSys::Core::uni16string& GetTitle() const { return fName; }
    void SetTitle(const KvelSys::Core::uni16string& title) { SetName(title); }

    // The hook or the stored flag; documents with a history of their own
    // answer more.
    virtual bool IsModified() const { return IsModifiedHook() || fModified; }
    bool GetModifiedFlag() const { return fModified; }
    virtual void SetModified(bool modified);
    bool HasFile() const { return HasFileHook() || fHasFile; }
    void SetHasFile(bool value) { fHasFile = value; }
    void SetDeleteWithLastWindow(bool on) { fDeleteWithLastWindow = on; }
    bool GetDeleteWithLastWindow() const { return fDeleteWithLastWindow; }

    bool Save();
    void CloseAllWindows();
    void AskSaveChanges();
    // Deaf, and a 'deld' posted that deletes the document; posted once
    // however often it is asked for.
    void DeferredDelete();
    bool IsDeletePending() const { return fDeletePending; }

    // Whether the document is listed (alive).
    static bool IsLiveDocument(const KvelUIDocument* document);

protected:
    void UpdateWindowTitles();

private:
    // Hears the end of a save-changes session the application held for a
    // document without windows.
    class AnswerNotifier : public KvelUIModalizableObjectNotifier {
    public:
        explicit AnswerNotifier(KvelUIDocument* document) : fDocument(document) {}
        void ModalSessionEnded(KvelUIModalizerObject* modalizer) override;

    private:
        KvelUIDocument* fDocument;
    };

    void List();

    std::vector<KvelUIWindow*> fWindows;
    KvelSys::Core::uni16string fName;
    bool fDeleteWithLastWindow = true;
    bool fModified = false;
    bool fHasFile = false;
    bool fDeletePending = false;
    bool fDestroying = false;
    // A save-changes question is open: a second close asks nothing more.
    bool fAsking = false;
    // Tells this document apart from a later one made at the same address.
    uint64_t fSerial = 0;
    AnswerNotifier fAnswerNotifier{this};
};

class KvelUIDocumentOnDisk : public KvelUIDocument {
public:
    KvelUIDocumentOnDisk() = default;
    explicit KvelUIDocumentOnDisk(const KvelSys::Core::uni16string& name) : KvelUIDocument(name) {}
    ~KvelUIDocumentOnDisk() override;

    KvelUIWindow* MakeWindow() override;
    void DidSave() override;
    bool SaveAs() override;
    // Where a subclass asks the user for a file and saves there.
    virtual void ChooseFileAndSave() {}

    const KvelSys::FileSpec& GetFile() const { return fFile; }
    // Binds the document to the file, takes the file's name as its name and
    // shows the file in every window.
    virtual void SetFile(const KvelSys::FileSpec& file);
    // Ends the document at once: it must have been made with new. A 'deld'
    // still queued for it then does nothing.
    virtual void Close();

private:
    KvelSys::FileSpec fFile;
};

// The document list, in creation order; callers walk it from the last index
// down until DocumentAt gives null.
int32_t LastDocumentIndex();
KvelUIDocument* DocumentAt(int32_t index);
// 'adoc' and 'pdoc' with a BroadcastDocumentParameter.
KvelSys::Broadcaster& GetDocumentListBroadcaster();

}  // namespace KvelUI
