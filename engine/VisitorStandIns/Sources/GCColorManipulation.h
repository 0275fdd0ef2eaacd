#pragma once
// The process-wide state of the colour engine's colour manipulation: a
// stack of levels, one opened for each page that a chain visits and closed
// after it, and a flag query whose answer single-colour conversions pass
// on. No colour engine is installed yet: a level holds no state of its own
// and every flag query answers 0.
#include <cstdint>

class GCColorManipulation {
public:
    static GCColorManipulation& Instance();

    // Pushes a fresh level.
    void OpenLevel();
    // Pops the top level; nothing when none is open.
    void CloseLevel();
    int32_t GetLevelCount() const { return fLevels; }
    // The manipulation flags of the top level for `which` (0 for the
    // single-colour conversions).
    int32_t GetFlags(int32_t which) const;

    // Opens a level for its lifetime.
    class Level {
    public:
        Level() { GCColorManipulation::Instance().OpenLevel(); }
        ~Level() { GCColorManipulation::Instance().CloseLevel(); }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

private:
    GCColorManipulation() = default;

    int32_t fLevels = 0;
};
