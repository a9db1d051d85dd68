#pragma once
// The one way the program asks the user something or tells them something that blocks:
// questions, messages, file dialogs, the print dialog. The real prompter shows Qt dialogs;
// tests install a scripted one that answers in order and records what was asked.

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

// The least width of a dialog whose title bar shows title and the program's name in full.
int TitleWidth(const QString& title);

class TPrompter {
public:
    // The standard message box results.
    enum TAnswer { Yes = 6, No = 7, Cancel = 2 };

    virtual ~TPrompter() = default;

    // A question with the buttons Yes, No and Cancel ("Save?"); closing it is Cancel.
    virtual TAnswer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    virtual void ShowInformation(QWidget* parent, const QString& text) = 0;

    // The file to open, or an empty text when the user cancels. filter is in Qt's form
    // ("VRK Files (*.vrk);;All Files (*)").
    // title says what the dialog is for ("Open Record").
    virtual QString ChooseOpenFile(QWidget* parent, const QString& presetName,
                                   const QString& filter, const QString& title = QString()) = 0;
    // The name to save under, or an empty text when the user cancels. defaultSuffix ("vrk")
    // is added when the user typed no extension.
    virtual QString ChooseSaveFile(QWidget* parent, const QString& presetName,
                                   const QString& filter, const QString& defaultSuffix,
                                   const QString& title = QString()) = 0;
    // A folder, starting at start; an empty text when the user cancels.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
    // A whole number from min to max, preset to value; false when the user cancels.
    virtual bool AskInteger(QWidget* parent, const QString& title, const QString& label, int& value,
                            int min, int max) = 0;
    // Runs the print dialog on printer; false when the user cancels.
    virtual bool RunPrintDialog(QWidget* parent, QPrinter& printer) = 0;
    // One of items, preset to index; false when the user cancels. The base answers false.
    virtual bool ChooseItem(QWidget* parent, const QString& title, const QString& label,
                            const QStringList& items, int& index);
    // A question answered by one of the buttons choices (the last one cancels); the index
    // of the chosen one, or the last index when the user closes the question.
    virtual int AskChoice(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    // A line of text, preset to value; false when the user cancels.
    virtual bool AskText(QWidget* parent, const QString& title, const QString& label,
                         QString& value) = 0;
};

// The prompter of the running program: the dialog prompter unless a test set another.
TPrompter& Prompter();
// Installs prompter (tests); nullptr brings the dialog prompter back.
void SetPrompter(std::unique_ptr<TPrompter> prompter);

// The prompter that shows Qt's message boxes and dialogs.
class TDialogPrompter : public TPrompter {
public:
    TAnswer AskYesNoCancel(QWidget* parent, const QString& text) override;
    bool Confirm(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    void ShowInformation(QWidget* parent, const QString& text) override;
    QString ChooseOpenFile(QWidget* parent, const QString& presetName, const QString& filter,
                           const QString& title = QString()) override;
    QString ChooseSaveFile(QWidget* parent, const QString& presetName, const QString& filter,
                           const QString& defaultSuffix, const QString& title = QString()) override;
    QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
    bool AskInteger(QWidget* parent, const QString& title, const QString& label, int& value,
                    int min, int max) override;
    bool RunPrintDialog(QWidget* parent, QPrinter& printer) override;
    bool ChooseItem(QWidget* parent, const QString& title, const QString& label,
                    const QStringList& items, int& index) override;
    int AskChoice(QWidget* parent, const QString& text, const QStringList& choices) override;
    bool AskText(QWidget* parent, const QString& title, const QString& label,
                 QString& value) override;
};
