#pragma once
// Where the system keeps the installed resources of the CJK character
// collections (Adobe-Japan1, -GB1, -CNS1, -Korea1): their predefined CMaps
// and the tables that give each CID its Unicode text. One package installs
// both; its place is said here alone.
#include <string>
#include <vector>

namespace ovplatform {

// The folders of the installed CMap resources: in each, every character
// collection's CMaps lie in a folder of the collection's name
// ("Adobe-Japan1/90ms-RKSJ-V"). Answers 0 and the paths, or the errno code
// of the failure. The folders need not exist.
int CMapResourceFolders(std::vector<std::string>& paths);

// The folder of the installed CID-to-Unicode tables of the same resources:
// one file per character collection ("Adobe-Japan1"), one line per CID
// holding the hexadecimal Unicode of that CID ("0000" for none). Answers 0
// and the path, or the errno code of the failure. The folder need not exist.
int CIDToUnicodeFolder(std::string& path);

}  // namespace ovplatform
