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

    static bool RegisterNamespace(const std::string& uri, const std::string& prefix, std::string& registered,
                                  int32_t& error);
    static bool NamespacePrefix(const std::string& uri, std::string& prefix, int32_t& error);
    static bool PrefixNamespace(const std::string& prefix, std::string& uri, int32_t& error);
};
