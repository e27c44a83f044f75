// Costs of the figure annotation layer at 1024 × 768 with a title, a 4096-entry legend and
// longitude/latitude axes: AnnotationImage when nothing changed (the value comparison that
// decides to keep the picture, as on every repaint of the window) and when it must redraw (a
// changed title: layout, Pango text, colour bar, conversion to straight RGBA).
#include "figure/AnnotationImage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Orv;

FigureAnnotations benchAnnotations()
{
    FigureAnnotations a;
    a.title = "Wind speed at 10 m, 1 January 2020 00:00 UTC";
    a.domainAspect = 2.0;
    a.legend.shown = true;
    for (int i = 0; i < 4096; ++i) {
        const float t = static_cast<float>(i) / 4095.0f;
        a.legend.table.insert(a.legend.table.end(), {t, 0.3f + 0.4f * t, 1.0f - t, 1.0f});
    }
    a.legend.min = -2.5;
    a.legend.max = 17.5;
    a.legend.name = "wind speed";
    a.legend.units = "m/s";
    a.axes.shown = true;
    a.axes.xMin = -180.0;
    a.axes.xMax = 180.0;
    a.axes.yMin = -90.0;
    a.axes.yMax = 90.0;
    a.axes.xKind = CoordinateKind::Longitude;
    a.axes.yKind = CoordinateKind::Latitude;
    return a;
}

void BM_AnnotationImageCached(benchmark::State& state)
{
    const FigureAnnotations a = benchAnnotations();
    AnnotationImage image;
    image.update(a, 1024, 768);
    for (auto _ : state) {
        const bool redrawn = image.update(a, 1024, 768);
        benchmark::DoNotOptimize(redrawn);
    }
}
BENCHMARK(BM_AnnotationImageCached)->Unit(benchmark::kMicrosecond);

void BM_AnnotationImageRedrawn(benchmark::State& state)
{
    FigureAnnotations a = benchAnnotations();
    const std::string title = a.title;
    AnnotationImage image;
    int frame = 0;
    for (auto _ : state) {
        a.title = title + (frame++ % 2 == 0 ? "" : " ");
        image.update(a, 1024, 768);
        benchmark::DoNotOptimize(image.rgba().data());
    }
}
BENCHMARK(BM_AnnotationImageRedrawn)->Unit(benchmark::kMillisecond);

}  // namespace
