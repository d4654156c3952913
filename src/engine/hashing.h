// The hashing the searches share: SplitMix64 makes the fixed Zobrist numbers
// of their tables at compile time, and its finalizer mixes a key before a
// table's bucket bits are taken from it (Zobrist keys combine by XOR, so
// their raw bits collide in structured ways).
#pragma once

#include <cstdint>

// The next number of the SplitMix64 sequence whose state is *state.
constexpr std::uint64_t SplitMix64Step(std::uint64_t* state) {
  std::uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The SplitMix64 finalizer alone.
constexpr std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
