// The tag-case converters (utilities/qorStr, utilities/zltprocs): any text;
// converting twice gives what converting once gave.
#include "FuzzSupport.h"
#include "utilities/qorStr.h"
#include "utilities/zltprocs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    const QString upper = HTMLTagsToUpper(text);
    FUZZ_CHECK(HTMLTagsToUpper(upper) == upper);
    const QString lower = HTMLTagsToLower(text);
    FUZZ_CHECK(HTMLTagsToLower(lower) == lower);
    for (bool lowercase : {false, true}) {
        const QString once = ApplyTagCase(text, lowercase);
        FUZZ_CHECK(ApplyTagCase(once, lowercase) == once);
    }
    return 0;
}
