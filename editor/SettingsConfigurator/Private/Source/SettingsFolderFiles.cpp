/*
 * Maps names to file specifications within the store's folders and carries XML documents between
 * memory and disk. A write turns an element tree into text, hands that text to one whole-file
 * write and then widens the permissions; a read parses the file and passes on the document only
 * when it has a root element. No state is kept between calls. An unset FileSpec is accepted
 * throughout and leads to the failure result, so a failed FileIn or SubfolderOf can be passed
 * straight on.
 */
#include "SettingsFolderFiles.h"

#include <set>

#include "FileReplacement.h"
#include "FileSpecFunctions.h"
#include "Uni16Conversions.h"
#include "XmlObject.h"
#include "XmlReaders.h"
#include "XmlStreams.h"
#include "platform/PlatformFiles.h"

namespace SettingsConfigurator {

const char16_t kSettingsFolderName[] = u"Settings Folder";
const char16_t kImportsFileName[] = u"ImportCollections";

namespace {

constexpr uint32_t kGroupFileBits = 0660;
constexpr uint32_t kGroupFolderBits = 0770;

std::string PathOf(const KvelSys::FileSpec& item) {
    std::string path;
    item.GetPath(path);
    // A folder's full path ends in "/"; the platform's questions take it without.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

bool IsStorableName(const uni16string& name) {
    // ValidateFileName answers the offending unit, which for a zero unit is
    // 0, its answer for a valid name; the path would end at that unit.
    if (name.find(u'\0') != uni16string::npos) return false;
    return KvelSys::ValidateFileName(name) == 0;
}

uni16string SettingFileName(const std::string& name) {
    // A zero byte would end the name early: such a name is no file name.
    if (name.find('\0') != std::string::npos) return uni16string();
    return AnsiStringToUni16(name);
}

void MakeWritable(KvelSys::FileSpec item) {
    if (!item.IsSet()) return;
    const std::string path = PathOf(item);
    ovplatform::FileInfo info;
    if (ovplatform::GetFileInfo(path, false, info) != 0 || info.isSymlink) return;
    const uint32_t bits = info.isDirectory ? kGroupFolderBits : kGroupFileBits;
    // Bits are only added: 0600 becomes 0660 and 0644 becomes 0664. The mask 07777 keeps the
    // permission and special bits of the old mode and drops the file type.
    if ((info.mode & bits) != bits) ovplatform::SetPermissions(path, (info.mode & 07777) | bits);
}

int64_t ModificationStamp(KvelSys::FileSpec item) {
    if (!item.IsSet()) return -1;
    ovplatform::FileInfo info;
    if (ovplatform::GetFileInfo(PathOf(item), true, info) != 0) return -1;
    // Both parts go into one number, so a single comparison covers them: 2 s and 5 ns give
    // 2000000005.
    return info.modifiedSeconds * 1000000000 + info.modifiedNanoseconds;
}

bool IsPlainFolder(const KvelSys::FileSpec& item) {
    if (!item.IsSet()) return false;
    ovplatform::FileInfo info;
    return ovplatform::GetFileInfo(PathOf(item), false, info) == 0 && info.isDirectory && !info.isSymlink;
}

bool WriteDocument(KvelSys::FileSpec file, std::unique_ptr<Xml::Element> root) {
    if (!file.IsSet()) return false;
    Xml::Document document(std::move(root), nullptr);
    Xml::StringOutStream out;
    document.write(out);
    if (!KvelSys::Core::WriteFileWhole(PathOf(file), out.str(), true, true)) return false;
    // True means that the content is in place; whether the permissions could be widened is not
    // reported.
    MakeWritable(file);
    return true;
}

std::unique_ptr<Xml::Document> ReadDocument(KvelSys::FileSpec file) {
    if (!file.IsSet() || !file.Exists() || file.IsFolder()) return nullptr;
    Xml::ZRNFileSpecInStream in(file);
    Xml::DocumentReader reader;
    if (!reader.parse(in) || reader.document() == nullptr || reader.document()->root() == nullptr) return nullptr;
    // The reader is local, so ownership of the tree has to leave it before it is destroyed.
    return reader.takeDocument();
}

std::unique_ptr<Xml::Element> ImportListElement(const std::vector<uni16string>& names) {
    auto list = std::make_unique<Xml::Element>("ImportCollections");
    for (const uni16string& name : names) {
        auto import = std::make_unique<Xml::Element>("Import");
        import->setAttribute("Value", Utf8Cut(name, 2048));
        list->appendChild(std::move(import));
    }
    return list;
}

void AppendImportNames(const Xml::Element& list, std::vector<uni16string>& names) {
    // Seeding the set with the names already held drops repeats of those as well as repeats within
    // the list: A held and A, B, B read give A, B, in the order of first appearance.
    std::set<uni16string> listed(names.begin(), names.end());
    for (const Xml::Object* node : list.children()) {
        if (!node->isElement()) continue;
        const uni16string name = Utf8ToUni16(static_cast<const Xml::Element*>(node)->getAttribute("Value"));
        if (listed.insert(name).second) names.push_back(name);
    }
}

KvelSys::FileSpec FileIn(const KvelSys::FileSpec& folder, const uni16string& name) {
    KvelSys::FileSpec file(folder);
    if (!folder.IsSet() || !file.SetFileName(name)) return KvelSys::FileSpec();
    return file;
}

KvelSys::FileSpec SubfolderOf(const KvelSys::FileSpec& folder, const uni16string& name) {
    KvelSys::FileSpec sub(folder);
    // The name is checked before MoveDown, so a refused one never creates a folder.
    if (!folder.IsSet() || !IsStorableName(name) || !sub.MoveDown(name, true)) return KvelSys::FileSpec();
    MakeWritable(sub);
    return sub;
}

}  // namespace SettingsConfigurator
