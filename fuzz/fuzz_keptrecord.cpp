// The record kept beside a file's old bytes while it is written in place
// (platform/KeptCopies), read back at the next start: a whole record of the
// present form reads back as it is written again; anything else is the
// previous release's form, the path alone, and stays that path.
#include "platform/KeptCopies.h"
#include <QFile>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const KeptRecord record = ParseKeptRecord(text);
    if (record.describesWrite) {
        if (record.file.isEmpty() || record.size < 0 || record.sha256.size() != 32) std::abort();
        if (ParseKeptRecord(KeptRecordText(record)) != record) std::abort();
    } else if (record.file != QFile::decodeName(text) || KeptRecordText(record) != QFile::encodeName(record.file)) {
        std::abort();
    }
    // Any path, written with a write's description, reads back whole.
    KeptRecord written = record;
    written.file = QFile::decodeName(text).remove(QChar(0));
    written.describesWrite = !written.file.isEmpty();
    if (written.describesWrite && written.sha256.size() != 32) written.sha256 = QByteArray(32, '\0');
    if (written.describesWrite && ParseKeptRecord(KeptRecordText(written)) != written) std::abort();
    return 0;
}
