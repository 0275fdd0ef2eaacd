#pragma once
// Clipping the paths below a database object to an axis-parallel box
// without the recombine engine: each contour is cut where it crosses the
// box, the pieces inside are kept and closed into contours along the box's
// boundary, passing its corners. One thread at a time; not re-entrant.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KvelDB.h"

namespace KvelSetop {

class BoxClipModel {
public:
    BoxClipModel();
    BoxClipModel(const BoxClipModel&) = delete;
    BoxClipModel& operator=(const BoxClipModel&) = delete;
    virtual ~BoxClipModel();

    // A new sequence with the clipped contours, or the input's copy when
    // its box lies inside the box (simple then left as it was). A path
    // given directly is cut as a one-path sequence.
    KvelDB::Sequence* Clip(const KvelDB::Object* input, int32_t top, int32_t left, int32_t bottom, int32_t right,
                           int32_t* simple);
    void ClearCrossings();

    struct Piece {
        std::vector<std::pair<int32_t, int32_t>> points;  // (row, column)
    };
    struct Crossing {
        uint8_t entering = 0;
        Piece* piece = nullptr;
        int32_t position = 0;
        Crossing* boundaryPartner = nullptr;
        Crossing* piecePartner = nullptr;
        uint32_t side = 0;
        uint8_t firstOfStretch = 0;
    };

private:
    int32_t Outcode(int32_t row, int32_t column) const;
    void Cut(const KvelDB::Path* path);
    void AddPoint(int32_t row, int32_t column);
    bool Cross(uint32_t codes, bool entering, bool clamping, int32_t row, int32_t column);
    void MakeCrossing(bool entering, int32_t row, int32_t column, uint32_t side, int32_t position);
    bool CornerInside(const std::vector<const KvelDB::Path*>& paths) const;
    // False when no crossing was found.
    bool Assemble(const std::vector<const KvelDB::Path*>& paths);
    void AppendPiece(std::vector<std::pair<int32_t, int32_t>>& contour, const Crossing* at, bool endingThere) const;
    void WalkCorners(std::vector<std::pair<int32_t, int32_t>>& contour, const Crossing* p, const Crossing* r,
                     bool cornerInside, size_t total) const;
    void DropPiece(Crossing* record);
    // The open entry's record, when its piece found no exit.
    void DropOpenEntry();

    KvelDB::Sequence* fResult = nullptr;
    Piece* fCurrent = nullptr;
    const KvelDB::Object* fInput = nullptr;
    Crossing* fOpenEntry = nullptr;
    int32_t fTop = 0;
    int32_t fLeft = 0;
    int32_t fBottom = 0;
    int32_t fRight = 0;
    int32_t fPreviousOutcode = 0;
    int32_t fPreviousRow = 0;
    int32_t fPreviousColumn = 0;
    // Sides 1 (top row), 4 (left column), 8 (right column), 2 (bottom row).
    std::vector<std::unique_ptr<Crossing>> fCrossings[4];
    std::vector<std::unique_ptr<Piece>> fPieces;
};

}  // namespace KvelSetop
