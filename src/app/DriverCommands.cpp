#include "app/Driver.h"

namespace mr {

void AddGameCommands(Driver& /*driver*/) {}

}  // namespace mr
