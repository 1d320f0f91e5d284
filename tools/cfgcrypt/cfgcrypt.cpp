// cfgcrypt: enciphers and deciphers configuration files and scrambles data files, with the game's own routines.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/File.h"
#include "framework/core/WString.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: cfgcrypt encrypt PLAIN TWIN   encipher a configuration file (twin: PLAIN + \"e\")\n"
               "       cfgcrypt decrypt TWIN PLAIN   decipher an enciphered configuration file\n"
               "       cfgcrypt scramble IN OUT      scramble or unscramble a data file\n"
               "Paths are used as given (relative to the current folder). The output is\n"
               "written through a temporary file, so a failure leaves no partial file.\n");
}

bool Scramble(const WString& in, const WString& out) {
  std::vector<uint8_t> bytes;
  if (!File::ReadWholeFile(in, bytes)) return false;
  if (!bytes.empty()) File::DecryptData(bytes.data(), bytes.size());
  return File::ReplaceFile(out, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    Usage();
    return 2;
  }
  // No company folder is set, so every name stays where it is given instead
  // of going to the per-user data folder.
  const std::string mode = argv[1];
  const WString from = wstr::FromUtf8(argv[2]);
  const WString to = wstr::FromUtf8(argv[3]);
  bool ok;
  if (mode == "encrypt") {
    ok = ConfigFile::Encrypt(from, to);
  } else if (mode == "decrypt") {
    ok = ConfigFile::Decrypt(from, to);
  } else if (mode == "scramble") {
    ok = Scramble(from, to);
  } else {
    Usage();
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "cfgcrypt: %s %s -> %s failed\n", mode.c_str(), argv[2], argv[3]);
    return 1;
  }
  return 0;
}
