// The words a missing-pet flyer says of a pet, read from the game's pets file.
#include "PetText.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace mkimage {
namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

// Reads the section whose "Id" is id from the pets file (the game's
// "cfg/Pets.cfg"); false with the reason when there is none or it lacks a
// name, kind or last-seen place.
bool ReadPet(const std::string& file, const std::string& id, PetText* out, std::string* error) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (f == nullptr) {
    *error = "cannot read " + file;
    return false;
  }
  std::vector<std::vector<std::pair<std::string, std::string>>> sections;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, f)) {
    const std::string line = Trim(buffer);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      sections.emplace_back();
    } else if (!sections.empty() && line.find('=') != std::string::npos) {
      const size_t eq = line.find('=');
      sections.back().emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
  }
  std::fclose(f);
  for (const auto& keys : sections) {
    auto value = [&](const char* key) {
      for (const auto& [k, v] : keys)
        if (k == key) return v;
      return std::string();
    };
    if (value("Id") != id) continue;
    out->name = value("Name");
    out->kind = value("Kind");
    out->age = value("Age");
    out->description = value("Description");
    out->lastSeen = value("LastSeen");
    if (out->name.empty() || out->kind.empty() || out->lastSeen.empty()) {
      *error = file + ": the pet " + id + " needs a Name, a Kind and a LastSeen";
      return false;
    }
    return true;
  }
  *error = file + ": no pet with the id " + id;
  return false;
}

}  // namespace mkimage
