#pragma once
// What the editor settles before its window exists: where its folders are (the settings
// location rule, with the desktop's standard user folders), which language it speaks, and
// the translations that make it speak it.

#include <QString>
#include <QStringList>
#include <string>

#include "base/Language.h"
#include "base/ProgramFolders.h"

class QObject;

// The folders of the program in programFolder (ProgramFoldersOf: the rule vrktool follows
// too).
TProgramFolders FoldersOfProgram(const QString& programFolder);

// The record named by the editor's arguments (args[0] is the program): the first argument
// made absolute against the current folder, or the local file of a file:// address as a
// desktop may pass it; empty without an argument.
QString RecordArgument(const QStringList& args);

// Installs the translators of the program (vrkedit_ja.qm from translationFolder) and of Qt's
// own dialogs when the program speaks Japanese, the English plural forms (vrkedit_en.qm)
// otherwise; they are children of owner and leave with it. False when the Japanese
// translation cannot be loaded (the program then stays in English).
bool InstallTranslations(QObject& owner, bool japanese, const QString& translationFolder);
