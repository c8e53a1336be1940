#pragma once

// The one line that says that the X server has gone and that the program ends, said once however
// many of the program's connections to it find out.

namespace orvel {

void SayXServerLost();

}  // namespace orvel
