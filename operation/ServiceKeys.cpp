#include "operation/ServiceKeys.h"

namespace zelvane {

ServiceKeyResult ServiceKeyPress(int functionKey, int lastKey) {
  ServiceKeyResult result;
  switch (functionKey) {
    case 5: result.toggle = ServiceButton::Comm; break;
    case 6: result.toggle = ServiceButton::Diagnostics; break;
    case 7: result.toggle = ServiceButton::Team; break;
    case 8: result.toggle = ServiceButton::Restart; break;
    case kResetSecondKey:
      if (lastKey == kResetFirstKey) result.toggle = ServiceButton::Reset;
      break;
    default: break;
  }
  // Only the first key of the Reset sequence is remembered; any other key
  // breaks the sequence.
  result.lastKey = functionKey == kResetFirstKey ? kResetFirstKey : 0;
  return result;
}

}  // namespace zelvane
