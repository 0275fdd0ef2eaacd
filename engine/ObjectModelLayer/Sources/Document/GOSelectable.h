#pragma once
// The selection state of an object as a stack of bits in one word: bit 0 is
// the current answer, the bits above it the answers saved by pushes, so that
// select visitors can combine criteria (push, then AND, OR or XOR with the
// answer below). 32 levels fit; shifting down copies the sign bit.
#include <cstdint>

class GOSelectable {
public:
    GOSelectable() : fBits(0) {}
    GOSelectable(const GOSelectable& other) : fBits(other.fBits) {}
    GOSelectable& operator=(const GOSelectable& other) {
        fBits = other.fBits;
        return *this;
    }
    virtual ~GOSelectable() {}

    virtual void PushSelection(bool selected) {
        fBits = static_cast<int32_t>((static_cast<uint32_t>(fBits) << 1) | (selected ? 1u : 0u));
    }
    virtual void PopAnd() { PopCombined(Top() && Below()); }
    virtual void PopOr() { PopCombined(Top() || Below()); }
    virtual void PopXor() { PopCombined(Top() != Below()); }
    virtual void Invert() { fBits ^= 1; }
    virtual bool IsSelected() const { return (fBits & 1) != 0; }
    virtual void Pop() { fBits >>= 1; }
    // Pushes a copy of the current answer and returns it.
    virtual bool PushCopy() {
        const bool top = Top();
        PushSelection(top);
        return top;
    }
    virtual void CopyFrom(const GOSelectable& other) { fBits = other.fBits; }
    virtual void Clear() { fBits = 0; }

    int32_t GetSelectionBits() const { return fBits; }

private:
    bool Top() const { return (fBits & 1) != 0; }
    bool Below() const { return (fBits & 2) != 0; }
    void PopCombined(bool value) {
        fBits >>= 1;
        fBits = value ? (fBits | 1) : (fBits & ~1);
    }

    int32_t fBits;
};
