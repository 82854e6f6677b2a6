#pragma once

// The operator's words for a failed file operation live with the log, whose messages use them
// too.
#include "log/file_error_text.h"
