#pragma once
// The payload of a broadcast message. It belongs to the sender and lives
// only for the call.
namespace KvelSys {

class BroadcastParameter {
public:
    BroadcastParameter() = default;
    virtual ~BroadcastParameter() = default;
};

// A payload of one value.
template <typename T>
class BroadcastSingleParameter : public BroadcastParameter {
public:
    explicit BroadcastSingleParameter(const T& value) : fValue(value) {}
    const T& GetValue() const { return fValue; }

protected:
    T fValue;
};

}  // namespace KvelSys
