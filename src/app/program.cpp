#include "app/program.h"

#include "app/command_menu.h"
#include "app/start_up.h"
#include "core/program_state.h"

namespace travero {

int runProgram(Platform& platform) {
  ProgramState state;
  startUp(state, platform);
  commandMenu(state, platform);
  platform.console.finish();
  return 0;
}

}  // namespace travero
