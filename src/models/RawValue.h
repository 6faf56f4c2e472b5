#pragma once

#include <optional>
#include <utility>

// Enumerations with raw values declare `rawValue(E)` and specialise CaseList<E> with their
// cases in declaration order; fromRawValue then finds a case by exact raw value.
template <class E> struct CaseList;

template <class E> constexpr const auto& allCases()
{
    return CaseList<E>::values;
}

template <class E> using RawValueType = decltype(rawValue(std::declval<E>()));

template <class E> std::optional<E> fromRawValue(const RawValueType<E>& raw)
{
    for (const E value : allCases<E>()) {
        if (rawValue(value) == raw)
            return value;
    }
    return std::nullopt;
}
