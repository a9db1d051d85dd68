#pragma once
// The second page of the game information dialog: the game information that SGF files
// carry beyond the native header (event, round, game comment, rules as written, time and
// overtime, source, annotator, user, whose turn).

#include <QWidget>
#include <string>
#include <vector>

#include "record/VrkFiles.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TGameInfoPage : public QWidget {
    Q_OBJECT

public:
    explicit TGameInfoPage(QWidget* parent = nullptr);

    // The game information to the controls.
    void Fill(const TGameInfo& info);
    // The controls that the user changed to info; the others keep their bytes. Characters
    // CP932 cannot hold are kept as references; invalid text becomes "?" and goes to lost.
    void Store(TGameInfo& info, std::vector<std::string>& lost) const;
    void Lock(bool viewOnly);
    // The controls in keyboard order.
    QList<QWidget*> Order() const;

    QLineEdit* edEvent;
    QLineEdit* edRound;
    QLineEdit* edRules;
    QLineEdit* edTimeLimit;
    QLineEdit* edOvertime;
    QLineEdit* edSource;
    QLineEdit* edAnnotator;
    QLineEdit* edUser;
    QComboBox* cbToPlay;
    QPlainTextEdit* mmGameComment;

private:
    std::vector<std::pair<QLineEdit*, std::string TGameInfo::*>> edits_;
    // What Fill showed.
    std::vector<QString> shownTexts_;
    QString shownComment_;
    int shownToPlay_ = 0;
};
