#pragma once
// Where the version-2 history keeps its referenced private data: byte
// strings stored outside the XMP under ids. The history only calls these;
// the document's owner supplies the real store.
#include <set>
#include <string>

namespace VP2 {

class PrivateDataReaderWriter {
public:
    virtual ~PrivateDataReaderWriter() = default;
    // The bytes stored under the id.
    virtual void Read(const std::string& id, std::string& bytes) = 0;
    // Stores the bytes under the id, which the caller chose fresh.
    virtual void Write(const std::string& id, const std::string& bytes) = 0;
    virtual void Delete(const std::string& id) = 0;
    // Every stored id.
    virtual void Enumerate(std::set<std::string>& ids) = 0;
};

// The store of a history that has none: every use raises
// SimpleException 6, so that inline data works and any reference fails.
class DefaultDataReaderWriter : public PrivateDataReaderWriter {
public:
    void Read(const std::string& id, std::string& bytes) override;
    void Write(const std::string& id, const std::string& bytes) override;
    void Delete(const std::string& id) override;
    void Enumerate(std::set<std::string>& ids) override;

    // The process-wide instance (it holds no state).
    static DefaultDataReaderWriter& Instance();
};

}  // namespace VP2
