// Day-based date-times and their fixed text forms.
#include <gtest/gtest.h>
#include "platform/DateTime.h"
#include "TestSupport.h"
#include <QFile>

TEST(DateTime, DayCountsMatchTheDelphiEpoch) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 29), -1.0);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    int y, m, d;
    DecodeDate(36526.75, y, m, d);
    EXPECT_EQ(QDate(y, m, d), QDate(2000, 1, 1));
    EXPECT_DOUBLE_EQ(EncodeTime(18, 0, 0), 0.75);
    // Negative values: the fraction still moves forward in the day.
    QDateTime dt = DateTimeToQt(-1.25);
    EXPECT_EQ(dt.date(), QDate(1899, 12, 29));
    EXPECT_EQ(dt.time(), QTime(6, 0));
    EXPECT_DOUBLE_EQ(DateTimeFromQt(dt), -1.25);
}

TEST(DateTime, QtConversionsRoundTrip) {
    QDateTime dt(QDate(2026, 12, 12), QTime(13, 45, 7, 250));
    TDateTime v = DateTimeFromQt(dt);
    EXPECT_EQ(DateTimeToQt(v), dt);
    EXPECT_DOUBLE_EQ(DatePart(v), EncodeDate(2026, 12, 12));
    EXPECT_NEAR(TimePart(v), EncodeTime(13, 45, 7, 250), 1e-12);
}

TEST(DateTime, TextFormsAreFixedAndTheReaderIsTolerant) {
    TDateTime v = EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9);
    EXPECT_EQ(DateToText(v), "05.03.2024");
    EXPECT_EQ(TimeToText(v), "7:08:09");
    EXPECT_EQ(DateTimeToText(v), "05.03.2024 7:08:09");
    struct Case { const char *text; bool ok; double expected; };
    const Case cases[] = {
        {"05.03.2024 7:08:09", true, v},
        {"5.3.2024 07:08:09", true, v},
        {"5.3.2024 7:08", true, EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 0)},
        {"05.03.2024", true, EncodeDate(2024, 3, 5)},
        {" 05.03.2024  7:08:09 ", true, v},
        {"31.02.2024", false, 0},
        {"2024-03-05", false, 0},
        {"05.03.2024 25:00:00", false, 0},
        {"", false, 0},
        {"05.03.2024 7:08:09 x", false, 0},
        {"05.03.24 7:08:09", true, v},
        {"05.03.245", false, 0},
        {"05.03.2024 7:08:", false, 0},
        {"5..2024", false, 0},
    };
    for (const auto &c : cases) {
        TDateTime out = -99;
        EXPECT_EQ(TextToDateTime(QString::fromUtf8(c.text), out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(out, c.expected, 1e-9) << c.text;
        }
    }
    TDateTime d = 0;
    EXPECT_TRUE(TextToDate("1.1.2000", d));
    EXPECT_DOUBLE_EQ(d, 36526.0);
    EXPECT_FALSE(TextToDate("1.1.2000 5:00", d));
}

TEST(DateTime, TwoDigitYearsLieWithinFiftyYearsOfNow) {
    SetClock([] { return EncodeDate(2026, 6, 1); });
    TDateTime d = 0;
    ASSERT_TRUE(TextToDate("1.1.75", d));
    EXPECT_EQ(DateToQt(d).year(), 2075);
    ASSERT_TRUE(TextToDate("1.1.76", d));
    EXPECT_EQ(DateToQt(d).year(), 1976);
    ASSERT_TRUE(TextToDate("1.1.99", d));
    EXPECT_EQ(DateToQt(d).year(), 1999);
    SetClock({});
}

TEST(DateTime, ClockCanBeReplaced) {
    SetClock([] { return 45000.5; });
    EXPECT_DOUBLE_EQ(Now(), 45000.5);
    EXPECT_DOUBLE_EQ(Today(), 45000.0);
    SetClock({});
    EXPECT_GT(Now(), 45000.0);
}

TEST(DateTime, FileDateTimeOfMissingAndExistingFiles) {
    QString dir = testsupport::NewTempDir();
    TDateTime v = 0;
    EXPECT_FALSE(FileDateTime(dir + "missing.txt", v));
    ASSERT_TRUE(testsupport::WriteBytes(dir + "a.txt", "x"));
    QFile f(dir + "a.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QDateTime when(QDate(2020, 6, 1), QTime(12, 0, 0));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    f.close();
    ASSERT_TRUE(FileDateTime(dir + "a.txt", v));
    EXPECT_NEAR(v, DateTimeFromQt(when), 1e-6);
}
