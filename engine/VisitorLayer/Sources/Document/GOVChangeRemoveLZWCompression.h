#pragma once
// Fix that re-encodes the LZW layers of the file's streams with Flate
// (identity 4611). The filters up to the last LZW filter are decoded and
// encoded again, each LZW filter replaced by a Flate filter with the same
// predictor parameters (without "EarlyChange"); the filters after it are
// carried encoded. Data flows through in pieces: a stream is never held
// whole in memory.
//
// The decoding stops before a filter it cannot encode again unchanged: an
// unknown filter (Crypt and the like) and the image codecs (whose encoders
// would recompress lossily or not at all). An LZW filter after that point
// stays, and a stream that keeps every LZW filter is left as it is.
#include <cstdint>

#include "GOVChangeStreams.h"

class GOVChangeRemoveLZWCompression : public GOVChangeStreams {
public:
    static constexpr int32_t kIdentity = 4611;

    GOVChangeRemoveLZWCompression();
    GOVChangeRemoveLZWCompression(const GOVChangeRemoveLZWCompression& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

protected:
    GAStream RewriteStream(const GADoc& doc, const GAStream& stream) override;
};
