#pragma once
// The version-2 history's private data kept in a certified document: one
// stream per id in the catalog's "VP2" "PrivateData" dictionary, encoded
// through the filter chain the session manager chooses. "VP2" and
// "PrivateData" are made on the first write and removed again when empty;
// every write records its chain under "PrivateDataFilter". Values of the
// wrong type read as absent (an entry that is no stream is no id) and are
// replaced by writes; errors of the object layer pass on to the caller.
#include <set>
#include <string>

#include "GADoc.h"
#include "GAObject.h"
#include "VP2PrivateDataReaderWriter.h"

class GADict;

class GcwPrivateDataReaderWriter : public VP2::PrivateDataReaderWriter {
public:
    static constexpr char kVP2[] = "VP2";
    static constexpr char kPrivateData[] = "PrivateData";
    static constexpr char kPrivateDataFilter[] = "PrivateDataFilter";

    // The filter is the one the document's private data was last written
    // with, none when it has no "VP2".
    explicit GcwPrivateDataReaderWriter(const GADoc& document);

    // The filter chain of later writes: a filter name, an array of them, or
    // the null object for none. A copy is kept.
    void SetFilter(const GAObject& filter);
    const GAObject& GetFilter() const { return fFilter; }

    void Read(const std::string& id, std::string& bytes) override;
    void Write(const std::string& id, const std::string& bytes) override;
    void Delete(const std::string& id) override;
    void Enumerate(std::set<std::string>& ids) override;

private:
    // The catalog's "VP2" dictionary (an empty handle when there is none).
    GADict FindVP2() const;
    // Its "PrivateData" dictionary (an empty handle when there is none).
    GADict FindPrivateData() const;

    GADoc fDocument;
    GAObject fFilter;  // in the scratch document; the null object for none
};
