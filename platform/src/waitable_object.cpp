// The lock and condition shared by every waitable object and waiter.
#include "waitable_object.h"

namespace winplat {

std::mutex& WaitLock()
{
    static std::mutex* lock = new std::mutex;  // outlives every static destructor
    return *lock;
}

std::condition_variable& WaitCondition()
{
    static std::condition_variable* condition = new std::condition_variable;
    return *condition;
}

std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle)
{
    return LookupHandleAs<WaitableObject>(handle);
}

}  // namespace winplat
