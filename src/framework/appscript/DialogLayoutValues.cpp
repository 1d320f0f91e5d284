// Values the standard dialogs' layout readers share.
#include "framework/appscript/DialogLayoutValues.h"

#include "framework/media/ConfigResources.h"

namespace dialoglayout {

// Reads numbers and text-box records from a layout file, where a missing required number reads 0
// and the box colours fall back on opaque black.
int Required(ConfigFile& file, const WString& section, const WString& key) {
  return file.Value(section, key, ConfigFile::kNoDefault).ToInt();
}

Input ReadInput(ConfigFile& file, const WString& section) {
  const Color black(0, 0, 0, 255);
  Input input;
  input.position = file.ValueAsPoint(section, u"pos", FrPoint(0, 0));
  input.size = file.ValueAsDimension(section, u"dim", Dimension(0, 0));
  // The limit is kept as read, without a range check, so a missing key leaves 0.
  input.limit = Required(file, section, u"limit");
  input.font.reset(configresources::GetFont(file, section));
  input.color = file.ValueAsColor(section, u"col", black);
  input.boxColor = file.ValueAsColor(section, u"backcol", black);
  return input;
}

}  // namespace dialoglayout
