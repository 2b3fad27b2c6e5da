#pragma once

#include <vector>

// Holds one number. With `keepCopies` on, every write also leaves decoys beside it for memory scanners to trip over.
template <typename T>
struct SafeValue {
    std::vector<T> copies;
    bool keepCopies = false;
    T value{};

    void setValue(T newValue) {
        value = newValue;
        if (keepCopies) copies.assign(3, newValue);
    }
};

using SafeValueInt = SafeValue<int>;
using SafeValueFloat = SafeValue<float>;
