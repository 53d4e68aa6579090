// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace life {

// L words at a time, as one generic vector: the compiler turns it into the
// target's own registers (two 128-bit ones where it has no wider). A plain
// alias template would drop the attribute, hence the struct.
template <int L>
struct VectorOf {
    typedef uint64_t Words __attribute__((vector_size(8 * L)));
    typedef int64_t Index __attribute__((vector_size(8 * L)));
    // The same bits as 32-bit halves.
    typedef uint32_t Halves __attribute__((vector_size(8 * L)));
    typedef int32_t HalfIndex __attribute__((vector_size(8 * L)));
};

template <int L>
using Vector = typename VectorOf<L>::Words;

template <class V>
[[gnu::always_inline]] inline V Load(const uint64_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
[[gnu::always_inline]] inline void Store(uint64_t* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace life
