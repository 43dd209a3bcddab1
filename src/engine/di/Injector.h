#pragma once
// What an Inject(Injector&) hook needs.
#include "engine/di/Container.h"
