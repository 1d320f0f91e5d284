// mksound: writes one short synthetic Ogg Vorbis sound (used by the tests and the demo game's data).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "SoundGen.h"

namespace {

// Turns a command line into a ToneSpec and hands it to WriteTone, which does the synthesis and
// encoding. main starts from the spec's defaults and reads options as name and value pairs, a
// repeated option overriding its earlier value. The exit status is 2 for a malformed command line,
// 1 when WriteTone fails and 0 on success.
void Usage() {
  std::fprintf(stderr,
               "usage: mksound OUT.ogg [--wave sine|square|triangle|noise] [--hz F] [--to F]\n"
               "               [--ms N] [--attack N] [--release N] [--amp 0..1]\n"
               "               [--rate N] [--channels 1|2] [--quality Q]\n");
}

// Succeeds only if strtod consumes the whole text: "12ms" stops at the m and "" consumes nothing,
// so both fail and leave *out untouched.
bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0') return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // A leading dash means an option stands where the output name belongs; a file really named that
  // way needs a prefix such as ./
  if (argc < 2 || argv[1][0] == '-') {
    Usage();
    return 2;
  }
  soundgen::ToneSpec spec;
  bool endGiven = false;
  for (int i = 2; i < argc; ++i) {
    const std::string opt = argv[i];
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const char* arg = argv[++i];
    if (opt == "--wave") {
      if (!std::strcmp(arg, "sine")) spec.wave = soundgen::Wave::Sine;
      else if (!std::strcmp(arg, "square")) spec.wave = soundgen::Wave::Square;
      else if (!std::strcmp(arg, "triangle")) spec.wave = soundgen::Wave::Triangle;
      else if (!std::strcmp(arg, "noise")) spec.wave = soundgen::Wave::Noise;
      else {
        Usage();
        return 2;
      }
      // The wave is a word, so it must not reach ParseNumber below.
      continue;
    }
    double v = 0;
    if (!ParseNumber(arg, &v)) {
      std::fprintf(stderr, "mksound: %s needs a number, not \"%s\"\n", opt.c_str(), arg);
      return 2;
    }
    if (opt == "--hz") spec.startHz = v;
    else if (opt == "--to") { spec.endHz = v; endGiven = true; }
    else if (opt == "--ms") spec.durationMs = static_cast<int>(v);
    else if (opt == "--attack") spec.attackMs = static_cast<int>(v);
    else if (opt == "--release") spec.releaseMs = static_cast<int>(v);
    else if (opt == "--amp") spec.amplitude = v;
    else if (opt == "--rate") spec.rate = static_cast<int>(v);
    else if (opt == "--channels") spec.channels = static_cast<int>(v);
    else if (opt == "--quality") spec.quality = static_cast<float>(v);
    else {
      Usage();
      return 2;
    }
  }
  // Without this, --hz 880 alone would glide down to the default endHz of 440.
  if (!endGiven) spec.endHz = spec.startHz;
  std::string error;
  if (!soundgen::WriteTone(argv[1], spec, &error)) {
    std::fprintf(stderr, "mksound: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
