#include "simulator/UnitCodecs.h"

namespace unitsim {

// Until the image decoder is part of the build, programs are checked by
// their checksum and marker alone and dumped without a decoded form.
ProgramCheck ProgramImageCheck() { return {}; }
ProgramToJson ProgramImageToJson() { return {}; }
SetupToJson SetupListToJson() { return {}; }

}  // namespace unitsim
