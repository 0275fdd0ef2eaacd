#pragma once
// One XMP packet as a parsed toolkit object, with the reads and writes the
// document model and the metadata checks need, and the transfer of the
// packet from and to a document's catalog. The object factory keeps one per
// document until the document has closed, and has it read the document
// again after a save.
//
// Observers hear 10 after the packet was replaced, 11 just before it is
// serialised and 12 after Save wrote it into the document.
//
// Text is UTF-8 throughout. Reads never throw: they answer kFound, kAbsent
// or kBadPath (a bad path, or an array of the other form). Writes throw
// GOSimpleException: 1119503 for an unknown schema, 1119504 for a bad value,
// 1119500 for other toolkit errors, 1119505 when serialising fails and
// 1119004 for a PDF date text that does not parse.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GSubject.h"

class GOXMPMetadataImp;
class GString;

class GOXMPMetadata : public GFastAllocatable, public GSubject {
public:
    enum Status : int32_t { kFound = 0, kAbsent = 1, kBadPath = 2 };
    enum Notification : int32_t { kPacketReplaced = 10, kWillSerialize = 11, kDidSave = 12 };
    typedef std::vector<std::pair<GBuffer, GBuffer>> NamespaceList;  // {URI, prefix}

    // An empty packet.
    GOXMPMetadata();
    // The packet, or an empty one (IsParsed false) when it does not parse.
    explicit GOXMPMetadata(const GBuffer& packet);
    ~GOXMPMetadata() override;

    // The toolkit's process-wide start (1119501 when it fails) and stop.
    static void InitializeToolkit();
    static void TerminateToolkit();
    // The registered prefix of a namespace URI; false (out unchanged) when
    // there is none or the URI is refused.
    static bool GetNamespacePrefix(const GBuffer& uri, GBuffer& prefix);
    // The namespace URI registered for a prefix; false when there is none.
    static bool GetNamespaceURI(const GBuffer& prefix, GBuffer& uri);
    // Registers a namespace process-wide; the answer is the toolkit's.
    static bool RegisterNamespace(const GBuffer& uri, const GBuffer& prefix);
    // The {URI, prefix} pairs declared on "rdf:Description" elements of a
    // packet, in document order; false when the XML reader met an error
    // (the pairs read until then stay). The network is never used.
    static bool ListNamespaceDeclarations(const GBuffer& packet, NamespaceList& out);

    // Whether the last packet given to the object parsed.
    bool IsParsed() const { return fParsed; }
    void SetPacket(const GBuffer& packet);
    // Reads the catalog's packet (an empty one when there is none); false
    // when the document has no metadata stream or cannot be read.
    bool Load(const GADoc& document);
    // Reads the document of the last Load or Save again.
    virtual void Reload();
    void Serialize(GBuffer& out);
    // Writes the packet as the catalog's metadata stream; failures are
    // swallowed and then nothing is written.
    void Save(const GADoc& document);
    const GADoc& GetDocument() const { return fDocument; }

    int32_t GetValue(const GBuffer& ns, const GBuffer& name, GBuffer& out) const;
    int32_t GetText(const GBuffer& ns, const GBuffer& name, GString& out) const;
    // A date as PDF date text ("D:..."), with the clock time and offset the
    // packet gives.
    int32_t GetDate(const GBuffer& ns, const GBuffer& name, GBuffer& out) const;
    int32_t GetFirstItem(const GBuffer& ns, const GBuffer& name, GBuffer& out) const;
    int32_t GetBag(const GBuffer& ns, const GBuffer& name, std::vector<GBuffer>& out) const;
    int32_t GetSeq(const GBuffer& ns, const GBuffer& name, std::vector<GBuffer>& out) const;
    bool Exists(const GBuffer& ns, const GBuffer& name) const;

    void SetValue(const GBuffer& ns, const GBuffer& name, const GBuffer& value);
    void SetText(const GBuffer& ns, const GBuffer& name, const GString& text);
    // A PDF date text, written with its own clock time and offset; an
    // empty text writes the current date and time.
    void SetDate(const GBuffer& ns, const GBuffer& name, const GBuffer& pdfDate);
    void SetLangAlt(const GBuffer& ns, const GBuffer& name, const GBuffer& value);
    void SetBag(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items);
    void SetSeq(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items);
    bool Delete(const GBuffer& ns, const GBuffer& name);

private:
    static void* ParsePacket(const GBuffer& packet);
    void ReplaceToolkitObject(void* xmp, bool parsed);
    int32_t GetArray(const GBuffer& ns, const GBuffer& name, bool ordered, std::vector<GBuffer>& out) const;
    void SetArray(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items, uint32_t form);

    bool fOwnsImp;
    GOXMPMetadataImp* fImp;
    bool fParsed;
    void* fXMP;  // the toolkit's packet object, never null
    GADoc fDocument;
};
