#include "GotXMPTypeRegistry.h"

#include <memory>
#include <vector>

#include "GOXMPSchemaTables.h"

namespace {

// Splits "word rest" at its first blank; false without one.
bool GotXMPRegistrySplit(const GBuffer& name, GBuffer& word, GBuffer& rest) {
    const int32_t blank = name.FindByte(' ');
    if (blank < 0) return false;
    word = name.Mid(0, blank);
    rest = name.Mid(blank + 1);
    return true;
}

// The array check of a form word around an item type; null for another word.
GotXMPTypeCheckHolder GotXMPRegistryArray(const GBuffer& word, const GotXMPTypeCheckHolder& item) {
    if (word == GBuffer("seq")) return std::make_shared<GotXMPTypeCheck_Seq>(item);
    if (word == GBuffer("bag")) return std::make_shared<GotXMPTypeCheck_Bag>(item);
    if (word == GBuffer("alt")) return std::make_shared<GotXMPTypeCheck_Alt>(item);
    return GotXMPTypeCheckHolder();
}

}  // namespace

GotXMPTypeRegistry::GotXMPTypeRegistry(bool extended) {
    const GotXMPTypeCheckHolder text = std::make_shared<GotXMPTypeCheck_Text>();
    RegisterType(GBuffer("Text"), text, false);
    RegisterType(GBuffer("Boolean"), std::make_shared<GotXMPTypeCheck_Boolean>(), false);
    RegisterType(GBuffer("Date"), std::make_shared<GotXMPTypeCheck_Date>(), false);
    RegisterType(GBuffer("Integer"), std::make_shared<GotXMPTypeCheck_Integer>(), false);
    RegisterType(GBuffer("Real"), std::make_shared<GotXMPTypeCheck_Real>(), false);
    for (const char* name : {"AgentName", "Choice", "GUID"}) RegisterType(GBuffer(name), text, false);
    RegisterType(GBuffer("Lang Alt"), std::make_shared<GotXMPTypeCheck_LangAlt>(), false);
    for (const char* name : {"Locale", "MIMEType", "ProperName", "URI", "URL", "XPath", "RenditionClass"})
        RegisterType(GBuffer(name), text, false);
    LoadStructTable(kGOXMPBaseStructureRows);
    if (!extended) return;
    RegisterType(GBuffer("Rational"), text, false);
    RegisterType(GBuffer("GPSCoordinate"), text, false);
    LoadStructTable(kGOXMPStructureRows);
    LoadPropertyTable(kGOXMPPropertyRows);
}

bool GotXMPTypeRegistry::RegisterType(const GBuffer& typeName, const GotXMPTypeCheckHolder& check, bool replace) {
    if (!check) return false;
    if (replace || !typeChecks.Contains(typeName)) typeChecks.Set(typeName, check);
    return true;
}

GotXMPTypeCheckHolder GotXMPTypeRegistry::FindType(const GBuffer& typeName) {
    if (const GotXMPTypeCheckHolder* found = typeChecks.Lookup(typeName)) return *found;
    // The form words are taken off one at a time, without recursion, so
    // that a long name cannot exhaust the stack; then the checks are made
    // from the innermost item type outwards, each stored under its name.
    std::vector<GBuffer> names;
    std::vector<GBuffer> words;
    GBuffer name = typeName;
    GotXMPTypeCheckHolder check;
    for (;;) {
        if (const GotXMPTypeCheckHolder* found = typeChecks.Lookup(name)) {
            check = *found;
            break;
        }
        GBuffer word, rest;
        if (!GotXMPRegistrySplit(name, word, rest)) return GotXMPTypeCheckHolder();
        if (word != GBuffer("seq") && word != GBuffer("bag") && word != GBuffer("alt")) return GotXMPTypeCheckHolder();
        names.push_back(name);
        words.push_back(word);
        name = rest;
    }
    for (size_t i = names.size(); i-- > 0;) {
        check = GotXMPRegistryArray(words[i], check);
        RegisterType(names[i], check, true);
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
