// Time to build and draw the stereonet of the largest file the program
// loads: the benchmarks' 32,766 lines that mix every notation and sense.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "MixedInput.h"
#include "document/FaultDocument.h"
#include "stereonet/StereonetSvg.h"
#include "stereonet/raster/StereonetRaster.h"

namespace kelvane {
namespace {

// On a shared machine the least of several runs is the figure to compare.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

StereonetPicture LargePicture() {
  const FaultDocument& document = LargeMixedDocument();
  return StereonetPicture(document.Records(), document.FaultCount(), {});
}

void BuildPicture(benchmark::State& state) {
  const FaultDocument& document = LargeMixedDocument();
  for (auto _ : state) {
    StereonetPicture picture(document.Records(), document.FaultCount(), {});
    benchmark::DoNotOptimize(picture);
  }
  state.SetItemsProcessed(state.iterations() * document.FaultCount());
}
BENCHMARK(BuildPicture)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// What a view does on a resize: paint the base layer into a fresh image.
void RenderImage(benchmark::State& state) {
  const StereonetPicture picture = LargePicture();
  const int side = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RenderStereonet(picture, QSize(side, side)));
}
BENCHMARK(RenderImage)->Arg(600)->Arg(1200)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// Build and render together: a load followed by the first paint. Each
// build follows a render, as in the window, where Qt has always painted
// before a load: Qt's raster fill leaves the upper halves of the AVX
// registers in use, and a build that called the C library's sin and cos
// for every point of every curve ran eight times slower after it.
void BuildAndRender(benchmark::State& state) {
  const FaultDocument& document = LargeMixedDocument();
  for (auto _ : state) {
    const StereonetPicture picture(document.Records(), document.FaultCount(), {});
    benchmark::DoNotOptimize(RenderStereonet(picture, QSize(600, 600)));
  }
}
BENCHMARK(BuildAndRender)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

// What the view does when every row of the grid is selected: paint the
// highlight layer over its cached base.
void HighlightEveryRecord(benchmark::State& state) {
  StereonetPicture picture = LargePicture();
  std::set<int> all;
  for (const PlottedRecord& record : picture.Records()) all.insert(record.recordNumber);
  picture.SetHighlighted(std::move(all));
  QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    PaintStereonet(painter, picture, StereonetFrame::Fit(600, 600), StereonetLayer::Highlights);
  }
}
BENCHMARK(HighlightEveryRecord)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least);

void WriteSvgText(benchmark::State& state) {
  const StereonetPicture picture = LargePicture();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = StereonetSvg(picture, 800, 800).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteSvgText)->Unit(benchmark::kMillisecond);

void EncodePng(benchmark::State& state) {
  const StereonetPicture picture = LargePicture();
  std::string bytes;
  for (auto _ : state) EncodeStereonetPng(picture, QSize(800, 800), bytes);
}
BENCHMARK(EncodePng)->Unit(benchmark::kMillisecond);

// A click in the view: the nearest of all records.
void FindRecordNear(benchmark::State& state) {
  const StereonetPicture picture = LargePicture();
  for (auto _ : state) benchmark::DoNotOptimize(picture.RecordNear({0.3f, -0.2f}, 0.02));
}
BENCHMARK(FindRecordNear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvane

BENCHMARK_MAIN();
