#pragma once
// Reading a document's logical structure for the tagged PDF/A levels: the
// standard structure types of PDF/A-1 and PDF/A-2, the role map's chains, and a walk
// over the structure elements under the structure tree root.
//
// Files may make /K, /P and role maps run in circles and nest elements as
// deep as they are long: every walk here keeps its own stack and visits an
// indirect object once, and a chain of the role map ends at its first
// repeated type.
#include <cstdint>
#include <functional>
#include <string>

#include "GADict.h"
#include "GAObject.h"

class GODocument;

namespace GOVStructureTree {

// Whether the type is a standard structure type: for PDF/A-1 one of
// PDF 1.4's, for PDF/A-2 one of ISO 32000-1's, which adds the table row
// groups, Annot and the ruby and warichu types.
bool IsStandardType(const std::string& type, bool pdfa1);

enum class Role { kStandard, kUnmapped, kCircular };
// Where the role map leads the type: a standard type is one already; else
// the map's entries are followed until a standard type (kStandard), a type
// the map does not map to a name (kUnmapped) or a type met before
// (kCircular).
Role Resolve(const GADict& roleMap, const std::string& type, bool pdfa1, std::string& resolved);

// The bytes of a name object; empty for any other object.
std::string NameOf(const GAObject& object);
// A text string in UTF-8, read as PDF text (UTF-16 after a byte order
// mark, PDFDocEncoding otherwise); `ok` false for an object that is no
// string.
std::string TextOf(const GAObject& object, bool& ok);
// "12 0" for an indirect object, "direct" for any other.
std::string ObjectText(const GAObject& object);

// The structure tree root of the catalog; false when it has none that is a
// dictionary.
bool GetRoot(GODocument& document, GADict& root);

// One structure element met by the walk.
struct Element {
    GADict dict;
    // The element's /S, empty when it has none that is a name.
    std::string type;
    // A /Lang entry on a structure element above this one.
    bool languageAbove = false;
    // Marked content (an MCID, a marked-content reference) among its kids.
    bool hasContent = false;
};

// Calls `visit` with every structure element under the root, parents
// before their kids, until it answers false. Marked-content and object
// references are no elements; a dictionary in /K that is neither is read
// as an element.
void Walk(const GADict& root, const std::function<bool(const Element& element)>& visit);

// Whether the element or one above it (by /P, up to the root) has the
// entry; HasLanguage asks for /Lang.
bool HasEntryAbove(const GADict& element, const char* key);
bool HasLanguage(const GADict& element);

// What the parent tree gives for the key: the structure element of a
// /StructParent value, the array of elements by MCID of a /StructParents
// one; false when the tree has no such key.
bool ParentEntry(const GADict& root, int32_t key, GAObject& entry);
// ParentEntry's element; false when there is none that is a dictionary.
bool ParentOf(const GADict& root, int32_t key, GADict& element);

}  // namespace GOVStructureTree
