// A sample script's header comment (markupdlg/JSMaster_core): the reader never
// runs out of lines, and it either leaves the lines alone or removes exactly
// the header it described.
#include "FuzzSupport.h"
#include "platform/Codec.h"
#include "markupdlg/JSMaster_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QStringList lines = DecodeDocument(fuzz::Bytes(data, size)).split(QLatin1Char('\n'));
    QStringList rest = lines;
    QString description;
    if (ReadSampleHeader(rest, description)) {
        FUZZ_CHECK(rest.size() <= lines.size() - 2);
        FUZZ_CHECK(lines.mid(lines.size() - rest.size()) == rest);
    } else {
        FUZZ_CHECK(rest == lines);
    }
    return 0;
}
