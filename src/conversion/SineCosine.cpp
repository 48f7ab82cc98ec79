#include "conversion/SineCosine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace kelvane {

namespace {

// The bytes that make a value of the precision: eight of a double, ten of
// an x87 extended value (its padding left out).
template <typename Real>
constexpr std::size_t ValueBytes = sizeof(Real);
template <>
constexpr std::size_t ValueBytes<long double> = 10;

// Direct-mapped: an argument has one place, where the last one that hashed
// there stays. 4,096 places (made at a thread's first call) hold the
// largest field book's two or three thousand distinct arguments with few
// collisions.
constexpr int PlaceBits = 12;

template <typename Real>
class Remembered {
 public:
  SineCosine<Real> Of(Real radians) {
    Place& place = places_[PlaceOf(radians)];
    if (!place.filled || std::memcmp(place.argument, &radians, ValueBytes<Real>) != 0) {
      std::memcpy(place.argument, &radians, ValueBytes<Real>);
      place.filled = true;
      place.result = {std::sin(radians), std::cos(radians)};
    }
    return place.result;
  }

 private:
  struct Place {
    unsigned char argument[ValueBytes<Real>] = {};
    bool filled = false;
    SineCosine<Real> result;
  };

  static std::size_t PlaceOf(Real radians) {
    std::uint64_t low = 0, high = 0;  // the first eight bytes (a significand), then the rest
    std::memcpy(&low, &radians, sizeof low);
    std::memcpy(&high, reinterpret_cast<const unsigned char*>(&radians) + sizeof low, ValueBytes<Real> - sizeof low);
    const std::uint64_t mixed = (low ^ (low >> 32) ^ high) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> (64 - PlaceBits));
  }

  std::unique_ptr<Place[]> places_ = std::make_unique<Place[]>(std::size_t{1} << PlaceBits);
};

}  // namespace

SineCosine<long double> SinCos(long double radians) {
  thread_local Remembered<long double> remembered;
  return remembered.Of(radians);
}

SineCosine<double> SinCos(double radians) {
  thread_local Remembered<double> remembered;
  return remembered.Of(radians);
}

}  // namespace kelvane
