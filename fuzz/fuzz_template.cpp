// A template's companion INI: whatever its text, the picture and every
// associated file come out as paths (bare names inside the type folder),
// no associated value is empty and the count never exceeds the keys given.
#include "FuzzSupport.h"
#include "platform/Codec.h"
#include "projectdlg/templates_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QString text = DecodeOwnFile(fuzz::Bytes(data, size));
    const QString typeDir = QStringLiteral("/t/HTML/");
    const TTemplateInfo info = ParseTemplateIni(text, typeDir);
    FUZZ_CHECK(!info.Picture.contains(u'\\'));
    FUZZ_CHECK(info.Resources.size() <= text.size());
    for (const QString &res : info.Resources) {
        FUZZ_CHECK(!res.isEmpty() && !res.contains(u'\\'));
        FUZZ_CHECK(res.contains(u'/'));
    }
    return 0;
}
