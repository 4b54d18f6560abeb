#pragma once
// LOwner<T>: an owning pointer to one object made with new. The object is
// destroyed with delete (through T's virtual destructor where it has one).
// Not copyable: an owner is a member or local of whoever holds the object.
template <typename T>
class LOwner
{
public:
    LOwner() = default;
    // Takes ownership of object (which may be null).
    explicit LOwner(T* object) : object_(object) {}
    ~LOwner() { delete object_; }
    LOwner(const LOwner&) = delete;
    LOwner& operator=(const LOwner&) = delete;

    // The held object, null when empty: Get for member access, GetPointer
    // where a plain pointer is passed on.
    T* Get() const { return object_; }
    T* GetPointer() const { return object_; }
    bool IsSet() const { return object_ != nullptr; }
    bool IsNull() const { return object_ == nullptr; }

    // Deletes the held object, if any, and holds object instead. Resetting to
    // the object already held changes nothing (it is not deleted).
    void Reset(T* object)
    {
        if (object == object_)
            return;
        T* old = object_;
        object_ = object;
        delete old;
    }
    // Deletes the held object, if any, and becomes empty.
    void Clear() { Reset(nullptr); }

private:
    T* object_ = nullptr;
};
