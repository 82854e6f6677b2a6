#pragma once

#include "app/timer_app.h"
