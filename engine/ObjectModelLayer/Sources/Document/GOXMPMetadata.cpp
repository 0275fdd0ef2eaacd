/*
 * Holds one XMP packet and reads, edits, loads and saves its properties, addressed by namespace
 * and path. A packet is converted to UTF-8, parsed into the toolkit object fXMP and, in the
 * as-written view, read a second time into fWritten. A non-null fWritten switches between the
 * views: getters then answer from the written nodes, and setters throw through RequireWritable.
 * Property iterators hide the same choice behind NextNode. Toolkit failures become status values
 * in the getters and engine exceptions in the setters.
 */
#include "GOXMPMetadata.h"

#include <libxml/xmlreader.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>
#include <set>

#include "GASaveStamp.h"
#include "GAutoPtr.h"
#include "GDate.h"
#include "GException.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOSimpleException.h"
#include "GOXMPMetadataImp.h"
#include "GOXMPToolkit.h"
#include "GOXMPWrittenPacket.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

const char* const kXMPMetadataXMLNamespace = "http://www.w3.org/XML/1998/namespace";

std::string XMPMetadataText(const GBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

GBuffer XMPMetadataBytes(const std::string& text) { return GBuffer(text.data(), static_cast<int32_t>(text.size())); }

// The engine's message of a toolkit error of a write.
[[noreturn]] void XMPMetadataThrow(int32_t error) {
    // Two toolkit errors have messages of their own. Whatever else arrives, including 0 when the
    // toolkit gave no code, ends in the general 1119500.
    if (error == GOXMPToolkit::kBadSchema) throw GOSimpleException(1119503);
    if (error == GOXMPToolkit::kBadValue) throw GOSimpleException(1119504);
    throw GOSimpleException(1119500);
}

void XMPMetadataCheck(bool ok, int32_t error) {
    if (!ok) XMPMetadataThrow(error);
}

// The text of a packet as UTF-8. XMP allows UTF-16 and UTF-32 in either
// byte order, told apart by a byte-order mark or, without one, by the zero
// bytes around the first character (which is ASCII in every packet). The
// toolkit reads no UTF-32, so both are converted, and the toolkit and the
// XML reader see the same text; an XML declaration then names UTF-8.
// False when a code unit is no character.
bool XMPMetadataUTF8(const GBuffer& packet, std::string& out) {
    const unsigned char* b = packet.Data();
    // An empty packet gives n = 0, so no test below reads a byte and the result is an empty text.
    const size_t n = packet.IsEmpty() ? 0 : static_cast<size_t>(packet.Length());
    const char* from = nullptr;
    size_t skip = 0;
    // The four-byte tests must come before the two-byte ones. FF FE 00 00 also begins with the
    // UTF-16LE mark FF FE, and 3C 00 00 00 also looks like a UTF-16LE "<"; tested in the other
    // order, both would be taken for UTF-16.
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        from = "UTF-32BE", skip = 4;
    } else if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        from = "UTF-32LE", skip = 4;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        from = "UTF-16BE", skip = 2;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        from = "UTF-16LE", skip = 2;
    } else if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0) {
        from = "UTF-32BE";
    } else if (n >= 4 && b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
        from = "UTF-32LE";
    } else if (n >= 2 && b[0] == 0 && b[1] != 0) {
        from = "UTF-16BE";
    } else if (n >= 2 && b[0] != 0 && b[1] == 0) {
        from = "UTF-16LE";
    }
    // Without a wide pattern the bytes are taken as they are: nothing is validated, and a UTF-8
    // byte-order mark stays in the text.
    if (!from) {
        out = XMPMetadataText(packet);
        return true;
    }
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, void (*)(UConverter*)> converter(ucnv_open(from, &error), ucnv_close);
    if (U_FAILURE(error) || !converter) return false;
    // ICU by default replaces malformed input with a substitute character. The stop callback turns
    // it into an error instead, which is what makes this function return false.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    // Every code unit gives at most one UTF-16 unit per two bytes.
    const size_t source = n - skip;
    // UTF-16 needs one unit per two bytes, and UTF-32 at most two units per four bytes, so half
    // the byte count is enough; the extra one leaves room for a terminator. Ten bytes, for
    // example, get 5 + 1 = 6 units. The limit protects the casts to int32_t below.
    if (source / 2 + 1 > static_cast<size_t>(INT32_MAX)) return false;
    std::vector<UChar> units(source / 2 + 1);
    const int32_t count = ucnv_toUChars(converter.get(), units.data(), static_cast<int32_t>(units.size()),
                                        reinterpret_cast<const char*>(b + skip), static_cast<int32_t>(source), &error);
    if (U_FAILURE(error)) return false;
    int32_t length = 0;
    error = U_ZERO_ERROR;
    // This first call has no buffer and only measures. A buffer overflow is its normal outcome,
    // with the needed size in `length`, so that error is let through.
    u_strToUTF8(nullptr, 0, &length, units.data(), count, &error);
    if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) return false;
    out.assign(static_cast<size_t>(length), '\0');
    // ICU functions return at once when handed a failed status, so the overflow of the measuring
    // call must be cleared before the real conversion.
    error = U_ZERO_ERROR;
    u_strToUTF8(&out[0], length, &length, units.data(), count, &error);
    if (U_FAILURE(error)) return false;
    // The encoding a declaration names is the one just converted from.
    if (out.compare(0, 6, "<?xml ") == 0) {
        // Only an encoding name inside the declaration is changed, hence the comparisons with
        // `end`. In <?xml version="1.0" encoding="UTF-16"?> the text between the two quotes
        // becomes UTF-8; the closing quote must be the same character as the opening one.
        const size_t end = out.find("?>");
        const size_t name = out.find("encoding", 6);
        if (end != std::string::npos && name != std::string::npos && name < end) {
            const size_t open = out.find_first_of("\"'", name);
            const size_t close = open < end ? out.find(out[open], open + 1) : std::string::npos;
            if (close != std::string::npos && close < end) out.replace(open + 1, close - open - 1, "UTF-8");
        }
    }
    return true;
}

// Collects the reader's errors for the one call that owns it, instead of
// the process-wide handler other users of the XML library rely on.
void XMPMetadataReaderError(void* argument, const char*, xmlParserSeverities severity, xmlTextReaderLocatorPtr) {
    // Warnings leave the flag alone, so a packet that merely draws warnings still counts as read.
    if (severity == XML_PARSER_SEVERITY_ERROR || severity == XML_PARSER_SEVERITY_VALIDITY_ERROR) {
        *static_cast<bool*>(argument) = false;
    }
}

}  // namespace

GOXMPMetadata::GOXMPMetadata() : fOwnsImp(false), fImp(nullptr), fParsed(true), fXMP(GOXMPToolkit::NewEmpty()) {
    // The factory may give no imp. Load then finds nothing and Save writes nothing, while the
    // toolkit object works as usual.
    GAutoPtr<GOXMPMetadataImp> imp = GOObjectFactory::GetObjectImpFactory()->MakeXMPMetadataImp(nullptr);
    fImp = imp.Release();
    fOwnsImp = fImp != nullptr;
}

GOXMPMetadata::GOXMPMetadata(View view) : GOXMPMetadata() {
    // The object has to exist before a packet is taken, because TakePacket tests fWritten to
    // decide whether to read the packet as written. This is why the packet constructor delegates
    // to this one first.
    if (view == kAsWritten) fWritten = std::make_shared<GOXMPWrittenPacket>();
}

GOXMPMetadata::GOXMPMetadata(const GBuffer& packet) : GOXMPMetadata(packet, kNormalized) {}

GOXMPMetadata::GOXMPMetadata(const GBuffer& packet, View view) : GOXMPMetadata(view) { TakePacket(packet); }

GOXMPMetadata::~GOXMPMetadata() {
    fDocument = GADoc();
    GOXMPToolkit::Free(fXMP);
    if (fOwnsImp) delete fImp;
}

void GOXMPMetadata::InitializeToolkit() {
    if (!GOXMPToolkit::Initialize()) throw GOSimpleException(1119501);
}

void GOXMPMetadata::TerminateToolkit() { GOXMPToolkit::Terminate(); }

bool GOXMPMetadata::GetNamespacePrefix(const GBuffer& uri, GBuffer& prefix) {
    std::string found;
    int32_t error = 0;
    // An empty URI, an unknown one and a toolkit error all give false, and `prefix` is left
    // untouched.
    if (uri.IsEmpty() || !GOXMPToolkit::NamespacePrefix(XMPMetadataText(uri), found, error)) return false;
    prefix = XMPMetadataBytes(found);
    return true;
}

bool GOXMPMetadata::GetNamespaceURI(const GBuffer& prefix, GBuffer& uri) {
    std::string found;
    int32_t error = 0;
    if (!GOXMPToolkit::PrefixNamespace(XMPMetadataText(prefix), found, error)) {
        // An empty prefix is the caller's mistake, not an unknown one.
        if (prefix.IsEmpty()) XMPMetadataThrow(error);
        return false;
    }
    uri = XMPMetadataBytes(found);
    return true;
}

bool GOXMPMetadata::RegisterNamespace(const GBuffer& uri, const GBuffer& prefix) {
    std::string registered;
    int32_t error = 0;
    const bool ok = GOXMPToolkit::RegisterNamespace(XMPMetadataText(uri), XMPMetadataText(prefix), registered, error);
    // A refusal without an error code is passed back as false and does not throw. With a code it
    // throws: a bad value keeps its own message, and any other code is replaced by -1 first.
    if (!ok && error != 0) XMPMetadataThrow(error == GOXMPToolkit::kBadValue ? error : -1);
    return ok;
}

void* GOXMPMetadata::ParsePacket(const GBuffer& packet) {
    std::string text;
    // The result is a raw toolkit object owned by the caller, who passes it to
    // ReplaceToolkitObject or frees it. Null means that the text could not be converted or parsed.
    return XMPMetadataUTF8(packet, text) ? ParseText(text) : nullptr;
}

void* GOXMPMetadata::ParseText(const std::string& text) {
    std::string registered;
    int32_t error = 0;
    // The xml prefix is registered before each parse. The return value is ignored and only an
    // error code stops the parse, so a refusal without a code does no harm.
    GOXMPToolkit::RegisterNamespace(kXMPMetadataXMLNamespace, "xml:", registered, error);
    if (error != 0) return nullptr;
    return GOXMPToolkit::Parse(text, error);
}

// Needs fXMP and fParsed to be set from the same text already, since it stops at an unparsed
// packet and asks the toolkit about aliases. If the written reader rejects a text that the toolkit
// accepted, the packet counts as not parsed.
void GOXMPMetadata::ReadWritten(const std::string& text) {
    fWritten = std::make_shared<GOXMPWrittenPacket>();
    if (!fParsed) return;
    if (!fWritten->Read(text)) {
        fParsed = false;
        return;
    }
    // An alias is a top-level name that the toolkit answers for although
    // its own model has no such property: it folded the alias into the
    // base property.
    std::set<std::pair<std::string, std::string>> kept;
    int32_t error = 0;
    // The first pass, without a schema, lists the schemas; the second lists the top-level
    // properties of each one. `kept` ends up with the (namespace, path) pairs that the toolkit's
    // own model holds.
    if (void* iterator = GOXMPToolkit::NewIterator(fXMP, std::string(), GOXMPToolkit::kJustChildren, error)) {
        std::string ns, path, value;
        std::vector<std::string> schemas;
        while (GOXMPToolkit::IteratorNext(iterator, ns, path, value, error)) schemas.push_back(ns);
        GOXMPToolkit::FreeIterator(iterator);
        for (const std::string& schema : schemas) {
            void* properties = GOXMPToolkit::NewIterator(fXMP, schema, GOXMPToolkit::kJustChildren, error);
            if (!properties) continue;
            while (GOXMPToolkit::IteratorNext(properties, ns, path, value, error)) kept.emplace(ns, path);
            GOXMPToolkit::FreeIterator(properties);
        }
    }
    const std::vector<GOXMPWrittenPacket::Node>& nodes = fWritten->Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Depth 1 is a top-level property. One that is in `kept` is real; one that is missing
        // there but for which Has still answers yes was folded into another property and is marked
        // as an alias. If Has says no, the node stays unmarked.
        if (nodes[i].depth != 1 || kept.count({nodes[i].ns, nodes[i].path}) != 0) continue;
        if (GOXMPToolkit::Has(fXMP, nodes[i].ns, nodes[i].path, error) && error == 0) {
            fWritten->AddOptions(i, kIsAlias);
        }
    }
}

void GOXMPMetadata::RequireWritable() const {
    // The written nodes are a reading of the packet's text and are not updated by changes to fXMP.
    // A change would leave the two apart, so the as-written view refuses it.
    if (fWritten) throw GOSimpleException(1119500);
}

size_t GOXMPMetadata::FindWritten(const GBuffer& ns, const GBuffer& name) const {
    std::string path = XMPMetadataText(name);
    const std::string uri = XMPMetadataText(ns);
    // A first step without prefix is the schema's property.
    const size_t step = path.find_first_of("/[");
    // Only the first step is examined, so a colon further along does not count. With the prefix
    // "dc:", the name "title[1]" has the first step "title" and becomes "dc:title[1]", while
    // "dc:title[1]" stays as it is. An empty or unregistered namespace cannot supply a prefix, and
    // the lookup finds nothing.
    if (path.substr(0, step).find(':') == std::string::npos) {
        std::string prefix;
        int32_t error = 0;
        if (uri.empty() || !GOXMPToolkit::NamespacePrefix(uri, prefix, error)) return GOXMPWrittenPacket::kNone;
        if (!prefix.empty() && prefix.back() != ':') prefix += ':';
        path = prefix + path;
    }
    return fWritten->Find(uri, path);
}

int32_t GOXMPMetadata::WrittenMissing(const GBuffer& ns, const GBuffer& name) const {
    std::string value;
    uint32_t options = 0;
    int32_t error = 0;
    // The toolkit is asked only for its error code, to tell a malformed path from a missing
    // property. The value is dropped: a property that exists in the toolkit's model but not in the
    // written packet is still reported as absent.
    GOXMPToolkit::GetProperty(fXMP, XMPMetadataText(ns), XMPMetadataText(name), value, options, error);
    return error == GOXMPToolkit::kBadXPath ? kBadPath : kAbsent;
}

void GOXMPMetadata::ReplaceToolkitObject(void* xmp, bool parsed) {
    // Takes ownership of `xmp` and frees the old object, so the argument must not be the current
    // fXMP.
    GOXMPToolkit::Free(fXMP);
    fXMP = xmp;
    fParsed = parsed;
}

void GOXMPMetadata::TakePacket(const GBuffer& packet) {
    std::string text;
    void* parsed = XMPMetadataUTF8(packet, text) ? ParseText(text) : nullptr;
    if (parsed) {
        ReplaceToolkitObject(parsed, true);
    } else {
        // A packet that cannot be read leaves an empty toolkit object and not the previous one.
        // Later getters then find no stale values, and fParsed records the failure.
        ReplaceToolkitObject(GOXMPToolkit::NewEmpty(), false);
    }
    // Comes after the replacement, because ReadWritten checks fParsed and queries the new fXMP.
    if (fWritten) ReadWritten(text);
}

void GOXMPMetadata::SetPacket(const GBuffer& packet) {
    // The work sits in TakePacket so that the constructor can share it without sending a
    // notification.
    TakePacket(packet);
    Notify(kPacketReplaced);
}

bool GOXMPMetadata::Load(const GADoc& document) {
    fDocument = document;
    GBuffer packet;
    bool found = false;
    try {
        found = fImp && fImp->Read(document, packet);
    } catch (const GException&) {
        // A failed read is treated like a missing packet: the buffer is emptied, so no partly read
        // bytes are parsed. SetPacket runs in both cases and replaces the old content, and the
        // return value tells whether a packet was found.
        found = false;
        packet.SetLength(0);
    }
    SetPacket(packet);
    return found;
}

void GOXMPMetadata::Reload() {
    // Reading the packet again discards changes that were not saved.
    if (fDocument.IsValid()) Load(fDocument);
}

void GOXMPMetadata::Serialize(GBuffer& out) {
    // The notification goes out before the text is made, so what a listener changes in the
    // metadata still enters the packet. The text comes from fXMP in both views.
    Notify(kWillSerialize);
    std::string text;
    int32_t error = 0;
    if (!GOXMPToolkit::Serialize(fXMP, text, error)) throw GOSimpleException(1119505);
    out = XMPMetadataBytes(text);
}

void GOXMPMetadata::Save(const GADoc& document) {
    fDocument = document;
    try {
        GBuffer packet;
        Serialize(packet);
        if (fImp) fImp->Write(document, packet);
    } catch (const GException&) {
        // Engine exceptions do not leave Save, and kDidSave is then not sent. A listener can take
        // that notification to mean that serializing and writing ended without an exception.
        // fDocument has changed in either case and is what Reload will use.
        return;
    }
    Notify(kDidSave);
}

int32_t GOXMPMetadata::GetValue(const GBuffer& ns, const GBuffer& name, GBuffer& out) const {
    if (fWritten) {
        const size_t at = FindWritten(ns, name);
        // `out` is written only when the result is kFound, here and in the toolkit branch below.
        if (at == GOXMPWrittenPacket::kNone) return WrittenMissing(ns, name);
        out = XMPMetadataBytes(fWritten->Nodes()[at].value);
        return kFound;
    }
    std::string value;
    uint32_t options = 0;
    int32_t error = 0;
    if (!GOXMPToolkit::GetProperty(fXMP, XMPMetadataText(ns), XMPMetadataText(name), value, options, error)) {
        return error == GOXMPToolkit::kBadXPath ? kBadPath : kAbsent;
    }
    out = XMPMetadataBytes(value);
    return kFound;
}

int32_t GOXMPMetadata::GetText(const GBuffer& ns, const GBuffer& name, GString& out) const {
    GBuffer bytes;
    const int32_t status = GetValue(ns, name, bytes);
    if (status == kFound) out.Assign(bytes, GUTF8Encoding::Instance());
    return status;
}

int32_t GOXMPMetadata::GetDate(const GBuffer& ns, const GBuffer& name, GBuffer& out) const {
    out.SetLength(0);
    GBuffer raw;
    // A date has just two outcomes: a bad path, an empty value and an unreadable date are all
    // kAbsent, with `out` left empty.
    if (GetValue(ns, name, raw) != kFound || raw.IsEmpty()) return kAbsent;
    GOXMPToolkit::Date d;
    int32_t error = 0;
    if (fWritten) {
        // The toolkit reads the date from a copy of the text as written.
        std::unique_ptr<void, void (*)(void*)> scratch(GOXMPToolkit::NewEmpty(), GOXMPToolkit::Free);
        // The property name is only a slot in the scratch object. The raw text is stored there and
        // read back as a date, so both views use the toolkit's date parser while fXMP stays
        // unchanged.
        const std::string basic = "http://ns.adobe.com/xap/1.0/";
        if (!GOXMPToolkit::SetProperty(scratch.get(), basic, "ModifyDate", XMPMetadataText(raw), 0, error) ||
            !GOXMPToolkit::GetDate(scratch.get(), basic, "ModifyDate", d, error)) {
            return kAbsent;
        }
    } else if (!GOXMPToolkit::GetDate(fXMP, XMPMetadataText(ns), XMPMetadataText(name), d, error)) {
        return kAbsent;
    }
    // The fields are the clock time of the packet's offset: kept as they are.
    // A date of a year or a month alone ("2026", "2026-01") starts its
    // period, as the PDF date "D:2026" does.
    const GDate date(d.day == 0 ? 1 : d.day, d.month == 0 ? 1 : d.month, d.year, d.hour, d.minute, d.second,
                     d.tzSign < 0 ? -1 : 1, d.tzHour, d.tzMinute);
    date.ToPDFString(out);
    return kFound;
}

int32_t GOXMPMetadata::GetFirstItem(const GBuffer& ns, const GBuffer& name, GBuffer& out) const {
    if (fWritten) {
        const size_t at = FindWritten(ns, name);
        if (at == GOXMPWrittenPacket::kNone) return WrittenMissing(ns, name);
        // The toolkit calls an index into a non-array a bad path.
        if ((fWritten->Nodes()[at].options & kValueIsArray) == 0) return kBadPath;
        // XMP indexes start at 1. The lookup uses the namespace and full path of the node found,
        // so a name given without prefix works too: "creator" is found as "dc:creator", and its
        // first item as "dc:creator[1]".
        const size_t item = fWritten->Find(fWritten->Nodes()[at].ns, fWritten->Nodes()[at].path + "[1]");
        if (item == GOXMPWrittenPacket::kNone) return kAbsent;
        out = XMPMetadataBytes(fWritten->Nodes()[item].value);
        return kFound;
    }
    std::string value;
    int32_t error = 0;
    if (!GOXMPToolkit::GetArrayItem(fXMP, XMPMetadataText(ns), XMPMetadataText(name), 1, value, error)) {
        return error == GOXMPToolkit::kBadXPath ? kBadPath : kAbsent;
    }
    out = XMPMetadataBytes(value);
    return kFound;
}

int32_t GOXMPMetadata::GetArray(const GBuffer& ns, const GBuffer& name, bool ordered, std::vector<GBuffer>& out) const {
    out.clear();
    std::string value;
    uint32_t options = 0;
    int32_t error = 0;
    const std::string n = XMPMetadataText(ns);
    const std::string p = XMPMetadataText(name);
    if (fWritten) {
        const size_t at = FindWritten(ns, name);
        if (at == GOXMPWrittenPacket::kNone) return kAbsent;
        const GOXMPWrittenPacket::Node& node = fWritten->Nodes()[at];
        // A list of the other order is refused as a bad path. A simple value has no ordered bit,
        // so it passes when `ordered` is false; it then has no item [1] and ends as kAbsent.
        if (((node.options & kArrayIsOrdered) != 0) != ordered) return kBadPath;
        // Items are asked for from 1 upwards until one is missing, so no count is needed. An array
        // without items is reported as kAbsent, like a missing one.
        for (int32_t i = 1;; ++i) {
            const size_t item = fWritten->Find(node.ns, node.path + "[" + std::to_string(i) + "]");
            if (item == GOXMPWrittenPacket::kNone) break;
            out.push_back(XMPMetadataBytes(fWritten->Nodes()[item].value));
        }
        return out.empty() ? kAbsent : kFound;
    }
    if (!GOXMPToolkit::GetProperty(fXMP, n, p, value, options, error)) return kAbsent;
    if (((options & GOXMPToolkit::kOrdered) != 0) != ordered) return kBadPath;
    for (int32_t i = 1;; ++i) {
        if (!GOXMPToolkit::GetArrayItem(fXMP, n, p, i, value, error)) break;
        out.push_back(XMPMetadataBytes(value));
    }
    return out.empty() ? kAbsent : kFound;
}

int32_t GOXMPMetadata::GetBag(const GBuffer& ns, const GBuffer& name, std::vector<GBuffer>& out) const {
    return GetArray(ns, name, false, out);
}

int32_t GOXMPMetadata::GetSeq(const GBuffer& ns, const GBuffer& name, std::vector<GBuffer>& out) const {
    return GetArray(ns, name, true, out);
}

bool GOXMPMetadata::Exists(const GBuffer& ns, const GBuffer& name) const {
    if (fWritten) return FindWritten(ns, name) != GOXMPWrittenPacket::kNone;
    int32_t error = 0;
    // A lookup that reports an error counts as no, even if the toolkit answered yes.
    return GOXMPToolkit::Has(fXMP, XMPMetadataText(ns), XMPMetadataText(name), error) && error == 0;
}

int32_t GOXMPMetadata::GetOptions(const GBuffer& ns, const GBuffer& name, uint32_t& options) const {
    std::string value;
    int32_t error = 0;
    options = 0;
    if (fWritten) {
        const size_t at = FindWritten(ns, name);
        if (at == GOXMPWrittenPacket::kNone) return WrittenMissing(ns, name);
        options = fWritten->Nodes()[at].options;
        return kFound;
    }
    if (!GOXMPToolkit::GetProperty(fXMP, XMPMetadataText(ns), XMPMetadataText(name), value, options, error)) {
        // Cleared again because the toolkit was given the caller's variable; after a failure the
        // caller sees 0.
        options = 0;
        return error == GOXMPToolkit::kBadXPath ? kBadPath : kAbsent;
    }
    return kFound;
}

void GOXMPMetadata::SetValue(const GBuffer& ns, const GBuffer& name, const GBuffer& value) {
    RequireWritable();
    int32_t error = 0;
    const bool written = GOXMPToolkit::SetProperty(fXMP, XMPMetadataText(ns), XMPMetadataText(name), XMPMetadataText(value),
                                               GOXMPToolkit::kReplace, error);
    XMPMetadataCheck(written, error);
}

void GOXMPMetadata::SetText(const GBuffer& ns, const GBuffer& name, const GString& text) {
    SetValue(ns, name, text.Converted(GUTF8Encoding::Instance()));
}

void GOXMPMetadata::SetDate(const GBuffer& ns, const GBuffer& name, const GBuffer& pdfDate) {
    RequireWritable();
    GOXMPToolkit::Date d;
    // A text without an offset is read as UTC, never in the machine's zone.
    // No text is the moment of the change, which a reproducible run fixes.
    GDate date = pdfDate.IsEmpty() ? GASaveStampNow() : GDate();
    // A text that does not parse throws before the metadata is touched.
    if (!pdfDate.IsEmpty() && date.ParsePDFDate(pdfDate) == 0) throw GOSimpleException(1119004);
    // The clock time in the date's own zone, computed from the offset
    // alone, so that the machine's time zone plays no part.
    int32_t day = date.Day(), month = date.Month(), year = date.Year();
    int32_t hour = date.Hour(), minute = date.Minute(), second = date.Second();
    // The six fields are changed in place, since an offset can carry into the day, month and year.
    // For example, 22:30 on 31 December 2025 in UTC becomes 00:30 on 1 January 2026 at +02:00.
    GDate::UTCToZone(day, month, year, hour, minute, second, date.ZoneSign(), date.ZoneHours(), date.ZoneMinutes());
    d.year = year;
    d.month = month;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.tzSign = date.ZoneSign() < 0 ? -1 : 1;
    d.tzHour = date.ZoneHours();
    d.tzMinute = date.ZoneMinutes();
    int32_t error = 0;
    const bool written = GOXMPToolkit::SetDate(fXMP, XMPMetadataText(ns), XMPMetadataText(name), d, GOXMPToolkit::kReplace, error);
    XMPMetadataCheck(written, error);
}

void GOXMPMetadata::SetLangAlt(const GBuffer& ns, const GBuffer& name, const GBuffer& value) {
    RequireWritable();
    const std::string n = XMPMetadataText(ns);
    const std::string p = XMPMetadataText(name);
    int32_t error = 0;
    // The whole property is removed first, so texts in other languages do not survive next to the
    // new default one. The result is ignored because the property may not have existed.
    GOXMPToolkit::Delete(fXMP, n, p, error);
    const bool written = GOXMPToolkit::SetDefaultLocalizedText(fXMP, n, p, XMPMetadataText(value), error);
    XMPMetadataCheck(written, error);
}

void GOXMPMetadata::SetArray(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items, uint32_t form) {
    RequireWritable();
    const std::string n = XMPMetadataText(ns);
    const std::string p = XMPMetadataText(name);
    int32_t error = 0;
    // Removing the old array makes this a replacement and not an extension. It also means that an
    // empty list leaves no property at all. The items are appended in the given order, each
    // checked on its own.
    GOXMPToolkit::Delete(fXMP, n, p, error);
    for (const GBuffer& item : items) {
        const bool written = GOXMPToolkit::AppendArrayItem(fXMP, n, p, form, XMPMetadataText(item), error);
        XMPMetadataCheck(written, error);
    }
}

void GOXMPMetadata::SetBag(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items) {
    SetArray(ns, name, items, GOXMPToolkit::kUnordered);
}

void GOXMPMetadata::SetSeq(const GBuffer& ns, const GBuffer& name, const std::vector<GBuffer>& items) {
    SetArray(ns, name, items, GOXMPToolkit::kOrdered);
}

bool GOXMPMetadata::Delete(const GBuffer& ns, const GBuffer& name) {
    // Unlike the setters, deleting in the as-written view does not throw; it reports that nothing
    // was deleted.
    if (fWritten) return false;
    int32_t error = 0;
    return GOXMPToolkit::Delete(fXMP, XMPMetadataText(ns), XMPMetadataText(name), error);
}

int32_t GOXMPMetadata::AppendStructItem(const GBuffer& ns, const GBuffer& arrayPath, bool ordered) {
    RequireWritable();
    // The toolkit's option bits: an array value, an ordered one, a structure.
    constexpr uint32_t kArray = 0x200, kOrdered = 0x400, kStruct = 0x100;
    int32_t error = 0;
    // The item is appended with an empty value and the structure option, ready for fields to be
    // set under its path. The toolkit is also given the array's form.
    const bool appended = GOXMPToolkit::AppendArrayItem(fXMP, XMPMetadataText(ns), XMPMetadataText(arrayPath),
                                                        ordered ? (kArray | kOrdered) : kArray, std::string(), error,
                                                        kStruct);
    XMPMetadataCheck(appended, error);
    // The append succeeded, so at least one item exists and counting starts at 1. With three
    // items, [2] and [3] are found and [4] is not, so the result is 3, the index of the new item.
    int32_t count = 1;
    const std::string path = XMPMetadataText(arrayPath);
    while (GOXMPToolkit::Has(fXMP, XMPMetadataText(ns), path + "[" + std::to_string(count + 1) + "]", error)) ++count;
    return count;
}

void GOXMPMetadata::CreateArray(const GBuffer& ns, const GBuffer& arrayPath, uint32_t form) {
    RequireWritable();
    int32_t error = 0;
    // An array has no text of its own, so the value is empty and kValueIsArray is added to the
    // caller's form. Callers need to pass only the bits for the kind of array.
    const bool written = GOXMPToolkit::SetProperty(fXMP, XMPMetadataText(ns), XMPMetadataText(arrayPath), std::string(),
                                                   (form | kValueIsArray) | GOXMPToolkit::kReplace, error);
    XMPMetadataCheck(written, error);
}

int32_t GOXMPMetadata::AppendArrayItem(const GBuffer& ns, const GBuffer& arrayPath, uint32_t arrayForm,
                                       const GBuffer& value, uint32_t itemOptions) {
    RequireWritable();
    const std::string n = XMPMetadataText(ns);
    const std::string path = XMPMetadataText(arrayPath);
    int32_t error = 0;
    const bool appended = GOXMPToolkit::AppendArrayItem(fXMP, n, path, arrayForm | kValueIsArray,
                                                        XMPMetadataText(value), error, itemOptions);
    XMPMetadataCheck(appended, error);
    // Finds the index of the new item by probing, as AppendStructItem does; the cost grows with
    // the length of the array.
    int32_t count = 1;
    while (GOXMPToolkit::Has(fXMP, n, path + "[" + std::to_string(count + 1) + "]", error)) ++count;
    return count;
}

bool GOXMPMetadata::CopySubtree(const GOXMPMetadata& source, const GBuffer& sourceNS, const GBuffer& sourcePath,
                                const GBuffer& ns, const GBuffer& path) {
    RequireWritable();
    // The toolkit cannot duplicate a subtree between packets: every node is
    // made again, parents before their children, under the same relative
    // path. Array items come in order, so each one lands one past the end.
    uint32_t rootOptions = 0;
    // Checked before anything is deleted, so an absent source leaves the target as it was.
    if (source.GetOptions(sourceNS, sourcePath, rootOptions) != kFound) return false;
    struct Node {
        std::string path;
        std::string value;
        uint32_t options;
    };
    std::vector<Node> nodes;
    {
        int32_t error = 0;
        // The subtree is copied into `nodes` before the target is deleted. Changes to the target
        // therefore cannot disturb the iteration, even when the source is this same object.
        void* iterator = GOXMPToolkit::NewIterator(source.fXMP, XMPMetadataText(sourceNS), 0, error,
                                                   XMPMetadataText(sourcePath));
        if (!iterator) XMPMetadataThrow(error);
        std::string n, p, v;
        uint32_t options = 0;
        while (GOXMPToolkit::IteratorNext(iterator, n, p, v, options, error)) nodes.push_back(Node{p, v, options});
        GOXMPToolkit::FreeIterator(iterator);
    }
    if (nodes.empty()) return false;
    // The first node is the root, under the name the toolkit gives it.
    const std::string root = nodes.front().path;
    const std::string target = XMPMetadataText(path);
    const std::string n = XMPMetadataText(ns);
    // Only the bits that describe the form of a value are carried over. Others, such as the one
    // marking a qualifier, are masked out before the node is set.
    constexpr uint32_t kForm = kValueIsURI | kValueIsStruct | kValueIsArray | kArrayIsOrdered | kArrayIsAlternate |
                               kArrayIsAltText;
    int32_t error = 0;
    GOXMPToolkit::Delete(fXMP, n, target, error);
    for (const Node& node : nodes) {
        if (node.path.compare(0, root.size(), root) != 0) continue;
        // The part after the root is moved to the new path. With root "dc:creator" and target
        // "x:list", the node "dc:creator[2]" becomes "x:list[2]", and the root itself becomes
        // "x:list".
        const std::string at = target + node.path.substr(root.size());
        // Structures and arrays are made empty, and their content follows as later nodes.
        const bool composite = (node.options & (kValueIsStruct | kValueIsArray)) != 0;
        const bool written =
            GOXMPToolkit::SetProperty(fXMP, n, at, composite ? std::string() : node.value, node.options & kForm, error);
        XMPMetadataCheck(written, error);
    }
    return true;
}

bool GOXMPMetadata::ListNamespaceDeclarations(const GBuffer& packet, NamespaceList& out) {
    bool success = true;
    std::string text;
    // The size is tested because the XML reader takes an int.
    if (!XMPMetadataUTF8(packet, text) || text.size() > static_cast<size_t>(INT32_MAX)) return false;
    xmlTextReaderPtr reader = xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) return false;
    // The handler is given the address of `success`, so errors reach only this call. The reader
    // must not outlive that variable; it is freed before the function returns.
    xmlTextReaderSetErrorHandler(reader, XMPMetadataReaderError, &success);
    int ret;
    while ((ret = xmlTextReaderRead(reader)) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* qualified = xmlTextReaderConstName(reader);
        // The name is compared as written, so elements that use another prefix for RDF are passed
        // over.
        if (!qualified || std::string(reinterpret_cast<const char*>(qualified)) != "rdf:Description") continue;
        const int count = xmlTextReaderAttributeCount(reader);
        for (int i = 0; i < count; ++i) {
            if (xmlTextReaderMoveToAttributeNo(reader, i) != 1) continue;
            const xmlChar* prefix = xmlTextReaderConstPrefix(reader);
            // A declaration such as xmlns:dc has the prefix "xmlns" and the local name "dc". A
            // default declaration has no prefix and is skipped, as are ordinary attributes.
            if (!prefix || std::string(reinterpret_cast<const char*>(prefix)) != "xmlns") continue;
            const xmlChar* local = xmlTextReaderConstLocalName(reader);
            if (!local) continue;
            const GBuffer declared(reinterpret_cast<const char*>(local));
            // The value is read from the attribute's text node.
            if (xmlTextReaderReadAttributeValue(reader) != 1) continue;
            const xmlChar* value = xmlTextReaderConstValue(reader);
            // Pairs are added as (URI, prefix) without clearing `out`. If the reader fails later,
            // the pairs found so far remain although the result is false.
            if (value) out.emplace_back(GBuffer(reinterpret_cast<const char*>(value)), declared);
        }
        // The loop above left the reader on an attribute, so it goes back to the element before
        // the next read.
        xmlTextReaderMoveToElement(reader);
    }
    // The reader returns 0 at the normal end and a negative number on failure, which counts even
    // if the handler was not called.
    if (ret < 0) success = false;
    xmlFreeTextReader(reader);
    return success;
}

void* GOXMPMetadata::ParsePacketWithNamespaces(const GBuffer& packet, const NamespaceList& namespaces) {
    // Registration comes first so that the parse already knows these namespaces. A refusal without
    // an error code is ignored, but an error code throws out of here before any parsing.
    for (const auto& pair : namespaces) RegisterNamespace(pair.first, pair.second);
    return ParsePacket(packet);
}

void GOXMPMetadata::ReplaceNamespaces(const NamespaceList& namespaces) {
    RequireWritable();
    GBuffer packet;
    Serialize(packet);
    void* parsed = ParsePacketWithNamespaces(packet, namespaces);
    // Nothing has been replaced at this point, so a failed parse keeps the old object and sends no
    // kPacketReplaced.
    if (!parsed) return;
    // The old fParsed is kept. The text parsed here is the toolkit's own output, so its success
    // says nothing about whether the original packet could be read.
    ReplaceToolkitObject(parsed, fParsed);
    Notify(kPacketReplaced);
}

GOXMPPropertyIterator* GOXMPMetadata::BeginProperties(const GBuffer& schema, bool justChildren) const {
    // The caller owns the returned iterator, which is already on its first item. Asking for
    // children gives a schema's properties; otherwise the nodes without children are given.
    return new GOXMPPropertyIterator(this, schema,
                                     justChildren ? GOXMPToolkit::kJustChildren : GOXMPToolkit::kJustLeafNodes,
                                     justChildren, false);
}

GOXMPPropertyIterator* GOXMPMetadata::BeginProperties(const GBuffer& schema) const {
    return BeginProperties(schema, false);
}

GOXMPPropertyIterator* GOXMPMetadata::BeginProperties(bool topLevelNames) const {
    // For top-level names no option is set, so the iteration gives every node and Next reduces
    // them to one item per property.
    return new GOXMPPropertyIterator(this, GBuffer(), topLevelNames ? 0 : GOXMPToolkit::kJustLeafNodes, false,
                                     topLevelNames);
}

GOXMPPropertyIterator* GOXMPMetadata::BeginChildren(const GBuffer& ns, const GBuffer& path) const {
    return new GOXMPPropertyIterator(this, ns, GOXMPToolkit::kJustChildren | GOXMPToolkit::kOmitQualifiers, true, false,
                                     path);
}

const GOXMPPropertyIterator& GOXMPMetadata::EndProperties() {
    // One shared ended iterator serves all metadata objects, because the comparison treats ended
    // iterators as equal whatever they ran over.
    static const GOXMPPropertyIterator end;
    return end;
}

GBuffer GOXMPMetadata::TopLevelName(const GBuffer& path) {
    const std::string text = XMPMetadataText(path);
    // The first step of the path, empty steps dropped.
    std::string first;
    for (size_t at = 0; at < text.size();) {
        const size_t slash = text.find('/', at);
        const std::string step = text.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        if (!step.empty()) {
            first = step;
            break;
        }
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    std::vector<std::string> parts;
    for (size_t at = 0; at <= first.size();) {
        const size_t colon = first.find(':', at);
        const std::string part = first.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (!part.empty()) parts.push_back(part);
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    // Exactly one prefix and one name are expected. "dc:title[1]/x:y" has the first step
    // "dc:title[1]", which splits into "dc" and "title[1]" and gives "title". A step without a
    // prefix, or with two colons as in "a:b:c", gives an empty name.
    if (parts.size() != 2) return GBuffer();
    return XMPMetadataBytes(parts[1].substr(0, parts[1].find('[')));
}

GOXMPPropertyIterator::GOXMPPropertyIterator() = default;

GOXMPPropertyIterator::GOXMPPropertyIterator(const GOXMPMetadata* metadata, const GBuffer& schema, uint32_t options,
                                             bool justChildren, bool topLevelNames, const GBuffer& property)
    : fMetadata(metadata), fSchema(schema), fProperty(property), fJustChildren(justChildren),
      fTopLevelNames(topLevelNames) {
    int32_t error = 0;
    if (!property.IsEmpty()) {
        // A property that is absent, or a path that is bad, has no children.
        uint32_t found = 0;
        // Returning before fRunning is set leaves an iterator without items, so the caller gets an
        // empty loop and not an exception.
        if (metadata->GetOptions(schema, property, found) != GOXMPMetadata::kFound) return;
    }
    fOptions = options;
    if (metadata->fWritten) {
        // The node list is shared, not borrowed. If the metadata takes a new packet it makes a new
        // list, and this iterator goes on over the old one.
        fWritten = metadata->fWritten;
        fWrittenSchema = XMPMetadataText(schema);
        if (!property.IsEmpty()) fWrittenRoot = metadata->FindWritten(schema, property);
        // Must be set before Next, whose loop runs only while it is true. That first call places
        // the iterator on its first item or stops it.
        fRunning = true;
        Next();
        return;
    }
    fToolkitIterator =
        GOXMPToolkit::NewIterator(metadata->fXMP, XMPMetadataText(schema), options, error, XMPMetadataText(property));
    if (!fToolkitIterator) XMPMetadataThrow(error);
    fRunning = true;
    Next();
}

GOXMPPropertyIterator::~GOXMPPropertyIterator() { GOXMPToolkit::FreeIterator(fToolkitIterator); }

void GOXMPPropertyIterator::Stop() {
    fItem.reset();
    GOXMPToolkit::FreeIterator(fToolkitIterator);
    // Cleared so that the destructor does not free the same iterator a second time.
    fToolkitIterator = nullptr;
    fWritten.reset();
    fRunning = false;
}

// The nodes the toolkit's iteration options would give, over the packet as
// written.
bool GOXMPPropertyIterator::WrittenSelected(size_t index) const {
    // Depth 0 is a schema node and depth 1 a top-level property. Under a root, nodes are chosen by
    // their parents; without one, by schema, depth and whether they have children.
    const GOXMPWrittenPacket::Node& node = fWritten->Nodes()[index];
    if ((fOptions & GOXMPToolkit::kOmitQualifiers) != 0 && (node.options & GOXMPMetadata::kIsQualifier) != 0) {
        return false;
    }
    if (fWrittenRoot != GOXMPWrittenPacket::kNone) {
        if ((fOptions & GOXMPToolkit::kJustChildren) != 0) return node.parent == fWrittenRoot;
        // Climbs from the node towards the top, so a descendant at any depth is accepted. The root
        // is accepted by the return after the loop.
        for (size_t up = node.parent; up != GOXMPWrittenPacket::kNone; up = fWritten->Nodes()[up].parent)
            if (up == fWrittenRoot) return true;
        return index == fWrittenRoot;
    }
    if (!fWrittenSchema.empty() && node.ns != fWrittenSchema) return false;
    // Without a schema the children are the schema nodes themselves; with one they are its
    // properties.
    if ((fOptions & GOXMPToolkit::kJustChildren) != 0) return node.depth == (fSchema.IsEmpty() ? 0 : 1);
    if ((fOptions & GOXMPToolkit::kJustLeafNodes) != 0) return node.depth > 0 && !fWritten->HasChildren(index);
    return true;
}

bool GOXMPPropertyIterator::NextNode(std::string& ns, std::string& path, std::string& value, uint32_t& options) {
    if (fWritten) {
        const std::vector<GOXMPWrittenPacket::Node>& nodes = fWritten->Nodes();
        while (fWrittenAt < nodes.size() && !WrittenSelected(fWrittenAt)) ++fWrittenAt;
        if (fWrittenAt >= nodes.size()) return false;
        // The position moves past the node that is given, so the next call goes on from there.
        const GOXMPWrittenPacket::Node& node = nodes[fWrittenAt++];
        ns = node.ns;
        path = node.path;
        value = node.value;
        options = node.options;
        return true;
    }
    int32_t error = 0;
    return fToolkitIterator && GOXMPToolkit::IteratorNext(fToolkitIterator, ns, path, value, options, error);
}

void GOXMPPropertyIterator::Next() {
    while (fRunning) {
        std::string ns;
        std::string path;
        std::string value;
        uint32_t options = 0;
        if (!NextNode(ns, path, value, options)) {
            // Stopping also drops the last item, which leaves the iterator equal to the end
            // iterator.
            Stop();
            return;
        }
        if (!fTopLevelNames) {
            fItem.reset(new Item{XMPMetadataBytes(ns), XMPMetadataBytes(path), XMPMetadataBytes(value), options});
            return;
        }
        // Schema nodes, and the further nodes of a property already given,
        // are passed over.
        if (path.empty()) continue;
        const GBuffer name = GOXMPMetadata::TopLevelName(XMPMetadataBytes(path));
        const GBuffer uri = XMPMetadataBytes(ns);
        // fItem still holds the previous result, so consecutive nodes of one property collapse
        // into one. The paths dc:creator, dc:creator[1], dc:creator[2] and dc:title give just
        // "creator" and "title", with the value and options of each property's first node.
        if (fItem && fItem->ns == uri && fItem->path == name) continue;
        fItem.reset(new Item{uri, name, XMPMetadataBytes(value), options});
        return;
    }
}

bool GOXMPPropertyIterator::ItemsEqual(const Item& a, const Item& b) {
    // The options are not compared.
    return a.ns == b.ns && a.path == b.path && a.value == b.value;
}

bool GOXMPPropertyIterator::operator==(const GOXMPPropertyIterator& other) const {
    // An ended iterator equals any other ended one and no running one, so a loop can compare
    // against EndProperties. Two running iterators are equal when they have the same source and
    // the same current item; their positions are not compared.
    if (AtEnd() || other.AtEnd()) return AtEnd() && other.AtEnd();
    return fMetadata == other.fMetadata && fSchema == other.fSchema && fProperty == other.fProperty &&
           fJustChildren == other.fJustChildren &&
           fItem && other.fItem && ItemsEqual(*fItem, *other.fItem);
}
