#include "framework/Framework.h"

namespace framework {

void RegisterFrameworkTypes() {}

}  // namespace framework
