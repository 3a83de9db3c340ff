// Which routine runs for a menu key. Keys whose command is not built yet,
// and keys that are no command at all, have none.
#pragma once

#include <string>

#include "core/program_state.h"
#include "platform/platform.h"

namespace travero {

using CommandRoutine = void (*)(ProgramState&, Platform&);

// The command routine of an upper-cased key answer, or nullptr.
CommandRoutine commandFor(const std::string& key);

}  // namespace travero
