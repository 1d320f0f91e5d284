// The words a missing-pet flyer says of a pet, read from the game's pets file.
#ifndef TOOLS_MKIMAGE_PETTEXT_H
#define TOOLS_MKIMAGE_PETTEXT_H

#include <string>

namespace mkimage {

// Keys of the pet's section: "Name", "Kind", "Age", "Description" and
// "LastSeen" (where its flyer says it was last seen).
struct PetText {
  std::string name, kind, age, description, lastSeen;
};

// Reads the section whose "Id" is id from the pets file (the game's
// "cfg/Pets.cfg"); false with the reason in *error when the file cannot be
// read, no section has that id, or the pet lacks a name, kind or last-seen
// place.
bool ReadPet(const std::string& file, const std::string& id, PetText* out, std::string* error);

}  // namespace mkimage

#endif  // TOOLS_MKIMAGE_PETTEXT_H
