// The date reader (platform/DateTime): any text as a date and as a
// date-time; a value read is a real date that the fixed text form writes
// and reads back to the same second.
#include "FuzzSupport.h"
#include "platform/DateTime.h"
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Begin();
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    TDateTime value = 0;
    if (TextToDate(text, value)) {
        FUZZ_CHECK(std::isfinite(value) && DateToQt(value).isValid());
        TDateTime back = 0;
        FUZZ_CHECK(TextToDate(DateToText(value), back) && back == DatePart(value));
    }
    if (TextToDateTime(text, value)) {
        FUZZ_CHECK(std::isfinite(value) && DateTimeToQt(value).isValid());
        TDateTime back = 0;
        FUZZ_CHECK(TextToDateTime(DateTimeToText(value), back));
        FUZZ_CHECK(std::fabs(back - value) < 1.0 / 86400);
    }
    return 0;
}
