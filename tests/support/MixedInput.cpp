/*
 * Generates a fault-slip file from a fixed-seed random engine, and loads a large one once for all
 * callers to share. MakeMixedInput draws a kind for each line and hands the same Draw to the
 * helpers that build plane, striae, sense and remark. Because they share one engine, adding,
 * removing or moving a draw changes the lines that follow as well.
 */
#include "MixedInput.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

#include "document/FaultDocument.h"

namespace kelvane {

namespace {

// mt19937's sequence is fixed by the standard; the distributions are not,
// so values are drawn by plain remainders.
class Draw {
 public:
  // Gives 0 to bound - 1; `bound` must be above zero, as the remainder by zero is undefined.
  int Below(int bound) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(bound)); }
  // Both ends are included: Between(5, 89) adds 5 to a draw of 0 to 84.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  template <std::size_t N>
  const char* OneOf(const std::array<const char*, N>& choices) {
    return choices[static_cast<std::size_t>(Below(static_cast<int>(N)))];
  }

 private:
  std::mt19937 engine_{20240917u};
};

std::string Number(int value) { return std::to_string(value); }

// A readable inclined plane of dip `dip` in one of the field notations.
std::string InclinedPlane(Draw& draw, int dip) {
  // Each list leaves out the two directions its strikes run along. N30E runs from north-east to
  // south-west, so neither NE nor SW could tell which way the plane dips.
  static constexpr std::array<const char*, 6> eastSides{"S", "SE", "E", "N", "NW", "W"};
  static constexpr std::array<const char*, 6> westSides{"S", "SW", "W", "N", "NE", "E"};
  switch (draw.Below(3)) {
    case 0: return "NS" + Number(dip) + (draw.Below(2) ? "E" : "W");
    case 1: return "EW" + Number(dip) + (draw.Below(2) ? "N" : "S");
    default: {
      const bool east = draw.Below(2);
      return "N" + Number(draw.Between(0, 90)) + (east ? "E" : "W") + Number(dip) +
             (east ? draw.OneOf(eastSides) : draw.OneOf(westSides));
    }
  }
}

std::string AzimuthStriae(Draw& draw) {
  return std::string("A") + (draw.Below(2) ? "N" : "S") + Number(draw.Between(0, 90)) + (draw.Below(2) ? "E" : "W");
}

// Striae in any of the four notations; a plunge token stays below the dip.
std::string Striae(Draw& draw, int dip) {
  static constexpr std::array<const char*, 4> sides{"N", "E", "S", "W"};
  switch (draw.Below(4)) {
    // This form ignores the dip, so its line may lie off the plane. One plunge in four gets a
    // decimal part.
    case 0: return Number(draw.Between(0, 359)) + "/" + Number(draw.Between(0, 89)) + (draw.Below(4) ? "" : ".5");
    case 1: return "R" + Number(draw.Between(0, 90)) + draw.OneOf(sides);
    // A line in a plane cannot plunge more steeply than the plane dips. `dip` must be at least 1,
    // or the range is empty.
    case 2: return "P" + Number(draw.Between(0, dip - 1)) + draw.OneOf(sides);
    default: return AzimuthStriae(draw);
  }
}

std::string DataLine(Draw& draw, int site) {
  static constexpr std::array<const char*, 5> senses{"N", "R", "D", "S", "Normal"};
  // The lone byte E9 is an accented e in Latin-1, while C3 A9 is the same letter in UTF-8, so one
  // file mixes both encodings.
  static constexpr std::array<const char*, 4> remarks{" # site ", " # outcrop ", "  #  caf\xe9 wall ",
                                                      " # r\xc3\xa9vis\xc3\xa9 "};
  std::string line;
  // One data line in ten has a horizontal plane and one a vertical plane; the other eight are
  // inclined.
  switch (draw.Below(10)) {
    case 0: line = "H " + AzimuthStriae(draw) + (draw.Below(2) ? " N" : " R"); break;
    case 1: line = "N" + Number(draw.Between(0, 90)) + (draw.Below(2) ? "EV " : "WV ") + Striae(draw, 90) + " D"; break;
    default: {
      const int dip = draw.Between(5, 89);
      line = InclinedPlane(draw, dip) + " " + Striae(draw, dip) + " " + draw.OneOf(senses);
    }
  }
  if (draw.Below(5) == 0) line += draw.OneOf(remarks) + Number(site);
  return line;
}

}  // namespace

std::string MakeMixedInput(int lineCount) {
  // NS45.5E was unreadable until a plane's dip took a decimal part; it stays, so the file keeps its bytes.
  static constexpr std::array<const char*, 6> unreadable{"NS45.5E R30N N", "N30E60SW 30/40 X", "NS60E 3O/40 N",
                                                         "H 30/40 D",      "NS60E P99N N",     "ns60e r30n x"};
  Draw draw;
  std::string text;
  text.reserve(static_cast<std::size_t>(lineCount) * 32);
  for (int i = 0; i < lineCount; ++i) {
    // Out of 100: 0 to 2 a comment, 3 an empty line, 4 a line of blanks, 5 to 7 an unreadable
    // record, and the other 92 a data line.
    const int kind = draw.Below(100);
    if (kind < 3) text += "# station " + Number(i);
    else if (kind < 5) text += kind == 3 ? "" : "  \t";
    else if (kind < 8) text += draw.OneOf(unreadable);
    else text += DataLine(draw, i);
    text += "\r\n";
  }
  return text;
}

const FaultDocument& LargeMixedDocument() {
  // Built on the first call and kept until the program ends, so the reference stays valid between
  // tests.
  static const FaultDocument document = [] {
    const auto path = std::filesystem::temp_directory_path() / "kelvane-large-mixed-input.txt";
    {
      // The inner block closes the stream, which flushes it, before Load reads the path. Binary
      // mode keeps the CR LF ends as they are.
      std::ofstream out(path, std::ios::binary);
      out << MakeMixedInput(MaximumLines);
    }
    FaultDocument loaded;
    loaded.Load(path.string(), Options{});
    std::filesystem::remove(path);
    return loaded;
  }();
  return document;
}

}  // namespace kelvane
