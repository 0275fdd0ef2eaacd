#pragma once
// The lists of fonts the engine's font picker shows besides the installed
// fonts: those used in an editable document and those used on one page. The
// editor installs a FontPickerToolFactory in place of the engine's own,
// which makes only the tool of the installed fonts.
//
// A tool is made for a document or a page content that lives when it is
// made; it follows the document's end and then lists nothing, so that a
// picker that keeps a tool too long never reaches a document that is gone.
#include <functional>
#include <memory>

#include "ChangesNotifier.h"
#include "GOVFontPickerTool.h"
#include "Listener.h"

namespace KvelDoc {

class CollectFontsVisitor;
class Document;
class PageContent;

class FontPickerToolFactory : public GOVFontPickerToolFactory {
public:
    // The tool of the editable document in the front window; absent while
    // there is none.
    GotFontPickerToolHolder MakeDocumentTool() override;
    // The tool of the current content when that is a page's; absent for a
    // form's content or none.
    GotFontPickerToolHolder MakePageTool() override;
};

// Writes the document's edits into its engine document before a tool lists
// its fonts, keeping the undo history. None by default.
using FontListingCommit = std::function<void(Document&)>;
void SetFontListingCommit(FontListingCommit commit);

// What the document and page tools share: the font list made once, on the
// first GetFonts, from the fonts the walk of the engine objects meets; and
// the watch of the document's end.
class ListedFontsTool : public GotFontPickerTool {
public:
    ~ListedFontsTool() override;

    void SetClient(GotFontPickerClient* client) override { fClient = client; }
    // Empty once the document has ended.
    const GTable<GotFont*>& GetFonts() override;
    // Tells the client, when there is one.
    void SelectFont(const GotFont& font) override;
    // The document's and the page's fonts have no options.
    void SetOptionFlag(bool) override {}
    bool GetOptionFlag() const override { return false; }
    void SetUniqueOnly(bool) override {}
    bool GetUniqueOnly() const override { return false; }

    bool IsCollected() const { return fCollected; }
    // Whether the document of the tool has ended.
    bool IsSourceGone() const;

protected:
    explicit ListedFontsTool(Document* document);
    // Runs the visitor over what the tool lists.
    virtual void Collect(CollectFontsVisitor& visitor) = 0;
    virtual bool IsSourceAlive() const = 0;
    Document* GetDocument() const { return fDocument; }

private:
    void DeleteFonts();

    // Hears the document's closing, while its engine document is still
    // there.
    class ClosingWatch : public DocumentListener {
    public:
        explicit ClosingWatch(ListedFontsTool& tool) : fTool(tool) {}
        void DocumentChanged(Document* document, const DocumentChanges& changes) override;

    private:
        ListedFontsTool& fTool;
    };
    // Registered with the document itself: the registration ends with the
    // document, also when its closing was never delivered.
    class LifeWatch : public KvelSys::Listener {
    public:
        bool ListenToMessage(KvelSys::Broadcaster*, uint32_t, KvelSys::BroadcastParameter*) override { return true; }
        bool IsListening() const { return !fBroadcasters.empty(); }
    };

    Document* fDocument;
    GotFontPickerClient* fClient = nullptr;
    GTable<GotFont*> fFonts;
    bool fCollected = false;
    bool fClosed = false;
    ClosingWatch fClosingWatch{*this};
    LifeWatch fLifeWatch;
};

class DocumentFontPickerTool : public ListedFontsTool {
public:
    explicit DocumentFontPickerTool(Document& document);

private:
    void Collect(CollectFontsVisitor& visitor) override;
    bool IsSourceAlive() const override { return true; }
};

class PageFontPickerTool : public ListedFontsTool {
public:
    // The content of a page of a document.
    explicit PageFontPickerTool(PageContent& content);

private:
    void Collect(CollectFontsVisitor& visitor) override;
    bool IsSourceAlive() const override { return !fContent.expired(); }

    std::weak_ptr<PageContent> fContent;
};

}  // namespace KvelDoc
