/*
 * Runs start-up, then the menu, on one local state, and finishes the console after both return.
 */
#include "control/program.h"

#include "control/command_menu.h"
#include "control/program_state.h"
#include "control/start_up.h"

namespace travero {

int runProgram(Platform& platform) {
  ProgramState state;
  startUp(state, platform);
  commandMenu(state, platform);
  platform.console.finish();
  return 0;
}

}  // namespace travero
