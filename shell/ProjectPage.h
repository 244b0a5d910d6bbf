#pragma once
// The page base class lives with the editors, whose pages derive from it too.
#include "editors/ProjectPage.h"
