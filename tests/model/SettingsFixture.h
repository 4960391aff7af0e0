#pragma once
// A fresh program folder and registry store for each settings test, and the
// global flags of the settings back at their start values.
#include "TestSupport.h"
#include "model/znclasses.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <gtest/gtest.h>

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = testsupport::NewTempDir();
        config_ = testsupport::NewTempDir();
        // A program folder as start-up leaves it.
        QDir().mkpath(home_ + "init");
        QDir().mkpath(home_ + "packages");
        qputenv("KESTOVA_HOME", home_.toUtf8());
        qputenv("KESTOVA_CONFIG", config_.toUtf8());
        ResetAppDir();
        TRegistry::ResetCache();
        FirstRun = true;
        AssocChanged = false;
        SdkPath.clear();
        SdkPathT.clear();
        FtpClientPath.clear();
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
    QString config_;
};
