#pragma once
// A prompter for tests: answers from queues filled by the test, in order, and records
// every question it was asked. A question without a queued answer fails the test and
// answers Cancel (or an empty name).

#include <QStringList>
#include <deque>

#include <gtest/gtest.h>

#include "prompt/Prompter.h"

class TScriptedPrompter : public TPrompter {
public:
    std::deque<TAnswer> Answers;       // for AskYesNoCancel
    std::deque<bool> Confirmations;    // for Confirm and RunPrintDialog
    std::deque<QString> FileNames;     // for ChooseOpenFile, ChooseSaveFile, ChooseFolder ("" cancels)
    std::deque<int> Integers;          // for AskInteger (absent: cancelled)
    std::deque<int> Choices;           // for ChooseItem: the index (absent: cancelled)
    QStringList Items;                 // the items of the last ChooseItem
    int Preset = -1;                   // and the index it was preset to
    std::deque<int> Buttons;           // for AskChoice (index of the chosen button)
    std::deque<QString> Texts;         // for AskText (absent: cancelled)
    QStringList Asked;                 // "kind: text" of every call, in order
    QStringList Presets;               // the preset names of the file dialogs
    QStringList Titles;                // the titles of the file dialogs
    QStringList Filters;               // the filters of the file dialogs

    TAnswer AskYesNoCancel(QWidget*, const QString& text) override
    {
        Asked << "question: " + text;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Cancel;
        }
        TAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    bool Confirm(QWidget*, const QString& text) override
    {
        Asked << "confirm: " + text;
        return Next(Confirmations, text);
    }
    void ShowError(QWidget*, const QString& text) override { Asked << "error: " + text; }
    void ShowInformation(QWidget*, const QString& text) override
    {
        Asked << "information: " + text;
    }
    QString ChooseOpenFile(QWidget*, const QString& presetName, const QString& filter,
                           const QString& title) override
    {
        Asked << "open: " + presetName;
        Presets << presetName;
        Titles << title;
        Filters << filter;
        return NextName();
    }
    QString ChooseSaveFile(QWidget*, const QString& presetName, const QString& filter,
                           const QString&, const QString& title) override
    {
        Asked << "save: " + presetName;
        Presets << presetName;
        Titles << title;
        Filters << filter;
        return NextName();
    }
    QString ChooseFolder(QWidget*, const QString&, const QString& start) override
    {
        Asked << "folder: " + start;
        Presets << start;
        return NextName();
    }
    bool AskInteger(QWidget*, const QString&, const QString& label, int& value, int min,
                    int max) override
    {
        Asked << "integer: " + label;
        if (Integers.empty()) {
            return false;
        }
        value = qBound(min, Integers.front(), max);
        Integers.pop_front();
        return true;
    }
    bool ChooseItem(QWidget*, const QString&, const QString& label, const QStringList& items,
                    int& index) override
    {
        Asked << "choose: " + label;
        Items = items;
        Preset = index;
        if (Choices.empty()) {
            return false;
        }
        index = Choices.front();
        Choices.pop_front();
        return true;
    }
    bool RunPrintDialog(QWidget*, QPrinter&) override
    {
        Asked << "print dialog";
        return Next(Confirmations, "print dialog");
    }

    int AskChoice(QWidget*, const QString& text, const QStringList& choices) override
    {
        Asked << "choice: " + text + " [" + choices.join(" | ") + "]";
        if (Buttons.empty()) {
            ADD_FAILURE() << "unexpected choice: " << text.toStdString();
            return static_cast<int>(choices.size()) - 1;
        }
        int c = Buttons.front();
        Buttons.pop_front();
        return c;
    }
    bool AskText(QWidget*, const QString&, const QString& label, QString& value) override
    {
        Asked << "text: " + label + " [" + value + "]";
        if (Texts.empty()) {
            return false;
        }
        value = Texts.front();
        Texts.pop_front();
        return true;
    }

private:
    bool Next(std::deque<bool>& queue, const QString& what)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected: " << what.toStdString();
            return false;
        }
        bool b = queue.front();
        queue.pop_front();
        return b;
    }
    QString NextName()
    {
        if (FileNames.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return QString();
        }
        QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};
