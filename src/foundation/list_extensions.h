#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace game {

// In-place shuffles of lists (integers, object references, 2D points ...). Main thread only.
class ListExtensions {
public:
    // Fisher-Yates from the end: every order is equally likely. Lists of fewer than two items stay as
    // they are and draw nothing from the source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            std::size_t k = Draw(n);
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Uniform in [0, n) for n >= 1, from the one source every shuffle shares. The source is made on
    // first use, seeded from the engine's random source (so a seeded test shuffles the same way).
    static std::size_t Draw(std::size_t n);
};

}  // namespace game
