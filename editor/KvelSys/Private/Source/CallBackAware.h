#pragma once
// Objects that message callbacks are attached to.
namespace KvelSys {

class MessageCallBack;

class CallBackAware {
public:
    virtual ~CallBackAware() = default;
    virtual void AddCallBack(MessageCallBack* callBack) = 0;
    virtual void RemoveCallBack(MessageCallBack* callBack) = 0;
};

}  // namespace KvelSys
