#pragma once
// What a sampling frequency Fs means, for each reader of the setting: the configuration file, the
// time plot, the spectrum and the Fs fields' handler. All start from one read of the setting
// (nullopt: its text is no number) and agree that an unreadable Fs is 1.0 Hz. They part on what is
// left: the configuration keeps any number, the time plot needs a positive one for its time axis,
// and the spectrum and the handler put 1.0 in place of a value <= 0. NaN is neither positive nor
// <= 0, so the time plot draws its sample axis for it while the spectrum keeps it and refuses to
// place the bins. Pure functions.
#include <optional>

namespace brenvix {

// The Fs that stands in for an unreadable one, and for one <= 0 where a rate is needed. Hz.
inline constexpr double kFallbackFs = 1.0;

// Fs as read: kFallbackFs when the read failed, else the value itself (zero, negative, infinite
// and NaN values pass). The configuration file's value and the time plot's Fs.
double fs_as_read(std::optional<double> fs_read);

// True when Fs can place samples in seconds: a positive value (infinity included, NaN not). Else
// the time plot draws against the sample index.
bool fs_gives_time_axis(double fs);

// True when the read is replaced by kFallbackFs where a rate is needed: the read failed or gave a
// value <= 0. NaN does not fall back. The Fs fields' handler writes kFallbackFs back into the field
// exactly then.
bool fs_falls_back(std::optional<double> fs_read);

// Fs of one spectrum redraw: kFallbackFs when the read falls back, else the value itself, infinity
// and NaN included.
double spectrum_fs(std::optional<double> fs_read);

}  // namespace brenvix
