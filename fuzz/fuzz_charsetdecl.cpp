// The page charset sniffer (platform/CharsetDecl): any bytes give a trimmed,
// lower-case label that the bytes hold, read only from the first
// MaxCharsetScan bytes; and a plain ASCII page takes UTF-8 exactly when its
// label names UTF-8.
#include "FuzzSupport.h"
#include "platform/CharsetDecl.h"
#include "platform/Codec.h"
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QByteArray label = DeclaredCharset(bytes);
    FUZZ_CHECK(label == label.trimmed() && label == label.toLower());
    FUZZ_CHECK(label.size() <= bytes.size());
    FUZZ_CHECK(DeclaresUtf8(bytes) == IsUtf8Label(label));
    FUZZ_CHECK(DeclaredCharset(bytes.left(MaxCharsetScan)) == label);
    FUZZ_CHECK(DeclaredCharset(bytes + QByteArray(MaxCharsetScan, '>')) == label || bytes.size() < MaxCharsetScan);

    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii && !bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK((DetectDocumentEncoding(bytes) == DocEncoding::Utf8) == IsUtf8Label(label));
    return 0;
}
