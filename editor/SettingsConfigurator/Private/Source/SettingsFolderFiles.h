#pragma once
// The files and folders of the XML settings store: which names may become
// folder and file names, making what the store writes usable by every
// workstation of the group, whole-file writes, reads of the store's XML
// files and the import-list element shared by collections and settings.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "SettingsModel.h"

namespace Xml {
class Element;
class Document;
}  // namespace Xml

namespace SettingsConfigurator {

extern const char16_t kSettingsFolderName[];
extern const char16_t kImportsFileName[];

// Whether a name can be stored as a folder or file name of its own: a
// valid file name ("..", a slash, a zero unit and reserved device names are
// not), so that nothing is made outside the store's folders.
bool IsStorableName(const uni16string& name);
// The 8-bit setting name as a file name (system code page).
uni16string SettingFileName(const std::string& name);

// Read and write for the owner and the group, execution too for folders;
// never anything for other users. A symbolic link is left as it is.
void MakeWritable(KvelSys::FileSpec item);

// The modification time with the file system's full precision, so that two
// writes within one second are told apart; -1 when it cannot be read.
int64_t ModificationStamp(KvelSys::FileSpec item);

// Whether the item is a folder of its own (not a symbolic link to one).
bool IsPlainFolder(const KvelSys::FileSpec& item);

// The document written whole beside the file and renamed over it, then made
// writable: another workstation never reads half a file, and a failed write
// keeps the old one. False when it could not be put in place.
bool WriteDocument(KvelSys::FileSpec file, std::unique_ptr<Xml::Element> root);
// The document of a file, null when it is missing, unreadable or not well
// formed.
std::unique_ptr<Xml::Document> ReadDocument(KvelSys::FileSpec file);

// "ImportCollections" with one "Import" per name ("Value": at most 2,047
// bytes of UTF-8).
std::unique_ptr<Xml::Element> ImportListElement(const std::vector<uni16string>& names);
// The "Value" of every child element of an import list, appended unless
// the list holds it already (exact comparison).
void AppendImportNames(const Xml::Element& list, std::vector<uni16string>& names);

// The file specification of an entry of a folder.
KvelSys::FileSpec FileIn(const KvelSys::FileSpec& folder, const uni16string& name);
// The subfolder, made when missing and made writable; unset when it cannot
// be made.
KvelSys::FileSpec SubfolderOf(const KvelSys::FileSpec& folder, const uni16string& name);

}  // namespace SettingsConfigurator
