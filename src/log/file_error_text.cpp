/*
 * Maps a file error to an Italian phrase; \xE8 is the Windows-1252 byte for an e with a grave
 * accent, and the blank after it ends the escape.
 */
#include "log/file_error_text.h"

namespace zanto {

std::string fileErrorText(platform::FileError error) {
    using platform::FileError;
    switch (error) {
        case FileError::None:
            return "nessun errore";
        case FileError::Missing:
            return "il file o la sua cartella non esiste";
        case FileError::InUse:
            return "il file \xE8 in uso da un altro programma";
        case FileError::NotRegular:
            return "non \xE8 un file normale";
        case FileError::Denied:
            return "accesso negato";
        case FileError::DiskFull:
            return "il disco \xE8 pieno";
        case FileError::TooLarge:
            return "il file \xE8 troppo grande";
        case FileError::Other:
            // Leaves the switch for the general text, which a value outside the enumerators gets
            // too.
            break;
    }
    return "errore del sistema";
}

}  // namespace zanto
