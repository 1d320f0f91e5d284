// Values the standard dialogs' layout readers share: a required number and the record of a text input box.
#ifndef FRAMEWORK_APPSCRIPT_DIALOGLAYOUTVALUES_H
#define FRAMEWORK_APPSCRIPT_DIALOGLAYOUTVALUES_H

#include "framework/core/ConfigFile.h"
#include "framework/core/Geometry.h"
#include "framework/core/WString.h"
#include "framework/media/ConfigResources.h"

namespace dialoglayout {

// A key the layout must have, truncated to an integer (saturated at the ends
// of int); a missing key is logged as the configuration logs a missing
// value, and reads 0.
int Required(ConfigFile& file, const WString& section, const WString& key);

// One text input box of a layout: "pos", "dim", the required "limit", its
// font, "col" and "backcol" (both black by default).
struct Input {
  FrPoint position{0, 0};
  Dimension size{0, 0};
  int limit = 0;
  configresources::FontPtr font;
  Color color{0, 0, 0, 255};
  Color boxColor{0, 0, 0, 255};
};
Input ReadInput(ConfigFile& file, const WString& section);

}  // namespace dialoglayout

#endif  // FRAMEWORK_APPSCRIPT_DIALOGLAYOUTVALUES_H
