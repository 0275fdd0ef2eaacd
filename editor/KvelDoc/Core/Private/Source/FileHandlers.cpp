/*
 * Routes a file to the handler registered for its MIME type. Opening, opening in a window and
 * inserting each have a table in the one process-wide registry, and the shared lookup takes the
 * type from the file itself before it searches the table. Registration has to come before the file
 * is handed in: a type without an entry at that moment gives null or false.
 */
#include "FileHandlers.h"

#include "FileSpecFunctions.h"
#include "Uni16Conversions.h"

namespace KvelDoc {

namespace {

// Content first, then the extension.
constexpr int32_t kMimeTypeContentFirst = 1;

template <typename Handler>
std::shared_ptr<Handler> FindFileHandler(const FileHandlerRegistry::Table<Handler>& table,
                                         const KvelSys::FileSpec& file) {
    const KvelSys::Core::uni16string type = GetFileMimeType(file);
    if (type.empty()) return nullptr;
    const auto found = table.find(type);
    // The shared pointer is copied out of the table, so the handler lives until its call returns,
    // even when another one is registered under the same type meanwhile.
    return found == table.end() ? nullptr : found->second;
}

}  // namespace

FileHandler::~FileHandler() = default;
WindowProvider::~WindowProvider() = default;

FileHandlerRegistry& FileHandlerRegistry::Instance() {
    static FileHandlerRegistry registry;
    return registry;
}

void RegisterOpenHandler(const KvelSys::Core::uni16string& mimeType, OpenFileHandler* handler) {
    FileHandlerRegistry::Instance().GetOpenHandlers()[mimeType] = std::shared_ptr<OpenFileHandler>(handler);
}

void RegisterInsertHandler(const KvelSys::Core::uni16string& mimeType, InsertFileHandler* handler) {
    FileHandlerRegistry::Instance().GetInsertHandlers()[mimeType] = std::shared_ptr<InsertFileHandler>(handler);
}

KvelSys::Core::uni16string GetFileMimeType(const KvelSys::FileSpec& file) {
    KvelSys::FileSpec copy(file);
    KvelSys::FileSpecFunctions functions;
    const char* type = functions.GetMimeType(copy, kMimeTypeContentFirst);
    // The text is converted while the local copy and functions object still exist, so the returned
    // string doesn't depend on who owns the characters.
    return type ? AnsiStringToUni16(type) : KvelSys::Core::uni16string();
}

Document* OpenFile(const KvelSys::FileSpec& file, const OpenOptions& options) {
    const auto handler = FindFileHandler(FileHandlerRegistry::Instance().GetOpenHandlers(), file);
    return handler ? handler->Open(file, options) : nullptr;
}

WindowProvider* OpenFileInWindow(const KvelSys::FileSpec& file) {
    const auto handler = FindFileHandler(FileHandlerRegistry::Instance().GetWindowHandlers(), file);
    return handler ? handler->Open(file) : nullptr;
}

bool InsertFile(const KvelSys::FileSpec& file, Document& target) {
    const auto handler = FindFileHandler(FileHandlerRegistry::Instance().GetInsertHandlers(), file);
    return handler ? handler->Insert(file, target) : false;
}

}  // namespace KvelDoc
