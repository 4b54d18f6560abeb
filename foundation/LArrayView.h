#pragma once
// LArrayView<T>: a non-owning view {data, count} of an LArray<T>, passed by
// value. It is valid only while the array it was taken from is neither
// changed nor destroyed.
#include <cstdint>

template <typename T>
class LArray;

template <typename T>
class LArrayView
{
public:
    explicit LArrayView(const LArray<T>& array) : data_(array.GetConstData()), count_(array.GetCount()) {}

    const T* GetData() const { return data_; }
    uint64_t GetCount() const { return count_; }

private:
    const T* data_;
    uint64_t count_;
};
