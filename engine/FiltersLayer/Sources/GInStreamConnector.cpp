#include "GInStreamConnector.h"

#include "GBuffer.h"

GInStreamConnector::GInStreamConnector(const GTable<GInStream*>& members, bool ownsMembers)
    : fMembers(members), fOwnsMembers(ownsMembers), fCurrent(0) {}

GInStreamConnector::~GInStreamConnector() {
    if (fOwnsMembers) {
        for (int32_t i = 0; i < fMembers.Count(); ++i) delete fMembers[i];
    }
}

GInStream* GInStreamConnector::Clone() {
    GTable<GInStream*> clones;
    try {
        for (int32_t i = 0; i < fMembers.Count(); ++i) {
            GInStream* clone = fMembers[i]->Clone();
            if (!clone) {
                for (int32_t j = 0; j < clones.Count(); ++j) delete clones[j];
                return nullptr;
            }
            try {
                clones.Append(clone);
            } catch (...) {
                delete clone;
                throw;
            }
        }
        GInStreamConnector* connector = new GInStreamConnector(clones, true);
        connector->fCurrent = fCurrent;
        return connector;
    } catch (...) {
        for (int32_t j = 0; j < clones.Count(); ++j) delete clones[j];
        throw;
    }
}

int32_t GInStreamConnector::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fCurrent >= fMembers.Count() || max <= 0) return -1;
    GBuffer piece;
    int32_t gathered = 0;
    while (gathered < max) {
        const int32_t wanted = max - gathered;
        // The first piece goes straight into out; later ones are appended.
        GBuffer& target = gathered == 0 ? out : piece;
        const int32_t got = fMembers[fCurrent]->Read(target, wanted);
        if (got > 0) {
            if (gathered > 0) out.Append(piece.Data(), got);
            gathered += got;
        } else if (gathered == 0) {
            out.Clear();
        }
        if (got == wanted) continue;
        if (fCurrent + 1 >= fMembers.Count()) break;
        ++fCurrent;
    }
    return gathered > 0 ? gathered : -1;
}

int32_t GInStreamConnector::DataError() const {
    for (int32_t i = 0; i < fMembers.Count() && i <= fCurrent; ++i) {
        const int32_t error = fMembers[i]->DataError();
        if (error != 0) return error;
    }
    return 0;
}

void GInStreamConnector::Rewind() {
    for (int32_t i = 0; i < fMembers.Count(); ++i) fMembers[i]->Rewind();
    fCurrent = 0;
}
