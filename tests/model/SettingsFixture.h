#pragma once
// A fresh program folder and registry store for each settings test, and the
// global flags of the settings back at their start values.
#include "FreshSetup.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <gtest/gtest.h>

// The personal record of two users field by field.
inline void ExpectSameRecord(const TUser &a, const TUser &b) {
    EXPECT_EQ(a.First_Name, b.First_Name);
    EXPECT_EQ(a.Last_Name, b.Last_Name);
    EXPECT_EQ(a.Alias, b.Alias);
    EXPECT_EQ(a.Password.Password(), b.Password.Password());
    EXPECT_EQ(a.Org, b.Org);
    EXPECT_EQ(a.Addr, b.Addr);
    EXPECT_EQ(a.Zip, b.Zip);
    EXPECT_EQ(a.Tel, b.Tel);
    EXPECT_EQ(a.Fax, b.Fax);
    EXPECT_EQ(a.Ctr, b.Ctr);
    EXPECT_EQ(a.ICQ, b.ICQ);
    EXPECT_EQ(a.URL, b.URL);
    EXPECT_EQ(a.Email, b.Email);
    EXPECT_EQ(a.StoreSettings, b.StoreSettings);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testsupport::PrepareFreshSetup().home;
        // A program folder as start-up leaves it.
        QDir().mkpath(home_ + "packages");
    }
    void TearDown() override {
        AppOwner = nullptr;
        CurrentUser = nullptr;
        TRegistry::ResetCache();
    }

    // The program folder of this test (ends with "/").
    const QString &Home() const { return home_; }

private:
    QString home_;
};
