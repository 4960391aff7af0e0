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
