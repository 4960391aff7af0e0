// Picture headers (utilities/ImgSize): the JPEG, PNG and GIF size readers on
// any file.
#include "FuzzSupport.h"
#include "utilities/ImgSize.h"
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteScratchFile(QStringLiteral("picture"), bytes);
    quint16 width = 7, height = 9;
    GetJPEGSize(path, width, height);
    if (!bytes.startsWith("\xFF\xD8")) FUZZ_CHECK(width == 7 && height == 9);
    width = 7, height = 9;
    GetPNGSize(path, width, height);
    if (!bytes.startsWith("\x89PNG")) FUZZ_CHECK(width == 7 && height == 9);
    GetGIFSize(path, width, height);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const quint16 word = ReadBigEndianWord(buffer);
    FUZZ_CHECK(word == (size >= 2 ? quint16(data[0] << 8 | data[1]) : size == 1 ? quint16(data[0] << 8) : 0));
    return 0;
}
