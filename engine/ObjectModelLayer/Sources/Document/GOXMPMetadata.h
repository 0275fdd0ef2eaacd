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
// Packets may come in UTF-8, UTF-16 or UTF-32 (either byte order, with or
// without a byte-order mark); they are read as UTF-8, and code units that
// are no characters make the packet one that does not parse.
//
// Two views: the normalised one reads the toolkit's model of the packet
// (aliases folded into their base properties, forms repaired as the
// toolkit does); the as-written one reads the properties exactly as the
// packet's RDF writes them, for the checks that judge the packet itself.
// An as-written object is read-only: its writes throw 1119500.
//
// Text is UTF-8 throughout. Reads never throw: they answer kFound, kAbsent
// or kBadPath (a bad path, or an array of the other form). Writes throw
// GOSimpleException: 1119503 for an unknown schema, 1119504 for a bad value,
// 1119500 for other toolkit errors, 1119505 when serialising fails and
// 1119004 for a PDF date text that does not parse.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAllocator.h"
#include "GBuffer.h"
#include "GSubject.h"

class GOXMPMetadataImp;
class GOXMPPropertyIterator;
class GOXMPWrittenPacket;
class GString;

class GOXMPMetadata : public GFastAllocatable, public GSubject {
public:
    enum Status : int32_t { kFound = 0, kAbsent = 1, kBadPath = 2 };
    enum Notification : int32_t { kPacketReplaced = 10, kWillSerialize = 11, kDidSave = 12 };
    // The toolkit's option bits of a property node.
    enum PropertyOption : uint32_t {
        kValueIsURI = 0x2,
        kHasQualifiers = 0x10,
        kIsQualifier = 0x20,
        kHasLanguage = 0x40,
        kValueIsStruct = 0x100,
        kValueIsArray = 0x200,
        kArrayIsOrdered = 0x400,
        kArrayIsAlternate = 0x800,
        kArrayIsAltText = 0x1000,
        // As written only: a top-level property whose name the toolkit
        // knows as an alias of another property.
        kIsAlias = 0x10000,
    };
    enum View : int32_t { kNormalized = 0, kAsWritten = 1 };
    typedef std::vector<std::pair<GBuffer, GBuffer>> NamespaceList;  // {URI, prefix}

    // An empty packet.
    GOXMPMetadata();
    explicit GOXMPMetadata(View view);
    // The packet, or an empty one (IsParsed false) when it does not parse.
    explicit GOXMPMetadata(const GBuffer& packet);
    // As written, a packet parses when both the toolkit and the XML reader
    // take it.
    GOXMPMetadata(const GBuffer& packet, View view);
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
    View GetView() const { return fWritten ? kAsWritten : kNormalized; }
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
    // The option bits of a property (PropertyOption), its value not read.
    // As written they are the form the RDF gives (a plain text is simple
    // even where the schema wants an array), with kIsAlias on an alias.
    int32_t GetOptions(const GBuffer& ns, const GBuffer& name, uint32_t& options) const;

    void SetValue(const GBuffer& ns, const GBuffer& name, const GBuffer& value);
    void SetText(const GBuffer& ns, const GBuffer& name, const GString& text);
    // A PDF date text, written with its own clock time and offset; an
    // empty text writes the current date and time.
    void SetDate(const GBuffer& ns, const GBuffer& name, const GBuffer& pdfDate);
    void SetLangAlt(const GBuffer& ns, const GBuffer& name, const GBuffer& value);
    void SetBag(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items);
    void SetSeq(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items);
    bool Delete(const GBuffer& ns, const GBuffer& name);
    // Appends an empty structure to the array at the path (made, unordered
    // or ordered, when absent) and answers the new item's index (1 for the
    // first).
    int32_t AppendStructItem(const GBuffer& ns, const GBuffer& arrayPath, bool ordered);
    // An empty array of the form (kValueIsArray with kArrayIsOrdered,
    // kArrayIsAlternate or kArrayIsAltText) at the path, replacing what was
    // there.
    void CreateArray(const GBuffer& ns, const GBuffer& arrayPath, uint32_t form);
    // Appends an item to the array at the path (made of `arrayForm` when
    // absent): a simple value, or with kValueIsStruct or kValueIsArray in
    // `itemOptions` an empty composite. Answers the new item's index.
    int32_t AppendArrayItem(const GBuffer& ns, const GBuffer& arrayPath, uint32_t arrayForm, const GBuffer& value,
                            uint32_t itemOptions = 0);
    // Makes the property at `sourcePath` of `source` again, node by node
    // with its option bits, values and qualifiers, at `path` of this packet
    // (replacing what was there). False when the source has no such
    // property; toolkit errors throw as the writes do.
    bool CopySubtree(const GOXMPMetadata& source, const GBuffer& sourceNS, const GBuffer& sourcePath,
                     const GBuffer& ns, const GBuffer& path);

    // Serialises the packet and parses it again with the namespaces
    // registered under the given prefixes first, so that its properties
    // come out under those prefixes; nothing changes when it does not parse
    // again. A namespace the toolkit refuses throws as RegisterNamespace.
    void ReplaceNamespaces(const NamespaceList& namespaces);

    // Iteration over the properties of one schema (all schemas when the
    // namespace is empty): the direct children with `justChildren`, else
    // the leaves. The caller owns the iterator; it ends at EndProperties.
    GOXMPPropertyIterator* BeginProperties(const GBuffer& schema, bool justChildren) const;
    GOXMPPropertyIterator* BeginProperties(const GBuffer& schema) const;
    // Over all schemas: with `topLevelNames` every top-level property once,
    // under its name without prefix; otherwise every leaf.
    GOXMPPropertyIterator* BeginProperties(bool topLevelNames) const;
    // The direct children of one property (array items, structure fields),
    // qualifiers left out; none for a simple or absent property.
    GOXMPPropertyIterator* BeginChildren(const GBuffer& ns, const GBuffer& path) const;
    static const GOXMPPropertyIterator& EndProperties();
    // The name of the top-level property of a path ("title" of
    // "dc:title[1]/..."); empty when the path has no "prefix:name" first.
    static GBuffer TopLevelName(const GBuffer& path);

private:
    friend class GOXMPPropertyIterator;

    static void* ParsePacket(const GBuffer& packet);
    static void* ParseText(const std::string& text);
    // Parses the packet into the object (an empty one when it does not
    // parse), without notification.
    void TakePacket(const GBuffer& packet);
    // Reads the packet text as written, and marks the aliases the toolkit
    // folded; a text the XML reader refuses leaves the object unparsed.
    void ReadWritten(const std::string& text);
    // Throws 1119500 for an as-written object.
    void RequireWritable() const;
    // The node of a path as written (a first step without prefix takes the
    // schema's); GOXMPWrittenPacket::kNone when absent.
    size_t FindWritten(const GBuffer& ns, const GBuffer& name) const;
    // The status of a path that is not written: kBadPath when the toolkit
    // calls it one.
    int32_t WrittenMissing(const GBuffer& ns, const GBuffer& name) const;
    // Registers the namespaces in list order, then parses.
    static void* ParsePacketWithNamespaces(const GBuffer& packet, const NamespaceList& namespaces);
    void ReplaceToolkitObject(void* xmp, bool parsed);
    int32_t GetArray(const GBuffer& ns, const GBuffer& name, bool ordered, std::vector<GBuffer>& out) const;
    void SetArray(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items, uint32_t form);

    bool fOwnsImp;
    GOXMPMetadataImp* fImp;
    bool fParsed;
    void* fXMP;  // the toolkit's packet object, never null
    GADoc fDocument;
    // The packet's properties as written; only an as-written object has them.
    std::shared_ptr<GOXMPWrittenPacket> fWritten;
};

// The properties of a packet, one node at a time. An iterator at its end
// has no current item.
class GOXMPPropertyIterator : public GFastAllocatable {
public:
    struct Item {
        GBuffer ns;
        GBuffer path;  // or the top-level name
        GBuffer value;
        uint32_t options = 0;  // GOXMPMetadata::PropertyOption bits (of the view's model)
    };

    // An iterator at its end.
    GOXMPPropertyIterator();
    ~GOXMPPropertyIterator();
    GOXMPPropertyIterator(const GOXMPPropertyIterator&) = delete;
    GOXMPPropertyIterator& operator=(const GOXMPPropertyIterator&) = delete;

    void Next();
    bool AtEnd() const { return !fRunning; }
    // Null at the end.
    const Item* GetItem() const { return fItem.get(); }

    // Two current items are equal when namespace, path and value are equal
    // byte for byte.
    static bool ItemsEqual(const Item& a, const Item& b);
    // Equal when both are at their end, or both are over the same packet
    // with the same filter and mode and on equal items.
    bool operator==(const GOXMPPropertyIterator& other) const;
    bool operator!=(const GOXMPPropertyIterator& other) const { return !(*this == other); }

private:
    friend class GOXMPMetadata;
    GOXMPPropertyIterator(const GOXMPMetadata* metadata, const GBuffer& schema, uint32_t options,
                          bool justChildren, bool topLevelNames, const GBuffer& property = GBuffer());

    // The next node of the toolkit or of the packet as written; false at
    // the end.
    bool NextNode(std::string& ns, std::string& path, std::string& value, uint32_t& options);
    bool WrittenSelected(size_t index) const;
    void Stop();

    std::unique_ptr<Item> fItem;
    bool fRunning = false;
    void* fToolkitIterator = nullptr;
    // Over the packet as written: the nodes (shared, so that a new packet
    // given to the object leaves the walk intact), the next index to look
    // at, the node whose children are wanted (none when the whole packet)
    // and the schema filter.
    std::shared_ptr<const GOXMPWrittenPacket> fWritten;
    size_t fWrittenAt = 0;
    size_t fWrittenRoot = static_cast<size_t>(-1);
    std::string fWrittenSchema;
    uint32_t fOptions = 0;
    const GOXMPMetadata* fMetadata = nullptr;
    GBuffer fSchema;
    GBuffer fProperty;
    bool fJustChildren = false;
    bool fTopLevelNames = false;
};
