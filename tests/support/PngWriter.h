// A tiny PNG writer for tests and benchmarks: 8-bit RGB or RGBA, stored (uncompressed) deflate blocks.
#ifndef TESTS_SUPPORT_PNGWRITER_H
#define TESTS_SUPPORT_PNGWRITER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testpng {

// Builds a whole PNG in memory and writes it in one go. Write turns the pixels into filtered rows,
// wraps them in a zlib stream of stored blocks, and passes each part to Chunk, which frames it
// with its length and check sum. Crc returns the running value without the final inversion, which
// Chunk applies.
inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  // The length counts the body alone, while the check sum covers the type and the body.
  Put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> tagged(type, type + 4);
  tagged.insert(tagged.end(), body.begin(), body.end());
  out.insert(out.end(), tagged.begin(), tagged.end());
  Put32(out, Crc(tagged.data(), tagged.size()) ^ 0xFFFFFFFFu);
}

// rgba holds w * h pixels of 4 bytes (R, G, B, A); with alpha false the A
// bytes are dropped and an RGB image is written. True when the file was written.
inline bool Write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                  bool alpha) {
  int channels = alpha ? 4 : 3;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + w * channels));
  for (int y = 0; y < h; ++y) {
    // Each row starts with filter type 0 (none), so a 2-pixel RGB row takes 1 + 2 * 3 = 7 bytes.
    raw.push_back(0);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) raw.push_back(rgba[(static_cast<size_t>(y) * w + x) * 4 + c]);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  // A stored block holds at most 65535 bytes, as its length has 16 bits: 70000 bytes become a
  // block of 65535 and a last one of 4465. Testing at the end gives empty data its one final
  // block.
  do {
    size_t n = raw.size() - pos < 65535 ? raw.size() - pos : 65535;
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    // Deflate wants the length and its complement low byte first, unlike the big-endian numbers of
    // Put32.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the uncompressed rows, which ends the zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(w));
  Put32(ihdr, static_cast<uint32_t>(h));
  // Bit depth 8, then colour type 6 (RGBA) or 2 (RGB); the zeros are compression, filter method
  // and no interlacing.
  ihdr.push_back(8);
  ihdr.push_back(alpha ? 6 : 2);
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first so that the file is closed even after a short write; its result also
  // reports a failed flush.
  return std::fclose(f) == 0 && ok;
}

}  // namespace testpng

#endif  // TESTS_SUPPORT_PNGWRITER_H
