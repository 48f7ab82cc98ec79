#include "conversion/SineCosine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kelvane {

namespace {

// An x87 extended value by its ten bytes: the 64-bit significand, then sign
// and exponent.
struct ArgumentBits {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  bool operator==(const ArgumentBits&) const = default;
};

ArgumentBits BitsOf(long double value) {
  ArgumentBits bits;
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + sizeof bits.significand,
              sizeof bits.signAndExponent);
  return bits;
}

struct Remembered {
  ArgumentBits argument;
  bool filled = false;
  SineCosine result;
};

// Direct-mapped: an argument has one place, where the last one that hashed
// there stays. 4,096 places (192 KiB, made at a thread's first call) hold the
// largest field book's two or three thousand distinct arguments with few
// collisions.
constexpr int PlaceBits = 12;

std::size_t PlaceOf(const ArgumentBits& bits) {
  const std::uint64_t mixed =
      (bits.significand ^ (bits.significand >> 32) ^ bits.signAndExponent) * 0x9E3779B97F4A7C15ULL;
  return static_cast<std::size_t>(mixed >> (64 - PlaceBits));
}

}  // namespace

SineCosine SinCos(long double radians) {
  thread_local const std::unique_ptr<Remembered[]> remembered(new Remembered[std::size_t{1} << PlaceBits]);
  const ArgumentBits bits = BitsOf(radians);
  Remembered& place = remembered[PlaceOf(bits)];
  if (!place.filled || !(place.argument == bits)) {
    place.argument = bits;
    place.filled = true;
    place.result = {std::sin(radians), std::cos(radians)};
  }
  return place.result;
}

}  // namespace kelvane
