#include <windows.h>

#include "platform/os/random_bytes.h"

// RtlGenRandom, exported by advapi32 under this name: the system's secure source without
// another DLL.
extern "C" BOOLEAN NTAPI SystemFunction036(PVOID buffer, ULONG length);

namespace zanto::platform {

bool secureRandomBytes(unsigned char* out, std::size_t count) {
    while (count > 0) {
        const ULONG piece = count > 0x10000 ? 0x10000 : static_cast<ULONG>(count);
        if (!SystemFunction036(out, piece)) {
            return false;
        }
        out += piece;
        count -= piece;
    }
    return true;
}

}  // namespace zanto::platform
