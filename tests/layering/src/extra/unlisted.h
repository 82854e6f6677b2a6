#pragma once

#include "log/race_log.h"
