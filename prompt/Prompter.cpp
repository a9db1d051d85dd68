#include "prompt/Prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>

namespace {

std::unique_ptr<TPrompter>& Installed()
{
    static std::unique_ptr<TPrompter> prompter;
    return prompter;
}

QString Caption()
{
    QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("VRK Editor") : name;
}

}  // namespace

int TitleWidth(const QString& title)
{
    // The window manager adds the program's name ("Go to Move — VRK Editor"), the icon and
    // the buttons of the title bar; its font is about the application's.
    const QString shown = title + QStringLiteral(" \u2014 ") + Caption();
    return QFontMetrics(QApplication::font()).horizontalAdvance(shown) + 160;
}

TPrompter& Prompter()
{
    std::unique_ptr<TPrompter>& p = Installed();
    if (!p) {
        p = std::make_unique<TDialogPrompter>();
    }
    return *p;
}

void SetPrompter(std::unique_ptr<TPrompter> prompter)
{
    Installed() = std::move(prompter);
}

TPrompter::TAnswer TDialogPrompter::AskYesNoCancel(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, Caption(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Yes;
    case QMessageBox::No:
        return No;
    default:
        return Cancel;
    }
}

bool TDialogPrompter::Confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, Caption(), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

void TDialogPrompter::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, Caption(), text);
}

void TDialogPrompter::ShowInformation(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, Caption(), text);
}

namespace {

// Runs a file dialog that starts in the folder of presetName and, unless the preset's
// name is a pattern such as "*.vrk", with that file selected.
QString RunFileDialog(QFileDialog& dialog, const QString& presetName)
{
    if (!presetName.isEmpty()) {
        QFileInfo info(presetName);
        dialog.setDirectory(info.absolutePath());
        if (!info.fileName().contains('*')) {
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialog.selectedFiles().first();
}

}  // namespace

QString TDialogPrompter::ChooseOpenFile(QWidget* parent, const QString& presetName,
                                        const QString& filter, const QString& title)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog, presetName);
}

QString TDialogPrompter::ChooseSaveFile(QWidget* parent, const QString& presetName,
                                        const QString& filter, const QString& defaultSuffix,
                                        const QString& title)
{
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return RunFileDialog(dialog, presetName);
}

QString TDialogPrompter::ChooseFolder(QWidget* parent, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool TDialogPrompter::AskInteger(QWidget* parent, const QString& title, const QString& label,
                                 int& value, int min, int max)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(min, max);
    dialog.setIntValue(value);
    dialog.setMinimumWidth(TitleWidth(title));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    value = dialog.intValue();
    return true;
}

bool TPrompter::ChooseItem(QWidget*, const QString&, const QString&, const QStringList&, int&)
{
    return false;
}

bool TDialogPrompter::ChooseItem(QWidget* parent, const QString& title, const QString& label,
                                 const QStringList& items, int& index)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    if (index >= 0 && index < items.size()) {
        dialog.setTextValue(items.at(index));
    }
    dialog.setMinimumWidth(TitleWidth(title));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QString chosen = dialog.textValue();
    if (items.contains(chosen)) {
        index = static_cast<int>(items.indexOf(chosen));
    }
    return true;
}

bool TDialogPrompter::RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int TDialogPrompter::AskChoice(QWidget* parent, const QString& text, const QStringList& choices)
{
    QMessageBox box(QMessageBox::Question, Caption(), text, QMessageBox::NoButton, parent);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < choices.size(); ++i) {
        const bool last = i + 1 == choices.size();
        buttons << box.addButton(choices[i],
                                 last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
        box.setEscapeButton(buttons.back());
    }
    box.exec();
    const int index = static_cast<int>(buttons.indexOf(box.clickedButton()));
    return index < 0 ? static_cast<int>(choices.size()) - 1 : index;
}

bool TDialogPrompter::AskText(QWidget* parent, const QString& title, const QString& label,
                              QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (ok) {
        value = text;
    }
    return ok;
}
