#pragma once
// NumberText.h lives in utils/ now; this name stays only for the screens that still
// include it from here, until they include it from there.

#include "utils/NumberText.h"
