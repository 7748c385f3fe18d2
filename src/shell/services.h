#pragma once

// The services every screen shares.
#include "shell/asset_manifest.h"
#include "shell/assets.h"
#include "shell/audio.h"
#include "shell/button_state.h"
#include "shell/clock.h"
#include "shell/colours.h"
#include "shell/disposal_queue.h"
#include "shell/game_fonts.h"
#include "shell/game_log.h"
#include "shell/playfield.h"
#include "shell/surfaces.h"
