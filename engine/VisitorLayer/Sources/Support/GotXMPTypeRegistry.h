#pragma once
// Which value type each predefined XMP property has, and the checks of the
// type names: the simple types, the structures and the array forms
// ("seq Text", "bag seq Integer" ...), which are made the first time a name
// asks for them. A metadata check builds one for its run; it is read-only
// afterwards but for the array forms it makes on demand. The predefined
// properties are those of the XMP edition a standard accepts: PDF/A-2
// judges by the 2005 edition, everything else by the 2004 one.
#include <cstdint>
#include <set>

#include "GBuffer.h"
#include "GDict.h"
#include "GotXMPTypeCheck.h"
#include "PDFASchemaDescription.h"

class GOXMPMetadata;
struct GOXMPSchemaRow;

class GotXMPTypeRegistry {
public:
    // The simple types and the plain structures; with `extended` also
    // "Rational", "GPSCoordinate", the structures of the XMP standard
    // and the predefined properties, of the 2005 edition for the version
    // code of PDF/A-2 (7) and of the 2004 one for any other.
    explicit GotXMPTypeRegistry(bool extended, int32_t standardKind = 0);

    // Stores a check under a name when `replace` is set or the name is new;
    // false (nothing stored) for an empty holder.
    bool RegisterType(const GBuffer& typeName, const GotXMPTypeCheckHolder& check, bool replace);
    // The check of a name, made for an array form ("seq", "bag" or "alt",
    // one blank, a known type) and stored under it; empty when unknown.
    GotXMPTypeCheckHolder FindType(const GBuffer& typeName);
    // The registered type name of a property, empty when none.
    GBuffer GetTypeName(const GBuffer& ns, const GBuffer& property) const;
    GotXMPTypeCheckHolder FindPropertyCheck(const GBuffer& ns, const GBuffer& property);
    // The check's answer for the property (0, 1 or 2), 3 when it has no
    // registered type.
    int32_t CheckProperty(const GOXMPMetadata& metadata, const GBuffer& ns, const GBuffer& property);

    void LoadStructTable(const GOXMPSchemaRow* rows);
    void LoadPropertyTable(const GOXMPSchemaRow* rows);
    // The value types and properties a packet's PDF/A extension schemas
    // describe. Names already known keep their meaning: a packet cannot
    // change the type of a predefined property or structure. A property of
    // a type no check can be made for stays unjudged.
    void LoadExtensionSchemas(const PDFASchemaDictionary& schemas);

private:
    GDict<GotXMPNameKey, GBuffer, GotXMPNameKeyTraits> propertyTypes;
    GDict<GBuffer, GotXMPTypeCheckHolder> typeChecks;
    // The lengths of the stored names: a part of a long name is looked up
    // only when some stored name is as long.
    std::set<int32_t> typeNameLengths;
};
