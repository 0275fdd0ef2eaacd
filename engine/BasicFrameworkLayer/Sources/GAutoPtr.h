#pragma once
// An owning pointer whose ownership passes on copy and assignment: the
// destination takes the ownership flag and the source keeps the pointer but
// no longer owns it.
template <class T>
class GAutoPtr {
public:
    explicit GAutoPtr(T* object = nullptr) : fOwns(object != nullptr), fObject(object) {}
    GAutoPtr(const GAutoPtr& other) : fOwns(other.fOwns), fObject(other.Release()) {}
    ~GAutoPtr() {
        if (fOwns) delete fObject;
    }

    GAutoPtr& operator=(const GAutoPtr& other) {
        if (this == &other) return *this;
        if (fObject != other.fObject) {
            if (fOwns) delete fObject;
            fOwns = other.fOwns;
        } else if (other.fOwns) {
            fOwns = true;
        }
        if (fOwns) other.fOwns = false;
        fObject = other.fObject;
        return *this;
    }

    // Gives up ownership (the pointer stays) and returns the pointer.
    T* Release() const {
        fOwns = false;
        return fObject;
    }

    T* Get() const { return fObject; }
    T* operator->() const { return fObject; }
    T& operator*() const { return *fObject; }
    bool Owns() const { return fOwns; }

private:
    mutable bool fOwns;
    T* fObject;
};
