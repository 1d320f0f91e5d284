// Writes short synthetic Ogg Vorbis sounds (tones, sweeps, noise bursts) for tests and the demo game.
#ifndef TOOLS_MKSOUND_SOUNDGEN_H
#define TOOLS_MKSOUND_SOUNDGEN_H

#include <string>

namespace soundgen {

enum class Wave { Sine, Square, Triangle, Noise };

// What to synthesise. The tone glides linearly from startHz to endHz (equal
// values give a steady tone), with a short attack and a release that fades
// to silence over the last releaseMs milliseconds.
struct ToneSpec {
  Wave wave = Wave::Sine;
  double startHz = 440.0;
  double endHz = 440.0;
  int durationMs = 200;
  int attackMs = 5;
  int releaseMs = 40;
  double amplitude = 0.5;  // 0..1 of full scale
  int rate = 22050;        // samples per second
  int channels = 2;        // 1 mono, 2 stereo (same signal on both)
  float quality = 0.3f;    // Vorbis VBR quality, -0.1..1
};

// Encodes the tone into an Ogg Vorbis file at path (UTF-8 file name),
// replacing it. Returns false, with a reason in *error when given, on a bad
// spec, an encoder failure or a file that cannot be written; no partial file
// is left behind on failure.
bool WriteTone(const std::string& path, const ToneSpec& spec, std::string* error = nullptr);

// What a decoded Ogg Vorbis file holds.
struct OggInfo {
  int rate = 0;
  int channels = 0;
  long long frames = 0;  // samples per channel
  double peak = 0.0;     // largest absolute sample, 0..1
};

// Decodes a whole Ogg Vorbis file; false when it is missing or not Vorbis.
bool ReadInfo(const std::string& path, OggInfo* info);

}  // namespace soundgen

#endif  // TOOLS_MKSOUND_SOUNDGEN_H
