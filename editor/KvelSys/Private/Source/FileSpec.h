#pragma once
// Names of files and folders: an absolute POSIX path kept as the folder that
// holds the item and the item's name, with a folder flag. Questions about the
// item ask the file system when they are asked; none of them throws: they
// answer false and keep the error code of the last question.
//
// Full path: folder path, "/" and name, except that a folder path ending in
// "/" (the root) takes the name directly. A folder specification keeps its
// own path as the folder path and an empty name, so its full path ends in
// "/"; the root "/" is a folder specification with full path "/".
//
// Error codes are those the callers test for: 2 file not found, 3 path not
// found, 5 access denied, 21 device not ready, 53 network path not found,
// 123 invalid name (see PlatformErrorCode). 8-bit texts are in the system
// code page unless a name says UTF-8.
//
// There are no drive letters, server shares or network log-ons on this
// system: IsUNC is false, the share functions leave a specification unset
// and answer false.
#include <cstdint>
#include <string>

#include "Uni16String.h"

namespace KvelSys {

using Core::uni16string;

// Whether the application's user interface runs (false until it says so).
void SetInteractive(bool interactive);
bool IsInteractive();

class FileSpecBase {
public:
    FileSpecBase(int32_t lengthLimit, int32_t secondLengthLimit);
    FileSpecBase(const FileSpecBase&) = default;
    FileSpecBase& operator=(const FileSpecBase&) = default;
    virtual ~FileSpecBase();

    // The name becomes its base name.
    virtual void RemoveExtension();
    virtual void ClearName() = 0;
    // Sets the name (quotes removed) without testing it.
    virtual void SetName(const uni16string& name) = 0;
    virtual void SetName(const std::string& name) = 0;
    // Inserts text between the base name and the extension.
    virtual void AppendToBaseName(const uni16string& text);
    virtual void AppendToBaseName(const std::string& text);
    virtual bool MoveUp() = 0;
    virtual bool SetToFolder() = 0;
    virtual bool MoveDown(const uni16string& folder, bool create) = 0;
    virtual bool MoveDown(const std::string& folder, bool create) = 0;
    virtual bool MoveToSibling(const uni16string& folder, bool create);
    virtual bool MoveToSibling(const std::string& folder, bool create);
    virtual bool SetFileName(const uni16string& name) = 0;
    virtual bool SetFileName(const std::string& name) = 0;
    virtual bool IsSet() const = 0;
    virtual void Clear() = 0;
    virtual bool Exists() = 0;
    virtual bool HasSubfolder(const std::string& name) = 0;
    virtual bool HasSubfolder(const uni16string& name) = 0;
    virtual bool IsFolder() = 0;
    virtual bool IsVisible() = 0;
    virtual bool GetName(char* buffer, int32_t size) const = 0;
    virtual bool GetName(char16_t* buffer, int32_t size) const = 0;
    virtual bool GetFolderName(char* buffer, int32_t size) const = 0;
    virtual bool GetFolderName(char16_t* buffer, int32_t size) const = 0;
    virtual void GetPath(uni16string& path) const = 0;
    // The full path as UTF-8.
    virtual void GetPath(std::string& path) const = 0;
    virtual bool SetLengthLimit(int32_t limit);
    virtual bool SetSecondLengthLimit(int32_t limit);

    // The name, or empty and false for folders and unset specifications.
    bool GetName(uni16string& name) const;
    bool GetName(std::string& name) const;
    bool GetFolderName(uni16string& name) const;
    bool GetFolderName(std::string& name) const;
    // The name cut at its last dot (no dot: all base, empty extension);
    // false when there is no name or a part does not fit `size` units
    // (with its terminator).
    bool SplitName(char16_t* extension, char16_t* base, int32_t size) const;
    bool GetBaseName(char16_t* buffer, int32_t size) const;
    bool GetBaseName(uni16string& base) const;
    bool GetExtension(char16_t* buffer, int32_t size) const;
    bool GetExtension(uni16string& extension) const;
    bool GetExtension(std::string& extension) const;
    // The name becomes name, dot, extension. Too long for the length limit:
    // mode 0 keeps the name, mode 1 shortens the name, mode 2 the extension
    // (nothing of it left: the name alone). True only when nothing was cut.
    bool AddExtension(const uni16string& extension, int32_t mode);
    bool AddExtension(const std::string& extension, int32_t mode);
    // Replaces an extension (or adds one with force), as AddExtension does.
    bool SetExtension(const uni16string& extension, bool force, int32_t mode);
    bool SetExtension(const std::string& extension, bool force, int32_t mode);
    // The full path; false and an empty buffer when it needs `size` or more.
    bool GetPath(char16_t* buffer, int32_t size) const;
    bool GetPath(char* buffer, int32_t size) const;

    int32_t LengthLimit() const { return fLengthLimit; }

protected:
    // The name as the extension operations see it.
    virtual uni16string NameText() const = 0;

private:
    // Sets stem, dot, extension within the length limit (mode as above).
    bool SetNameWithExtension(const uni16string& stem, const uni16string& extension, int32_t mode);

    int32_t fLengthLimit;
    int32_t fSecondLengthLimit;
};

class FileSpecURL;

class FileSpec : public FileSpecBase {
public:
    FileSpec();
    FileSpec(const FileSpec& other);
    FileSpec& operator=(const FileSpec& other);
    explicit FileSpec(const uni16string& path);
    explicit FileSpec(const std::string& path);
    ~FileSpec() override;

    void ClearName() override;
    void SetName(const uni16string& name) override;
    void SetName(const std::string& name) override;
    bool MoveUp() override;
    bool SetToFolder() override;
    bool MoveDown(const uni16string& folder, bool create) override;
    bool MoveDown(const std::string& folder, bool create) override;
    bool SetFileName(const uni16string& name) override;
    bool SetFileName(const std::string& name) override;
    bool IsSet() const override;
    void Clear() override;
    bool Exists() override;
    bool HasSubfolder(const std::string& name) override;
    bool HasSubfolder(const uni16string& name) override;
    bool IsFolder() override;
    bool IsVisible() override;
    bool GetName(char* buffer, int32_t size) const override;
    bool GetName(char16_t* buffer, int32_t size) const override;
    bool GetFolderName(char* buffer, int32_t size) const override;
    bool GetFolderName(char16_t* buffer, int32_t size) const override;
    void GetPath(uni16string& path) const override;
    void GetPath(std::string& path) const override;
    using FileSpecBase::GetFolderName;
    using FileSpecBase::GetName;
    using FileSpecBase::GetPath;

    // Shares do not exist here: these clear the file specification and give false.
    virtual bool SetToNetworkShare(const uni16string& share, const uni16string& ignored, const FileSpecURL& url);
    virtual bool SetToLocalShare(const uni16string& share);
    virtual bool SetToLocalShare(const std::string& share);
    virtual bool IsDirectory();
    // No write permission for anyone.
    virtual bool IsReadOnly();
    // A symbolic link (the item itself, not what it leads to).
    virtual bool IsAlias();

    // Parses the path (relative ones against the current folder) and
    // refreshes; an unparsable path clears the file specification. False then.
    bool SetPath(const uni16string& path);
    // Asks the file system about the item: a missing folder on the way
    // (3), no access (5) and the like clear the file specification; a missing
    // item (2) keeps it; an existing folder turns it into a folder
    // specification.
    void Refresh();
    // Valid until the next change of the file specification.
    const char16_t* GetFullPath() const;
    const char* GetFullPathUtf8() const;
    bool IsRoot() const;
    bool IsUNC() const;
    bool GetShareRoot(uni16string& root) const;
    int32_t GetLastError() const { return fLastError; }
    const uni16string& FolderPath() const { return fFolderPath; }

    bool operator==(const FileSpec& other) const;
    bool operator!=(const FileSpec& other) const { return !(*this == other); }
    bool operator<(const FileSpec& other) const;

protected:
    uni16string NameText() const override { return fName; }

private:
    uni16string ComputeFullPath() const;
    void BecomeFolder();

    bool fIsFolder = false;
    int32_t fLastError = 0;
    uni16string fFolderPath;
    uni16string fName;
    mutable std::string fUtf8Path;
    mutable uni16string fFullPath;
};

// 0 for a name valid on every system; -1 empty, 256 units and more, or
// holding a zero unit; the offending unit (another control unit,
// \ | " * / : < > ?, a colon other than
// of ":AFP_Resource" and ":AFP_AfpInfo"); 46 for dots only; -2 CLOCK$,
// -3 AUX, -4 CON, -5 NUL, -6 PRN, -6 - n COMn, -15 - n LPTn (n 1 to 9) for
// a reserved device name before the first dot.
int32_t ValidateFileName(const uni16string& name);
// Folder part and last component (a trailing "/" ignored); false when the
// path has no "/" before its last unit. The root's folder part is "/".
bool SplitPath(const uni16string& path, uni16string& folder, uni16string& last);
// Without long-path prefixes here: folder path, "/" and name.
uni16string MakeLongPath(const uni16string& folder, const uni16string& name);
// Network drives and shares do not exist here: empty, false.
uni16string UNCToLocalPath(const uni16string& path);
bool IsLocalShare(const uni16string& share, const uni16string& host);
// Whether the host name resolves (for TCP streams) to that IPv4 address.
bool HostHasAddress(const std::string& host, const std::string& address);
// The computer's host name, or "localhost".
std::string GetHostName();

namespace Core {
// The error code of a file-system question from the errno of the failing
// call on `path` (ENOENT tells 2 from 3 by the item's folder).
int32_t PlatformErrorCode(int error, const std::string& path);
}  // namespace Core

}  // namespace KvelSys

// The local path of a UNC path on this computer: there are none, so 1 (not
// this computer's) for any path, 2 without a path and 3 without a buffer.
int32_t LocalPathOfUNC(const char* path, char* buffer, int32_t size, void* shareInformation);
