#pragma once
// A document of the UI framework: its title and modified flag; and the one
// kept in a file on disk, with its file specification. Windows are not
// kept here: nothing is shown for a document without a window system.
#include "FileSpec.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIDocument {
public:
    KvelUIDocument() = default;
    explicit KvelUIDocument(const KvelSys::Core::uni16string& title) : fTitle(title) {}
    KvelUIDocument(const KvelUIDocument&) = delete;
    KvelUIDocument& operator=(const KvelUIDocument&) = delete;
    virtual ~KvelUIDocument();

    const KvelSys::Core::uni16string& GetTitle() const { return fTitle; }
    virtual void SetTitle(const KvelSys::Core::uni16string& title) { fTitle = title; }
    // The stored flag; documents with a history of their own answer more.
    virtual bool IsModified() const { return fModified; }
    bool GetModifiedFlag() const { return fModified; }
    virtual void SetModified(bool modified) { fModified = modified; }

private:
    KvelSys::Core::uni16string fTitle;
    bool fModified = false;
};

class KvelUIDocumentOnDisk : public KvelUIDocument {
public:
    KvelUIDocumentOnDisk() = default;
    explicit KvelUIDocumentOnDisk(const KvelSys::Core::uni16string& title) : KvelUIDocument(title) {}
    ~KvelUIDocumentOnDisk() override;

    bool HasFile() const { return fHasFile; }
    void SetHasFile(bool value) { fHasFile = value; }
    const KvelSys::FileSpec& GetFile() const { return fFile; }
    // Binds the document to the file and takes the file's name as title.
    virtual void SetFile(const KvelSys::FileSpec& file);
    // Ends the document: a document closed is deleted, so it must have been
    // made with new.
    virtual void Close();

private:
    KvelSys::FileSpec fFile;
    bool fHasFile = false;
};

}  // namespace KvelUI
