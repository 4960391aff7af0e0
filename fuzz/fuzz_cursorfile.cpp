// Cursor files (publish/CursorFile_core): the directory, the bitmap and PNG
// pictures and the hot spot on any bytes.
#include "FuzzSupport.h"
#include "publish/CursorFile_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const std::optional<TCursorPicture> picture = ReadCursorFile(bytes);
    if (!picture) return 0;
    const QImage &image = picture->Image;
    FUZZ_CHECK(!image.isNull());
    FUZZ_CHECK(image.format() == QImage::Format_ARGB32);
    FUZZ_CHECK(image.width() >= 1 && image.width() <= 256 && image.height() >= 1 && image.height() <= 256);
    FUZZ_CHECK(image.rect().contains(picture->HotSpot));
    FUZZ_CHECK(bytes.size() >= 6 + 16);
    return 0;
}
