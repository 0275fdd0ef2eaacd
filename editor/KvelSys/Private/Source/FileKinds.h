#pragma once
// MIME types of files told from their names' extensions and, for XML files,
// from the document type or the root element's default namespace. The
// answers are constant texts, or null for none. No shared state: any thread
// may ask.
//
// Our own rows: documents of the older editor open with the bytes "KVEL"
// ("image/pelmora"); viewer packages have the extension "nvz"; our XML
// formats have namespaces under "http://ns.pelmora.com/" and our archive
// information files the document types "PelmoraArchiveInfo" and
// "PelmoraArchiveIndex".
#include "FileSpec.h"

namespace KvelSys {

// The extension is compared after lowering A to Z; empty gives null.
const char* MimeTypeForExtension(const uni16string& extension);
const char* MimeTypeForExtension(const char16_t* extension);
// The refinement of an XML file: "text/xml" when nothing better is found.
// The file is read in pieces of at most 512 bytes and no more than a
// bounded amount is held while the start of its root element is sought.
const char* GetXmlMimeType(const FileSpec& file);

}  // namespace KvelSys
