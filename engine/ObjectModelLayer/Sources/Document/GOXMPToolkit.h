#pragma once
// A thin adapter over the XMP toolkit library: packets, properties, arrays,
// dates and the process-wide namespace registry, with the toolkit's error
// of every call checked and handed back as an error code. Nothing here
// throws; the metadata object decides what an error means.
#include <cstdint>
#include <string>

class GOXMPToolkit {
public:
    // The toolkit's error codes the engine tells apart.
    static constexpr int32_t kBadValue = -5;
    static constexpr int32_t kBadSchema = -101;
    static constexpr int32_t kBadXPath = -102;

    // Array forms of items appended.
    static constexpr uint32_t kUnordered = 0x200;
    static constexpr uint32_t kOrdered = 0x400;
    static constexpr uint32_t kAlternative = 0x800;
    // Iteration: only the direct children, or only the leaves; qualifiers
    // left out.
    static constexpr uint32_t kJustChildren = 0x100;
    static constexpr uint32_t kJustLeafNodes = 0x200;
    static constexpr uint32_t kOmitQualifiers = 0x1000;
    // Replaces an existing property of any form.
    static constexpr uint32_t kReplace = 0x20000000;
    // Option bits of a node: a qualifier, a struct, every array form, and
    // the insertion of an array item before the index given.
    static constexpr uint32_t kIsQualifier = 0x20;
    static constexpr uint32_t kStruct = 0x100;
    static constexpr uint32_t kAltText = 0x1000;
    static constexpr uint32_t kArrayForms = 0x200 | 0x400 | 0x800 | 0x1000;
    static constexpr uint32_t kInsertBefore = 0x4000;
    // The index that addresses the last item of an array.
    static constexpr int32_t kLastItem = -1;

    struct Date {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        int32_t tzSign = 0, tzHour = 0, tzMinute = 0, nanoSecond = 0;
    };

    static bool Initialize();
    static void Terminate();

    // A packet object; null when the bytes do not parse (an empty text
    // gives an empty packet).
    static void* Parse(const std::string& bytes, int32_t& error);
    static void* NewEmpty();
    static void Free(void* xmp);
    static bool Serialize(void* xmp, std::string& out, int32_t& error);

    static bool GetProperty(void* xmp, const std::string& ns, const std::string& name, std::string& value,
                            uint32_t& options, int32_t& error);
    static bool GetDate(void* xmp, const std::string& ns, const std::string& name, Date& value, int32_t& error);
    // Item `index` (1 for the first) of an array.
    static bool GetArrayItem(void* xmp, const std::string& ns, const std::string& name, int32_t index,
                             std::string& value, int32_t& error);
    static bool Has(void* xmp, const std::string& ns, const std::string& name, int32_t& error);
    static bool SetProperty(void* xmp, const std::string& ns, const std::string& name, const std::string& value,
                            uint32_t options, int32_t& error);
    // Always with the date's offset; a zero offset (and sign 0, UTC) is
    // written "+00:00".
    static bool SetDate(void* xmp, const std::string& ns, const std::string& name, const Date& value,
                        uint32_t options, int32_t& error);
    static bool AppendArrayItem(void* xmp, const std::string& ns, const std::string& name, uint32_t arrayOptions,
                                const std::string& value, int32_t& error, uint32_t itemOptions = 0);
    // A language alternative of the one "x-default" item.
    static bool SetDefaultLocalizedText(void* xmp, const std::string& ns, const std::string& name,
                                        const std::string& value, int32_t& error);
    static bool Delete(void* xmp, const std::string& ns, const std::string& name, int32_t& error);

    // Iteration over the properties of one schema (all schemas when it is
    // empty), or over the subtree of one property of it when `property` is
    // not empty; the options are the toolkit's. Null when the iterator
    // cannot be made.
    static void* NewIterator(void* xmp, const std::string& schema, uint32_t options, int32_t& error,
                             const std::string& property = std::string());
    // The next node and its option bits; false at the end or on an error
    // (error then not 0).
    static bool IteratorNext(void* iterator, std::string& ns, std::string& path, std::string& value,
                             int32_t& error);
    static bool IteratorNext(void* iterator, std::string& ns, std::string& path, std::string& value,
                             uint32_t& options, int32_t& error);
    static void FreeIterator(void* iterator);

    // Paths composed as text: "VP2:sessions[2]/VP2:start_byte".
    static std::string StructFieldPath(const std::string& structPath, const std::string& fieldPrefix,
                                       const std::string& fieldName);
    // `index` 1 for the first item, or kLastItem.
    static std::string ArrayItemPath(const std::string& arrayPath, int32_t index);
    static std::string QualifierPath(const std::string& propertyPath, const std::string& qualifierPrefix,
                                     const std::string& qualifierName);

    // A copy of the whole packet object; null when it cannot be made.
    static void* Clone(void* xmp, int32_t& error);

    // A simple property read as a decimal integer: an optional sign and
    // digits only, within the type's range; any other text is kBadValue,
    // a struct or array kBadXPath.
    static bool GetInteger(void* xmp, const std::string& ns, const std::string& name, int32_t& value,
                           int32_t& error);
    static bool SetInteger(void* xmp, const std::string& ns, const std::string& name, int32_t value,
                           uint32_t options, int32_t& error);
    static bool SetInteger64(void* xmp, const std::string& ns, const std::string& name, int64_t value,
                             uint32_t options, int32_t& error);
    static bool GetBool(void* xmp, const std::string& ns, const std::string& name, bool& value, int32_t& error);
    static bool SetBool(void* xmp, const std::string& ns, const std::string& name, bool value, uint32_t options,
                        int32_t& error);
    // The number of items of an array, found by probing one index after
    // another; 0 for a property that is absent or no array.
    static int32_t CountArrayItems(void* xmp, const std::string& ns, const std::string& arrayName, int32_t& error);
    // A new item before item `index` (1 for the first) of an existing array;
    // `itemOptions` kStruct or an array form make an empty item of that form.
    static bool InsertArrayItem(void* xmp, const std::string& ns, const std::string& arrayName, int32_t index,
                                const std::string& value, uint32_t itemOptions, int32_t& error);
    // Copies the subtree of `sourcePath` (its fields, items and qualifiers)
    // of `source` to `destPath` of `dest`, walking the subtree's iterator.
    // `ns` is the schema of the source path's first step. An empty source
    // path copies every top-level property of every schema; an empty
    // destination path puts the fields of the source node at
    // the top level of `dest`. Nodes of other schemas inside the subtree are
    // copied too.
    static bool DuplicateSubtree(void* source, void* dest, const std::string& ns, const std::string& sourcePath,
                                 const std::string& destPath, int32_t& error);

    // The calendar time of a date converted to UTC (offset 0), or to the
    // local time of the process's time zone with its offset then.
    // A date without an offset counts as UTC. False for a date outside
    // what the system's time conversion handles.
    static bool ToUTC(Date& date);
    static bool ToLocalTime(Date& date);

    static bool RegisterNamespace(const std::string& uri, const std::string& prefix, std::string& registered,
                                  int32_t& error);
    static bool NamespacePrefix(const std::string& uri, std::string& prefix, int32_t& error);
    static bool PrefixNamespace(const std::string& prefix, std::string& uri, int32_t& error);
};
