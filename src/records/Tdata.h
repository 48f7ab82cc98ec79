#pragma once
// One fault record: the tokens as cut from its line, the converted angles
// (degrees, single precision), the remark with any notes, and two flags
// that tell which angles were read.

#include <string>
#include <vector>

namespace kelvane {

// The misfit of a record whose striae reader measures none; any negative
// misfit means "none".
inline constexpr float NoMisfit = -1e20f;

struct Tdata {
  std::string PlaneText;
  std::string StriaeText;
  float DipDirection = 0;
  float Dip = 0;
  float StriaeTrend = 0;
  float StriaePlunge = 0;
  float Misfit = NoMisfit;  // degrees between a trend/plunge line as measured and its plane
  std::string Sense;   // the third token and everything after it
  std::string Remark;  // from the line's first '#', notes put in front
  bool PlaneValid = false;
  bool StriaeValid = false;
  int LineIndex = 0;  // zero-based index of the source line
};

// Element 0 holds no record; records are elements 1 to FaultCount.
using RecordTable = std::vector<Tdata>;

}  // namespace kelvane
