#pragma once
// Keeps a rendering made for a check or a fix from writing to the
// application's console: while the scope lives, the log has a logger that
// discards everything, unless the application installed one of its own,
// which is then left in place and receives the rendering's texts. Scopes
// nest: an inner scope finds the outer one's null logger and leaves it.
//
// The slot is process-wide and taken without a lock: renderings that use the
// scope run on one thread.
class GprNullLogScope {
public:
    GprNullLogScope();
    // Removes and deletes the null logger only when this scope installed it.
    ~GprNullLogScope();
    GprNullLogScope(const GprNullLogScope&) = delete;
    GprNullLogScope& operator=(const GprNullLogScope&) = delete;

private:
    bool fInstalled;
};
