#pragma once
// The thread implementation over Boost.Thread.
#include <atomic>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <memory>

#include "Thread.h"

namespace KvelNet {

class BoostThreadImp : public ThreadImp {
public:
    BoostThreadImp(Thread* owner, int32_t options, int32_t reserved) : ThreadImp(owner, options, reserved) {}
    // A thread still running is detached and runs on.
    ~BoostThreadImp() override;

    void Start() override;
    void Suspend() override;
    void Resume() override;
    void Wake(int32_t code) override;
    int32_t Join() override;
    void Yield() override;
    void Sleep(uint32_t milliseconds) override;
    void AdoptCallingThread() override;

    bool IsWaiting() const { return fWaiting; }

private:
    std::unique_ptr<boost::thread> fThread;
    std::atomic<bool> fWaiting{false};
    boost::condition_variable fCondition;
    boost::mutex fMutex;
};

}  // namespace KvelNet
