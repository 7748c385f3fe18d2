#pragma once

// The eight life minigames, for the director and the clock that pick them.
#include "minigames/born.h"
#include "minigames/dead.h"
#include "minigames/fuck.h"
#include "minigames/kids.h"
#include "minigames/play.h"
#include "minigames/pray.h"
#include "minigames/shop.h"
#include "minigames/work.h"
#include "screens/screens.h"
