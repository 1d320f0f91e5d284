// Text encodings, scrambling and read modes of the framework's text files.
#ifndef FRAMEWORK_CORE_TEXTENCODING_H
#define FRAMEWORK_CORE_TEXTENCODING_H

// How a file's text is stored, told by its byte-order mark.
enum Encoding : int {
  kEncodingUnknown = 0,  // an InputFile before opening
  kEncodingAnsi = 1,     // one byte per character, no mark
  kEncodingUcs2 = 2,     // UCS-2 little endian, mark FF FE
  kEncodingUtf8 = 3,     // UTF-8, mark EF BB BF
};

// Whether the bytes pass through the data-file scrambler (File::DecryptData).
enum Encryption : int {
  kEncryptionNone = 0,
  kEncryptionScrambled = 1,
};

// InputFile: text drops carriage returns, any other value keeps the bytes.
// OutputFile only keeps the value.
enum OpenMode : int {
  kModeText = 0,
  kModeBinary = 1,
};

#endif  // FRAMEWORK_CORE_TEXTENCODING_H
