// Any bytes as a residue file: it is refused with a reason, or gives a residue
// below its modulus, and then it is exactly the file this program writes for it.
#include <cstdint>
#include <string>

#include "fuzz/stderr_capture.h"
#include "gridcycles/residue_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ResidueKey key{22, 22, 2'147'483'647};
    const ResidueRead read = parseResidueFile(text, key);
    FUZZ_CHECK(read.residue.has_value() == read.refusal.empty());
    if (read.residue) {
        FUZZ_CHECK(*read.residue < key.modulus);
        FUZZ_CHECK(text == residueFileText(key, *read.residue));
    }
    return 0;
}
