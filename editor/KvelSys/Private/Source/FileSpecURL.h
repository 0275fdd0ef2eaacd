#pragma once
// A location as a URL: scheme, host and path segments, absolute or
// relative, naming a file or a folder. Converts local FileSpecs
// to "file" and "smb" URLs and back, makes and parses the text (segments
// as percent-escaped UTF-8), and relates URLs to each other.
//
// Local paths are POSIX paths, so a "file" URL has no volume segment:
// /dir/a b.pdf is file:///dir/a%20b.pdf. A URL that names another machine's
// share, or whose first segment is a drive ("C:"), has a local path only
// when this machine shares the folder itself.
#include <cstdint>
#include <string>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {

class FileSpecURL : public FileSpecBase {
public:
    static const char kSchemeFile[];
    static const char kSchemeSMB[];

    FileSpecURL();
    FileSpecURL(const FileSpecURL& other);
    explicit FileSpecURL(const std::string& text);
    explicit FileSpecURL(const uni16string& text);
    FileSpecURL& operator=(const FileSpecURL& other);
    ~FileSpecURL() override;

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

    // Text starting with "/" fails; otherwise its segments are appended to
    // the folder of the URL (a trailing "/" makes it a folder URL).
    bool AppendRelativePath(const std::string& text, bool create);
    bool IsRelative() const { return fRelative; }

    void SetURL(const std::string& text);
    bool operator==(const FileSpecURL& other) const;
    bool operator!=(const FileSpecURL& other) const { return !(*this == other); }

    int32_t GetSegmentCount() const { return static_cast<int32_t>(fSegments.size()); }
    // Empty outside the segments.
    uni16string GetSegment(int32_t index) const;
    const std::string& GetScheme() const { return fScheme; }
    // False, nothing changed, for a scheme on a relative URL.
    bool SetScheme(const std::string& scheme);
    bool SetHost(const uni16string& host);
    // The host of the authority without a user ("...@") or a port.
    uni16string GetHost() const;

    bool FromFileSpec(const FileSpec& file);
    bool ToFileSpec(FileSpec& file, bool create) const;
    bool MakeRelativeTo(const FileSpecURL& base);
    bool ResolveAgainst(const FileSpecURL& base);
    bool MapFromLocalRoot(const FileSpec& file, const FileSpec& localRoot, const FileSpecURL& urlRoot);

protected:
    uni16string NameText() const override;

private:
    std::string MakeText() const;
    void AppendPath(const std::string& path);
    void CopyFrom(const FileSpecURL& other);
    void ClearAuthority();

    bool fFolder = true;
    bool fRelative = false;
    std::string fScheme;
    uni16string fUser;
    uni16string fPassword;
    uni16string fHost;
    int32_t fPort = -1;
    std::vector<uni16string> fSegments;
    mutable std::string fText;
};

// The non-empty names of a "/"-separated path, in order.
std::vector<uni16string> SplitSegments(const uni16string& path);
// Segments compared as the file system of a share does: ignoring case.
bool SameSegmentIgnoringCase(const uni16string& a, const uni16string& b);

}  // namespace KvelSys
