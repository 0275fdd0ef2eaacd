#pragma once
// Opening and inserting files of every kind without the commands knowing
// the kinds: modules register a handler per MIME type, and the open and
// insert commands hand a chosen file to the handler of its type. Opening
// makes a new document of the file; inserting adds the file's contents to a
// document that is open already.
//
// The registry is process-wide and used from the main thread only.
#include <map>
#include <memory>

#include "DocumentHooks.h"
#include "FileSpec.h"
#include "Uni16String.h"

namespace KvelDoc {

class Document;

class FileHandler {
public:
    FileHandler() = default;
    FileHandler(const FileHandler&) = delete;
    FileHandler& operator=(const FileHandler&) = delete;
    virtual ~FileHandler();
};

class OpenFileHandler : public FileHandler {
public:
    // A new document owned by the caller, or null.
    virtual Document* Open(const KvelSys::FileSpec& file, const OpenOptions& options) = 0;
};

class InsertFileHandler : public FileHandler {
public:
    // True when the file was inserted.
    virtual bool Insert(const KvelSys::FileSpec& file, Document& target) = 0;
};

// What a window handler gives: an object that provides a window. No module
// registers one.
class WindowProvider {
public:
    virtual ~WindowProvider();
};

class WindowFileHandler : public FileHandler {
public:
    virtual WindowProvider* Open(const KvelSys::FileSpec& file) = 0;
};

class FileHandlerRegistry {
public:
    template <typename Handler>
    using Table = std::map<KvelSys::Core::uni16string, std::shared_ptr<Handler>>;

    static FileHandlerRegistry& Instance();

    Table<OpenFileHandler>& GetOpenHandlers() { return fOpenHandlers; }
    Table<WindowFileHandler>& GetWindowHandlers() { return fWindowHandlers; }
    Table<InsertFileHandler>& GetInsertHandlers() { return fInsertHandlers; }

private:
    FileHandlerRegistry() = default;

    Table<OpenFileHandler> fOpenHandlers;
    Table<WindowFileHandler> fWindowHandlers;
    Table<InsertFileHandler> fInsertHandlers;
};

// The registry owns the handler; a handler registered under the type
// before is released.
void RegisterOpenHandler(const KvelSys::Core::uni16string& mimeType, OpenFileHandler* handler);
void RegisterInsertHandler(const KvelSys::Core::uni16string& mimeType, InsertFileHandler* handler);

// The file's type by its first bytes, else by its extension; none for a
// folder or a file that is not there. The handler of the type gets the
// file; without one the answer is null (false) and nothing is called. The
// handler's exceptions pass.
Document* OpenFile(const KvelSys::FileSpec& file, const OpenOptions& options);
WindowProvider* OpenFileInWindow(const KvelSys::FileSpec& file);
bool InsertFile(const KvelSys::FileSpec& file, Document& target);

// The MIME type the dispatch finds for the file; empty for none.
KvelSys::Core::uni16string GetFileMimeType(const KvelSys::FileSpec& file);

}  // namespace KvelDoc
