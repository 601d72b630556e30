#pragma once
// main() of the benchmarks that need the toolkit: an offscreen application in the light theme,
// run in a scratch folder so that no settings file of the user is read or written.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "ui/theme.h"

inline int run_offscreen_benchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const auto scratch = std::filesystem::temp_directory_path() / "brenvix-bench";
  std::filesystem::create_directories(scratch);
  std::filesystem::current_path(scratch);
  int qt_argc = 1;
  QApplication application(qt_argc, argv);
  brenvix::apply_light_theme(application);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
