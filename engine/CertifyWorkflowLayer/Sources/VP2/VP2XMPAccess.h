#pragma once
// Access to the properties of the version-2 history in an XMP packet
// object of the toolkit: the two namespaces, typed reads that tell an
// absent property from one of the wrong form, and writes that leave out
// what is empty. Every error the toolkit reports becomes an XMPException.
// Paths are the toolkit's, composed as text ("VP2:sessions[2]/VP2:start_byte").
#include <cstdint>
#include <string>

#include "VP2Certificate.h"
#include "VP2DataItem.h"
#include "VP2LangAlt.h"

namespace VP2 {

extern const char* const kHistoryNamespace;  // ".../ns/VarnetPDF/2.0/"
extern const char* const kGWGNamespace;      // ".../ns/gwg_vudurudiz_v1/"

// Registers both namespaces; the prefixes in use afterwards are what the
// toolkit gave them ("VP2" and "gwg_vudurudiz" unless taken).
void RegisterPrefixes();
const std::string& HistoryPrefix();
const std::string& GWGPrefix();

// The toolkit's error as an XMPException.
[[noreturn]] void ThrowToolkitError(int32_t error);
// Raises the toolkit's error when a call of it failed.
inline void CheckToolkit(bool ok, int32_t error) {
    if (!ok) ThrowToolkitError(error);
}

// Paths in the history namespace.
std::string FieldPath(const std::string& structPath, const char* field);
std::string GWGFieldPath(const std::string& structPath, const char* field);
std::string ItemPath(const std::string& arrayPath, int32_t index);
std::string TopPath(const char* property);

// Array forms asked for when counting: any array, or an ordered one.
enum ArrayForm : int32_t { kAnyArray = 0, kOrderedArray = 1 };

// In the history namespace unless the path's first step says otherwise;
// `ns` is the namespace of the path's first step.
class XMPAccess {
public:
    explicit XMPAccess(void* xmp, const char* ns = kHistoryNamespace) : fXMP(xmp), fNS(ns) {}

    bool Exists(const std::string& path) const;
    // Empty when absent; PropertyException 10 for a struct or an array,
    // 9 when required and empty.
    std::string GetText(const std::string& path, bool required) const;
    // 0 when absent (9 when required), 10 when not simple.
    int32_t GetInteger(const std::string& path, bool required) const;
    // The text's leading signed decimal number, 0 when it has none.
    int64_t GetInteger64(const std::string& path, bool required) const;
    // Unset when absent (9 when required), 10 when not simple.
    Time GetDate(const std::string& path, bool required) const;
    // False when absent.
    bool GetBool(const std::string& path) const;
    // Emptied first; 9 when required and absent, 10 for anything but an
    // alternative-text array of simple items with a language each.
    void GetLangAlt(const std::string& path, bool required, LangAlt& out) const;
    // 0 when absent (9 when required); another form than asked for: 10
    // with `formErrors`, else 0.
    int32_t CountArray(const std::string& path, ArrayForm form, bool required, bool formErrors) const;

    // Nothing for an empty value unless `writeEmpty`.
    void SetText(const std::string& path, const std::string& value, bool writeEmpty = false) const;
    void SetInteger(const std::string& path, int32_t value) const;
    void SetInteger64(const std::string& path, int64_t value) const;
    void SetBool(const std::string& path, bool value) const;
    // Nothing for an unset time unless `writeUnset`; written as the local
    // time with the local offset.
    void SetDate(const std::string& path, const Time& time, bool writeUnset = false) const;
    // Nothing when no item has a text unless `writeEmpty`.
    void SetLangAlt(const std::string& path, const LangAlt& value, bool writeEmpty = false) const;
    // An item appended to the array (made with `form` when absent).
    void AppendText(const std::string& arrayPath, ArrayForm form, const std::string& value) const;
    void AppendStruct(const std::string& arrayPath, ArrayForm form) const;
    void InsertStruct(const std::string& arrayPath, int32_t index) const;
    void Delete(const std::string& path) const;

    void* GetXMP() const { return fXMP; }

private:
    // Whether it exists; its value and options.
    bool Get(const std::string& path, std::string& value, uint32_t& options) const;

    void* fXMP;
    std::string fNS;
};

// The "zones" bag and the "data" bag of data structs of a session or
// certificate item.
void ReadZones(const XMPAccess& x, const std::string& item, Zones& zones);
void WriteZones(const XMPAccess& x, const std::string& item, const Zones& zones);
void ReadData(const XMPAccess& x, PrivateDataReaderWriter* store, const std::string& item, DataMap& data);
void WriteData(const XMPAccess& x, const std::string& item, const DataMap& data);

}  // namespace VP2
