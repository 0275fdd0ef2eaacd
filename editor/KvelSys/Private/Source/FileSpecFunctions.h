#pragma once
// Operations that change the file system, made on file specifications by a
// small object that keeps the error code of the last failure. None throws.
//
// Modes of Rename, RenameFolder and Copy when the target exists: 0 leaves
// everything as it is and answers false; 1 replaces the target (Rename in one
// step, so a failed move keeps the old target; RenameFolder cannot replace
// and fails); 2 moves the existing target to the trash first.
//
// Mode bits and times are the POSIX ones; four-character type and creator
// codes are not recorded.
#include <cstdint>
#include <ctime>
#include <string>

#include "FileSpec.h"

namespace KvelSys {

class FileType;

class FileSpecFunctionsBase {
public:
    virtual ~FileSpecFunctionsBase();
};

class FileSpecFunctions : public FileSpecFunctionsBase {
public:
    FileSpecFunctions();
    ~FileSpecFunctions() override;

    // An unset file gives 1616, an existing item 183.
    bool CreateEmptyFile(FileSpec& file);
    bool CreateFileWithType(FileSpec& file, uint32_t type);
    bool CreateFileWithTypeAndCreator(FileSpec& file, uint32_t creator, uint32_t type);
    bool CreateFileOfType(FileSpec& file, const FileType* type);
    // True when the file exists; the codes are not kept.
    bool SetTypeAndCreator(FileSpec& file, uint32_t type, uint32_t creator);
    // Both 0; false.
    bool GetTypeAndCreator(FileSpec& file, uint32_t& type, uint32_t& creator);
    // 0 when the file cannot be opened for reading.
    int64_t GetFileSize(FileSpec& file);
    // Gives the owner write permission.
    bool ClearReadOnly(FileSpec& file);
    // UTC seconds since 1970 of the last write; -1 for a missing item.
    int64_t GetModificationTime(FileSpec& file);
    // In local time; all fields 0 when the time is -1.
    std::tm GetModificationTimeLocal(FileSpec& file);
    // The permission bits, 0 when the item cannot be examined.
    uint32_t GetPermissions(FileSpec& file);
    // Adds owner permissions: 4 read, 2 write, 1 execute.
    bool AddPermissions(FileSpec& file, uint32_t bits);
    // A folder (or a link to one) gives 267, a missing item 2. A symbolic
    // link to a file is removed itself, never what it leads to.
    bool Delete(FileSpec& file, bool toTrash);
    // The contents, and the folder itself unless keepFolder. Symbolic links
    // inside are removed as links: nothing outside the folder is touched.
    bool DeleteFolder(FileSpec& folder, bool toTrash, bool keepFolder);
    bool Rename(FileSpec& file, const uni16string& newName, int32_t mode);
    bool RenameTo(FileSpec& file, const FileSpec& other, int32_t mode);
    // On success the file specification is cleared.
    bool RenameFolder(FileSpec& folder, const uni16string& newName, int32_t mode);
    bool RenameFolder(FileSpec& folder, const std::string& newName, int32_t mode);
    // A target folder (which must exist) receives the file under its name.
    bool Copy(FileSpec& file, const FileSpec& target, int32_t mode);
    // Changes `name` to "stem n.ext" with the first free n (from 1, or from a
    // random start) unless the name itself is free and tested first.
    void MakeUniqueName(const FileSpec& folder, uni16string& name, bool isFile, bool randomStart, bool skipFirstTest);

    // The MIME type of the file, null for none or for a folder. Mode 1 asks
    // the leading bytes first and then the extension, mode 0 the other way
    // round, any other mode the extension only; XML is refined further.
    const char* GetMimeType(FileSpec& file, int32_t mode);
    // By the first (at most 100) bytes; null when none matches or the file
    // cannot be read.
    const char* GetMimeTypeFromSignature(FileSpec& file);
    const char* GetMimeTypeFromExtension(FileSpec& file);

    // Aliases are symbolic links on this system.
    bool IsAlias(FileSpec& file);
    // The file an alias leads to, through every link of a chain: false, and
    // the file spec unchanged, when a link is broken, the chain loops or is
    // longer than 40 links. What is no alias stays as it is (true).
    bool ResolveAlias(FileSpec& file);

    int32_t GetLastError() const { return fLastError; }

private:
    bool Fail(int32_t code);
    bool Store(int error, const std::string& path);

    int32_t fLastError;
};

}  // namespace KvelSys
