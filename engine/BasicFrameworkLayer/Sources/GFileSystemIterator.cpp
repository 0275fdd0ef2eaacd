#include "GFileSystemIterator.h"

#include "GFileSystem.h"

GFileSystemIterator::GFileSystemIterator() : fHasCurrent(false) {}

GFileSystemIterator::GFileSystemIterator(const GPathName& folder, uint32_t reportMask, uint32_t descendMask)
    : PWin32FileSystemIteratorImp(GFileSystem::ResolveIfShortcut(folder), reportMask, descendMask),
      fHasCurrent(false) {
    Advance();
}

GFileSystemIterator::~GFileSystemIterator() { Stop(); }

void GFileSystemIterator::Advance() {
    if (GetState() == kStateEnded) {
        fHasCurrent = false;
        return;
    }
    fHasCurrent = Next(fCurrent);
}

bool GFileSystemIterator::operator==(const GFileSystemIterator& other) const {
    const bool ended = GetState() == kStateEnded;
    const bool otherEnded = other.GetState() == kStateEnded;
    if (ended || otherEnded) return ended == otherEnded;
    return fCurrent == other.fCurrent && GetState() == other.GetState();
}

const GFileSystemIterator& GFileSystemIterator::End() {
    static const GFileSystemIterator end;
    return end;
}
