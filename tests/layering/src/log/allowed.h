#pragma once

#include <string>

#include "log/race_log.h"
#include "platform/window.h"
