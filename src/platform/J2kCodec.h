// The JPEG 2000 decoder: a JP2 file or a raw codestream in memory opened, described and decoded to 8-bit pixels.
#ifndef PLATFORM_J2KCODEC_H
#define PLATFORM_J2KCODEC_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Every call works on its own decoder: different images may be used on
// different threads at once; one image belongs to one thread at a time.
// Every call also sets the calling thread's last result (LastError).
namespace platform {
namespace j2k {

// Results; 0 is success.
enum Result : int {
  kOk = 0,
  kBadArgument = 1,        // a null image, pointer or negative pitch
  kNoData = 2,             // no bytes at all
  kUnknownFormat = 3,      // neither a JP2 file nor a codestream
  kBadHeader = 4,          // the headers cannot be read
  kUnsupported = 5,        // a component layout or precision that is not converted
  kTooLarge = 6,           // wider or higher than kMaxSide, or more than kMaxPixels
  kDecodeFailed = 7,       // the picture data is truncated or damaged
  kNoMemory = 8,
  kBadOption = 9,          // an option text the decoder does not know
  kResolutionClamped = 10, // more halvings asked for than the file has: the smallest is given
  kBufferTooSmall = 11,    // the caller's pitch or buffer size cannot hold the picture
};

// The largest picture that is decoded: each side at most kMaxSide pixels
// and at most kMaxPixels pixels in all. Checked from the headers, before any
// picture data is decoded.
constexpr int kMaxSide = 16383;
constexpr int64_t kMaxPixels = 64 * 1024 * 1024;

// Colour spaces of Info::colourSpace.
enum ColourSpace : int { kUnknownSpace = 0, kRgb = 1, kGrey = 2, kYcc = 3 };

struct Info {
  int width = 0;   // pixels, at full resolution
  int height = 0;
  // Components of the decoded pixels: 1 (grey, 1 byte a pixel) or 3 and 4
  // (4 bytes a pixel: blue, green, red, alpha; alpha 255 for 3). A file of
  // grey and alpha gives 4.
  int components = 0;
  int precision = 0;    // the file's largest bits per sample
  int resolutions = 0;  // resolution levels in the file (halvings + 1)
  int colourSpace = kUnknownSpace;  // of the file; sYCC is decoded to RGB
  int depth = 8;        // bits per decoded sample: always 8
};

// An open picture. Owned by whoever opened it; release with Close.
struct Image;

// Reads the headers of size bytes at data (copied: the bytes may be freed
// at once). Null on failure, with LastError saying why: kNoData, kUnknownFormat,
// kBadHeader, kUnsupported (component counts other than 1 to 4, precisions
// above 31 bits), kTooLarge, kNoMemory.
Image* OpenMemory(const void* data, size_t size);

// Releases the image and any pixels Decode gave; null does nothing.
void Close(Image* image);

struct ImageCloser {
  void operator()(Image* image) const { Close(image); }
};
using ImagePtr = std::unique_ptr<Image, ImageCloser>;

// The picture's description.
int GetInfo(const Image* image, Info* info);

// Size of the picture Decode gives for an option text: "" for full size,
// "reduce=N" for N halvings of each side (rounded up). kResolutionClamped
// (with the smallest size) when N exceeds the file's halvings; kBadOption
// for any other text.
int GetResolutionDimensions(const Image* image, const std::string& options, int* width,
                            int* height);

// Bytes of one decoded pixel for Info::components: 1, or 4.
int BytesPerPixel(int components);

// Decodes into the caller's buffer: each row is width * BytesPerPixel bytes,
// rows pitch bytes apart, in size bytes at pixels. The pitch and the size are
// checked first (kBufferTooSmall, nothing written); bytes between rows are
// not touched. On a decode failure the buffer's contents are undefined.
int DecodeInto(Image* image, const std::string& options, uint8_t* pixels, size_t size, int pitch);

// Decodes into a buffer of the image's own: *pixels stays valid until the
// next Decode or Close of the image; *size is its byte count, *pitch the
// bytes from one row to the next (width * BytesPerPixel).
int Decode(Image* image, const std::string& options, const uint8_t** pixels, size_t* size,
           int* pitch);

// The calling thread's last result, and a text about it (the decoder's own
// message where it gave one; empty after success).
int LastError();
std::string LastErrorText();

// A fixed text for a result code.
const char* ErrorText(int code);

}  // namespace j2k
}  // namespace platform

#endif  // PLATFORM_J2KCODEC_H
