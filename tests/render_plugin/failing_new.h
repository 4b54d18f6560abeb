#pragma once
// While a FailingNew lives, every non-throwing new and new[] in the process
// (the plug-in's objects and the library's arrays, in the test program and
// in the modules it loads) yields null. The test program replaces those
// operators (failing_new.cpp); otherwise they allocate as always.
namespace vtest {

class FailingNew
{
public:
    FailingNew();
    ~FailingNew();
    FailingNew(const FailingNew&) = delete;
    FailingNew& operator=(const FailingNew&) = delete;
};

}  // namespace vtest
