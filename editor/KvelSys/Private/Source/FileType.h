#pragma once
// The process-wide registry of file kinds: each kind lists its file-name
// extensions, MIME types and four-character type and creator codes, and a
// description for the user. Kinds are registered under a 32-bit key (a small
// number or a four-character code); the default table is registered the
// first time a kind is looked up while the registry is still empty.
//
// Type and creator codes of files are not recorded on this system, so
// matching decides by the extension (and in mode 2 by the content first).
//
// The kinds 419, 1176 and 1433 carry type codes of our own: 'PmDc', 'PmNt'
// and 'PmCt'.
//
// The registry is not locked: kinds are registered and looked up on the UI
// thread.
#include <cstdint>
#include <string>
#include <vector>

#include "FileSpec.h"

namespace KvelSys {

class FileType {
public:
    // Matching modes.
    enum { MatchLenient = 0, MatchStrict = 1, MatchContent = 2 };

    FileType();
    virtual ~FileType();

    // Each appends unless the value is already listed.
    void AddExtension(const uni16string& extension);
    void AddExtension(const std::string& extension);
    void AddMimeType(const std::string& mimeType);
    void AddTypeCode(uint32_t code);
    void AddCreatorCode(uint32_t code);
    void SetDescription(const uni16string& description) { fDescription = description; }

    // The first code, null when there is none.
    const uint32_t* GetTypeCode() const;
    const uint32_t* GetCreatorCode() const;
    const std::vector<uint32_t>& TypeCodes() const { return fTypeCodes; }
    const std::vector<uint32_t>& CreatorCodes() const { return fCreatorCodes; }
    const std::vector<std::string>& MimeTypes() const { return fMimeTypes; }
    const std::vector<uni16string>& Extensions() const { return fExtensions; }
    const uni16string& Description() const { return fDescription; }

    // Mode 0 lenient, 1 strict, 2 strict with the content asked first. A kind
    // that lists nothing matches every file.
    bool Matches(FileSpec& file, int32_t mode) const;

    // The entry under the key takes over every field of the kind, its
    // description included.
    static void Register(uint32_t key, const FileType& kind);
    // Nothing happens for a key that is not registered.
    static void SetDescription(uint32_t key, const uni16string& description);
    static const FileType* Find(uint32_t key);
    // Null for a key that is not registered or an empty description.
    static const uni16string* GetDescription(uint32_t key);
    // An empty list matches. `known` (when given) tells whether any of the
    // keys is registered.
    static bool MatchesAny(FileSpec& file, const std::vector<uint32_t>& keys, int32_t mode, bool* known = nullptr);

private:
    std::vector<uint32_t> fTypeCodes;
    std::vector<uint32_t> fCreatorCodes;
    std::vector<std::string> fMimeTypes;
    std::vector<uni16string> fExtensions;
    uni16string fDescription;
};

}  // namespace KvelSys
