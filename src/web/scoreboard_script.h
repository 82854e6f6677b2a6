#pragma once

namespace zanto::web {

// The scoreboard's own style and script, and qrcode.js (Kazuhiko Arase, MIT, from Debian's
// node-qrcode-generator), built into the program.
extern const char scoreboardStyle[];
extern const char scoreboardScript[];
extern const char qrcodeScript[];

}  // namespace zanto::web
