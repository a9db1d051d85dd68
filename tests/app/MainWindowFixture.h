#pragma once
// The frame of the tests that drive the main window: a program folder of its own under a
// temporary folder, a scripted prompter that must have used all its answers by the end,
// and a window started as the editor starts it.

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "app/Main.h"
#include "board/Goboard.h"
#include "tests/app/ScriptedPrompter.h"

class TMainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath(QStringLiteral("prog"));
        auto prompter = std::make_unique<TScriptedPrompter>();
        prompter_ = prompter.get();
        SetPrompter(std::move(prompter));
    }
    void TearDown() override
    {
        form_.reset();
        EXPECT_TRUE(prompter_->Answers.empty()) << "unused answers";
        EXPECT_TRUE(prompter_->FileNames.empty()) << "unused file names";
        EXPECT_TRUE(prompter_->Confirmations.empty()) << "unused confirmations";
        EXPECT_TRUE(prompter_->Integers.empty()) << "unused numbers";
        SetPrompter(nullptr);
    }

    // The program's folder, where OAK.INI and data/sys001/ go.
    QString Program() const { return dir_.path() + QStringLiteral("/prog"); }
    QString Path(const QString& name) const { return dir_.path() + "/" + name; }
    // Writes OAK.INI into the program's folder before the start; false when it cannot.
    bool WriteIni(const QByteArray& text) const
    {
        QFile ini(Program() + "/OAK.INI");
        return ini.open(QIODevice::WriteOnly) && ini.write(text) == text.size();
    }

    // Starts the window with fileName as the editor's first argument, shown and laid out;
    // what start-up has to tell comes once the window is shown.
    TFormMain& Start(const QString& fileName = QString())
    {
        form_ = std::make_unique<TFormMain>(Program(), fileName);
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->Board()->CalcLayout();
        QCoreApplication::processEvents();
        return *form_;
    }

    template <class T>
    T* Child(const QString& name) const
    {
        T* child = form_->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    void Trigger(const QString& action) { Child<QAction>(action)->trigger(); }
    TGoBoard& Board() const { return *form_->Board(); }
    QString FileName() const { return QFile::decodeName(form_->GameFile().FileName.c_str()); }

    QTemporaryDir dir_;
    TScriptedPrompter* prompter_ = nullptr;
    std::unique_ptr<TFormMain> form_;
};
