#include "GotXMPTypeRegistry.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GOXMPSchemaTables.h"

namespace {

// The form word ("seq", "bag" or "alt") that starts at `at` and ends at a
// blank; 0 for any other word.
char GotXMPRegistryFormWord(const GBuffer& name, int32_t at, int32_t blank) {
    if (blank - at != 3) return 0;
    const uint8_t* word = name.Data() + at;
    for (const char* form : {"seq", "bag", "alt"})
        if (std::memcmp(word, form, 3) == 0) return form[0];
    return 0;
}

// Made array forms are stored under their names up to this length; a longer
// one only when it is the name asked for, so that a name of many form words
// does not store every part of itself.
constexpr int32_t kGotXMPStoredPartLength = 256;

// The array check of a form word around an item type; null for another word.
GotXMPTypeCheckHolder GotXMPRegistryArray(char word, const GotXMPTypeCheckHolder& item) {
    if (word == 's') return std::make_shared<GotXMPTypeCheck_Seq>(item);
    if (word == 'b') return std::make_shared<GotXMPTypeCheck_Bag>(item);
    if (word == 'a') return std::make_shared<GotXMPTypeCheck_Alt>(item);
    return GotXMPTypeCheckHolder();
}

// The type an array form is made of ("Point" of "seq bag Point"): the form
// words are skipped by their places, so a name of many words is read once.
GBuffer GotXMPRegistryInnermost(const GBuffer& name) {
    int32_t at = 0;
    for (;;) {
        const int32_t blank = name.FindByte(' ', at);
        if (blank < 0 || !GotXMPRegistryFormWord(name, at, blank)) break;
        at = blank + 1;
    }
    return at == 0 ? name : name.Mid(at);
}

}  // namespace

GotXMPTypeRegistry::GotXMPTypeRegistry(bool extended, int32_t standardKind) {
    const GotXMPTypeCheckHolder text = std::make_shared<GotXMPTypeCheck_Text>();
    RegisterType(GBuffer("Text"), text, false);
    RegisterType(GBuffer("Boolean"), std::make_shared<GotXMPTypeCheck_Boolean>(), false);
    RegisterType(GBuffer("Date"), std::make_shared<GotXMPTypeCheck_Date>(), false);
    RegisterType(GBuffer("Integer"), std::make_shared<GotXMPTypeCheck_Integer>(), false);
    RegisterType(GBuffer("Real"), std::make_shared<GotXMPTypeCheck_Real>(), false);
    for (const char* name : {"AgentName", "Choice", "GUID"}) RegisterType(GBuffer(name), text, false);
    // A choice in the XMP specification's words holds values of its type.
    for (const char* choice : {"Open Choice", "Closed Choice"}) {
        RegisterType(GBuffer(choice), text, false);
        for (const char* item : {"Text", "Integer", "Real"})
            RegisterType(GBuffer((std::string(choice) + " of " + item).c_str()), FindType(GBuffer(item)), false);
    }
    RegisterType(GBuffer("Lang Alt"), std::make_shared<GotXMPTypeCheck_LangAlt>(), false);
    for (const char* name : {"Locale", "MIMEType", "ProperName", "URI", "URL", "XPath", "RenditionClass"})
        RegisterType(GBuffer(name), text, false);
    LoadStructTable(kGOXMPBaseStructureRows);
    if (!extended) return;
    RegisterType(GBuffer("Rational"), text, false);
    RegisterType(GBuffer("GPSCoordinate"), text, false);
    LoadStructTable(kGOXMPStructureRows);
    if (standardKind == 7) {
        LoadStructTable(kGOXMPStructureRows2005);
        // First, so that where the 2005 edition gives a property another
        // type than the 2004 one, its own holds.
        LoadPropertyTable(kGOXMPPropertyRows2005);
    }
    LoadPropertyTable(kGOXMPPropertyRows);
}

bool GotXMPTypeRegistry::RegisterType(const GBuffer& typeName, const GotXMPTypeCheckHolder& check, bool replace) {
    if (!check) return false;
    if (replace || !typeChecks.Contains(typeName)) {
        typeChecks.Set(typeName, check);
        typeNameLengths.insert(typeName.Length());
    }
    return true;
}

GotXMPTypeCheckHolder GotXMPTypeRegistry::FindType(const GBuffer& typeName) {
    if (const GotXMPTypeCheckHolder* found = typeChecks.Lookup(typeName)) return *found;
    // The form words are taken off one at a time, without recursion, so
    // that a long name cannot exhaust the stack, and by their places in the
    // name, so that its parts are not copied; then the checks are made from
    // the innermost item type outwards.
    const int32_t length = typeName.Length();
    std::vector<int32_t> starts;
    std::vector<char> words;
    int32_t at = 0;
    GotXMPTypeCheckHolder check;
    for (;;) {
        if (at > 0 && typeNameLengths.count(length - at)) {
            if (const GotXMPTypeCheckHolder* found = typeChecks.Lookup(typeName.Mid(at))) {
                check = *found;
                break;
            }
        }
        const int32_t blank = typeName.FindByte(' ', at);
        if (blank < 0) return GotXMPTypeCheckHolder();
        const char word = GotXMPRegistryFormWord(typeName, at, blank);
        if (!word) return GotXMPTypeCheckHolder();
        starts.push_back(at);
        words.push_back(word);
        at = blank + 1;
    }
    for (size_t i = starts.size(); i-- > 0;) {
        check = GotXMPRegistryArray(words[i], check);
        if (i == 0 || length - starts[i] <= kGotXMPStoredPartLength) RegisterType(typeName.Mid(starts[i]), check, true);
    }
    return check;
}

GBuffer GotXMPTypeRegistry::GetTypeName(const GBuffer& ns, const GBuffer& property) const {
    const GBuffer* found = propertyTypes.Lookup(GotXMPNameKey(ns, property));
    return found ? *found : GBuffer();
}

GotXMPTypeCheckHolder GotXMPTypeRegistry::FindPropertyCheck(const GBuffer& ns, const GBuffer& property) {
    const GBuffer type = GetTypeName(ns, property);
    if (type.IsEmpty()) return GotXMPTypeCheckHolder();
    return FindType(type);
}

int32_t GotXMPTypeRegistry::CheckProperty(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& property) {
    const GotXMPTypeCheckHolder check = FindPropertyCheck(ns, property);
    if (!check) return 3;
    return check->Check(metadata, ns, property);
}

void GotXMPTypeRegistry::LoadStructTable(const GOXMPSchemaRow* rows) {
    GBuffer structName;
    GBuffer structNS;
    GotXMPTypeCheck_Struct::FieldTable fields;
    const auto finish = [&] {
        if (!structName.IsEmpty()) RegisterType(structName, std::make_shared<GotXMPTypeCheck_Struct>(fields), false);
        fields.RemoveAll();
    };
    for (const GOXMPSchemaRow* row = rows; row->tag; ++row) {
        if (row->tag[0] == 'V') {
            finish();
            structName = GBuffer(row->a);
            structNS = GBuffer(row->b);
        } else if (row->tag[0] == 'F') {
            // Every field type of the built-in tables is known; one that is
            // not would leave its field unchecked.
            const GotXMPTypeCheckHolder check = FindType(GBuffer(row->b));
            if (check) fields.Set(GotXMPNameKey(structNS, GBuffer(row->a)), check);
        }
    }
    finish();
}

void GotXMPTypeRegistry::LoadPropertyTable(const GOXMPSchemaRow* rows) {
    GBuffer schemaNS;
    for (const GOXMPSchemaRow* row = rows; row->tag; ++row) {
        if (row->tag[0] == 'S') {
            schemaNS = GBuffer(row->a);
        } else if (row->tag[0] == 'P') {
            const GotXMPNameKey key(schemaNS, GBuffer(row->a));
            if (propertyTypes.Contains(key)) continue;
            const GBuffer type(row->c);
            if (!FindType(type)) continue;
            propertyTypes.Set(key, type);
        }
    }
}

void GotXMPTypeRegistry::LoadExtensionSchemas(const PDFASchemaDictionary& schemas) {
    // A value type may have fields of a type described after it, so the
    // types are made depth first, each field type before the type that has
    // it, on a stack of our own (the descriptions come from the document).
    // A field whose type is unknown, or is still being made because the
    // types refer to each other, is left unchecked.
    std::map<GBuffer, const PDFAValueTypeDescription*> described;
    for (const auto& schema : schemas)
        for (const auto& type : schema.second.valueTypes) {
            const PDFAValueTypeDescription& t = type.second;
            if (!t.type.present || t.type.value.IsEmpty() || !t.namespaceURI.present) continue;
            if (!typeChecks.Contains(t.type.value)) described.emplace(t.type.value, &t);
        }
    enum { kOpen, kBusy, kMade };
    std::map<GBuffer, int> state;
    struct Frame {
        const GBuffer* name;
        const PDFAValueTypeDescription* type;
        std::map<int32_t, PDFAFieldDescription>::const_iterator next;
    };
    for (const auto& root : described) {
        if (state[root.first] != kOpen) continue;
        std::vector<Frame> stack{{&root.first, root.second, root.second->fields.begin()}};
        state[root.first] = kBusy;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            bool descended = false;
            while (frame.next != frame.type->fields.end()) {
                const PDFAFieldDescription& field = frame.next->second;
                ++frame.next;
                if (!field.valueType.present) continue;
                const GBuffer inner = GotXMPRegistryInnermost(field.valueType.value);
                const auto wanted = described.find(inner);
                if (wanted == described.end() || state[inner] != kOpen) continue;
                state[inner] = kBusy;
                stack.push_back({&wanted->first, wanted->second, wanted->second->fields.begin()});
                descended = true;
                break;
            }
            if (descended) continue;
            GotXMPTypeCheck_Struct::FieldTable fields;
            for (const auto& entry : frame.type->fields) {
                const PDFAFieldDescription& field = entry.second;
                if (!field.name.present || !field.valueType.present) continue;
                const GotXMPTypeCheckHolder check = FindType(field.valueType.value);
                if (check) fields.Set(GotXMPNameKey(frame.type->namespaceURI.value, field.name.value), check);
            }
            RegisterType(*frame.name, std::make_shared<GotXMPTypeCheck_Struct>(fields), false);
            state[*frame.name] = kMade;
            stack.pop_back();
        }
    }
    for (const auto& schema : schemas) {
        if (!schema.second.namespaceURI.present) continue;
        for (const auto& property : schema.second.properties) {
            const PDFAPropertyDescription& p = property.second;
            if (!p.name.present || !p.valueType.present) continue;
            const GotXMPNameKey key(schema.second.namespaceURI.value, p.name.value);
            if (propertyTypes.Contains(key) || !FindType(p.valueType.value)) continue;
            propertyTypes.Set(key, p.valueType.value);
        }
    }
}
