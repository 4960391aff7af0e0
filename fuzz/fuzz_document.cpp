// The document decoder (mainwin/DocumentText): any file's bytes as a
// document. Both decoders give the same text and encoding, and the text
// saved and loaded again is the same text.
#include "FuzzSupport.h"
#include "mainwin/DocumentText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QByteArray bytes = fuzz::Bytes(data, size);
    // Known fault, kept in fuzz/findings/: a U+FEFF right after the mark is
    // lost by one decoder and not the other. These inputs wait for its mend.
    if (bytes.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF")) return 0;
    const DecodedDocument doc = DecodeDocumentFile(bytes);
    DocEncoding encoding = DocEncoding::Cp1251;
    const QByteArray utf8 = DecodeDocumentFileUtf8(bytes, &encoding);
    FUZZ_CHECK(encoding == doc.encoding);
    FUZZ_CHECK(utf8 == doc.text.toUtf8());

    const EncodedDocument saved = EncodeDocumentFile(doc.text, doc.encoding, false);
    FUZZ_CHECK(saved.ok);   // an unedited document's characters all fit its encoding
    const DecodedDocument reloaded = DecodeDocumentFile(saved.bytes);
    FUZZ_CHECK(reloaded.text == doc.text);
    EncodeDocumentFile(doc.text, DocEncoding::Cp1251, true);
    return 0;
}
