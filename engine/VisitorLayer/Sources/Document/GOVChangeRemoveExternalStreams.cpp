/*
 * Replaces streams whose data lies in an external file with streams that hold that data
 * themselves. For each stream it is given, RewriteStream asks LocateFile for a path inside the
 * document's folder, reads that file and builds a new stream from a cleaned copy of the old
 * dictionary. An empty GAStream stands for "leave this one alone", whereas a URL raises an
 * exception. LocateFile first judges the name as text and then the resolved path on disk, and both
 * tests have to pass. The count of rewritten streams is logged by FinishWalk.
 */
#include "GOVChangeRemoveExternalStreams.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "GADict.h"
#include "GADoc.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GAShallowCloneStrategy.h"
#include "GAString.h"
#include "GASCIIEncoding.h"
#include "GAVCheckExternalStreams.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

constexpr uint32_t kGOVRemoveExternalCategory = 0xe3fe0002u;
// "External stream data not available" of the object layer.
constexpr int32_t kGOVRemoveExternalURL = 1000117;

std::string GOVRemoveExternalText(const GAObject& value) {
    GBuffer bytes;
    GAString(value).GetBytes(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// Whether the name reaches outside the folder it is read in: rooted, with a
// volume, or with a ".." component (either slash separates: names made on
// other systems use both).
bool GOVRemoveExternalLeavesFolder(const std::string& name) {
    // A colon anywhere in the name counts as a volume, so "C:a" and "a:b" are both refused.
    if (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return true;
    size_t start = 0;
    // Whole components are compared: "a/../b" yields "a" and then "..", which answers true, while
    // "a..b/c" passes. The bound is <= so that the empty component after a trailing slash ends the
    // loop normally; after the last component start becomes size + 1.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

// Whether the file, with every symbolic link resolved, lies inside the
// folder (also resolved).
bool GOVRemoveExternalIsInside(const GPathName& file, const GPathName& folder) {
    std::error_code error;
    const std::string fileText = GBufferToStdString(file.GetPlatformPath().Converted(GUTF8Encoding::Instance()));
    const std::string folderText = GBufferToStdString(folder.GetPlatformPath().Converted(GUTF8Encoding::Instance()));
    // canonical works only on paths that exist. With the error code it does not throw for a file
    // system error, and such a failure counts as outside.
    const std::filesystem::path realFile = std::filesystem::canonical(fileText, error);
    if (error) return false;
    const std::filesystem::path realFolder = std::filesystem::canonical(folderText, error);
    if (error) return false;
    if (!std::filesystem::is_regular_file(realFile, error) || error) return false;
    // Comparing component by component avoids the trap of a text prefix: for the folder /docs/job
    // the file /docs/job2/a fails at "job2", though its text begins with "/docs/job".
    auto f = realFolder.begin();
    auto p = realFile.begin();
    for (; f != realFolder.end(); ++f, ++p)
        if (p == realFile.end() || *p != *f) return false;
    // The file must have at least one component more than the folder; the folder itself is not
    // inside.
    return p != realFile.end();
}

}  // namespace

GOVChangeRemoveExternalStreams::GOVChangeRemoveExternalStreams() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemoveExternalCategory);
}

void GOVChangeRemoveExternalStreams::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveExternalStreams()); }

GOVisitorBase* GOVChangeRemoveExternalStreams::Clone() const {
    GOVChangeRemoveExternalStreams* clone = new GOVChangeRemoveExternalStreams(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveExternalStreams::GetName(GString& out) const { GStringTable::GetString(433140, out); }
void GOVChangeRemoveExternalStreams::GetDescription(GString& out) const { GStringTable::GetString(433140, out); }
void GOVChangeRemoveExternalStreams::SetUpMessages() { SetMessage(4309990); }

GPathName GOVChangeRemoveExternalStreams::LocateFile(const GADict& streamDict, const GPathName& folder) {
    if (!GAVCheckExternalStreams::IsExternalStream(streamDict)) return GPathName();
    GAObject spec;
    streamDict.Get(spec, GName("F"));
    const GADict fileSpec(spec);
    if (fileSpec.Has(GName("EF"))) return GPathName();
    GAObject fileSystem;
    fileSpec.Get(fileSystem, GName("FS"));
    if (fileSystem.GetType() == kGAName) return GPathName();
    // The platform key of the program is "DOS".
    GAObject nameValue;
    fileSpec.Get(nameValue, GName("F"));
    // "F" wins when both are strings; "DOS" is read only when "F" is not a string.
    if (nameValue.GetType() != kGAString) fileSpec.Get(nameValue, GName("DOS"));
    if (nameValue.GetType() != kGAString) return GPathName();
    const std::string name = GOVRemoveExternalText(nameValue);
    if (name.empty()) return GPathName();
    // This has to come before the folder test: a URL contains a colon, so that test would turn it
    // into a silent empty path instead of an error.
    if (name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0 || name.rfind("ftp://", 0) == 0)
        throw GSimpleException(kGOVRemoveExternalURL);
    // A document without a path gives an empty folder, and then no name can be located.
    if (folder.GetString().IsEmpty() || GOVRemoveExternalLeavesFolder(name)) return GPathName();
    const GString text(GBuffer(name.c_str()), GASCIIEncoding::Instance());
    GPathName relative;
    relative.SetFromFileSpecString(text);
    GPathName path = folder;
    path.Append(relative);
    // The name is read first as a PDF file specification and, if no such file exists, as a path in
    // the platform's own syntax. That second reading may turn out absolute, so it is tested again.
    if (!GFileSystem::FileExistsNoThrow(path)) {
        GPathName platform;
        platform.SetFromPlatform(text);
        if (!platform.IsRelative()) return GPathName();
        path = GPathName(folder, platform);
    }
    if (path.GetString().IsEmpty() || !GFileSystem::FileExistsNoThrow(path)) return GPathName();
    // The name test sees only text and cannot notice a symbolic link. This one resolves links, and
    // so comes once the file is known to exist.
    if (!GOVRemoveExternalIsInside(path, folder)) return GPathName();
    return path;
}

GAStream GOVChangeRemoveExternalStreams::RewriteStream(const GADoc& doc, const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    if (!GAVCheckExternalStreams::IsExternalStream(dict)) return GAStream();
    GPathName folder;
    if (!doc.PathName().GetString().IsEmpty()) folder = doc.PathName().GetParent();
    const GPathName path = LocateFile(dict, folder);
    if (path.GetString().IsEmpty()) return GAStream();
    GFileInStream source(path);
    // Direct entries are copied, indirect ones shared: the new stream refers
    // to the same resources as the old one.
    GAObject copy(dict);
    // The removals below act on this copy, so the old stream keeps its dictionary.
    GAShallowCloneStrategy shallow;
    copy.Clone(shallow, doc);
    const GADict entries(copy);
    // The file's bytes are encoded as the "F" filters say; the stream's own
    // filter entries described data that is not there, so they go either way.
    GAObject fileFilter;
    // Both entries are read before they are removed. An FFilter of FlateDecode thus becomes the
    // Filter of the new stream; an absent one stays null and no Filter is written.
    GAObject fileParms;
    entries.Get(fileFilter, GName("FFilter"));
    entries.Get(fileParms, GName("FDecodeParms"));
    entries.Remove(GName("Filter"));
    entries.Remove(GName("DecodeParms"));
    entries.Remove(GName("FFilter"));
    entries.Remove(GName("FDecodeParms"));
    entries.Remove(GName("F"));
    // The old length does not describe the file's bytes.
    entries.Remove(GName("Length"));
    if (fileFilter.GetType() != kGANull) entries.Put(GName("Filter"), fileFilter);
    if (fileParms.GetType() != kGANull) entries.Put(GName("DecodeParms"), fileParms);
    GAStream replacement(doc, entries, source, GTable<GAFilter>(), 1);
    // Counted only after the stream was built, so an exception on the way adds nothing.
    ++fRewritten;
    return replacement;
}

void GOVChangeRemoveExternalStreams::FinishWalk(int32_t rewritten) {
    if (rewritten > 0) LogHitWithNumber(GBuffer("Occurences"), rewritten);
}
