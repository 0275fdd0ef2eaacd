/*
 * Stands in for a private data store by throwing from every operation before its arguments are
 * touched, so a caller's output string or set keeps its content.
 */
#include "VP2PrivateDataReaderWriter.h"

#include "VP2Exception.h"

namespace VP2 {

void DefaultDataReaderWriter::Read(const std::string&, std::string&) {
    throw SimpleException(SimpleException::kNoPrivateDataReaderWriter);
}

void DefaultDataReaderWriter::Write(const std::string&, const std::string&) {
    throw SimpleException(SimpleException::kNoPrivateDataReaderWriter);
}

void DefaultDataReaderWriter::Delete(const std::string&) {
    throw SimpleException(SimpleException::kNoPrivateDataReaderWriter);
}

void DefaultDataReaderWriter::Enumerate(std::set<std::string>&) {
    throw SimpleException(SimpleException::kNoPrivateDataReaderWriter);
}

DefaultDataReaderWriter& DefaultDataReaderWriter::Instance() {
    // Built on the first call and shared by reference afterwards, so callers must not delete it.
    static DefaultDataReaderWriter instance;
    return instance;
}

}  // namespace VP2
