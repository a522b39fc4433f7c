#pragma once
// The headless run of `pawbolt --headless --autoplay` with no script: the bot plays one run from
// the start to its end, frame after frame as fast as the machine goes, and its summary line is the
// one line on standard output.

#include "engine/host/headless/host_options.h"

namespace game {

// The exit code, as the headless host's: 0 when the run was played, 1 when it could not start.
int JogarPartidaAutomatica(const engine::HostOptions& options);

}  // namespace game
