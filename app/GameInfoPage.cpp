/*
 * Shows the extra game information in a grid of edits and writes back what was changed. The table
 * edits_ ties each line edit to its TGameInfo field, and Fill, Store, Lock and Order all walk it.
 * Fill has to come before Store, because it remembers what the controls showed and Store compares
 * against that. An untouched field thus keeps its CP932 bytes, even where they have no exact
 * Unicode form.
 */
#include "app/GameInfoPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

QString ToUi(const std::string& cp932)
{
    return QString::fromStdString(Cp932ToUtf8(cp932));
}

// A text typed into CP932, with the characters that became "?" added to lost once each.
std::string FromUi(const QString& text, std::vector<std::string>& lost)
{
    // Utf8ToCp932 gets a list of its own for this text; merging it here keeps a character that is
    // missing in several fields from being reported twice.
    std::vector<std::string> missing;
    std::string out = Utf8ToCp932(text.toStdString(), &missing);
    for (const std::string& c : missing) {
        if (std::find(lost.begin(), lost.end(), c) == lost.end()) {
            lost.push_back(c);
        }
    }
    return out;
}

}  // namespace

TGameInfoPage::TGameInfoPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("GameInfoPage");
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    edEvent = edit("edEvent");
    edRound = edit("edRound");
    edRules = edit("edRules");
    edRules->setToolTip(tr("The rules as the file names them (Japanese, Chinese, AGA, Korean, "
                           "NZ, Ing ...)"));
    edTimeLimit = edit("edTimeLimit");
    edTimeLimit->setToolTip(tr("The time limit of each player in seconds"));
    edOvertime = edit("edOvertime");
    edSource = edit("edSource");
    edAnnotator = edit("edAnnotator");
    edUser = edit("edUser");
    cbToPlay = new QComboBox(this);
    cbToPlay->setObjectName("cbToPlay");
    cbToPlay->addItems({tr("Not given"), tr("Black"), tr("White")});
    mmGameComment = new QPlainTextEdit(this);
    mmGameComment->setObjectName("mmGameComment");
    mmGameComment->setTabChangesFocus(true);

    // The order counts: entry k takes captions[k] as its label below, and Order() gives the
    // keyboard the same sequence. A new field needs an entry in both.
    edits_ = {{edEvent, &TGameInfo::Event},         {edRound, &TGameInfo::Round},
              {edRules, &TGameInfo::Rules},         {edTimeLimit, &TGameInfo::TimeLimit},
              {edOvertime, &TGameInfo::Overtime},   {edSource, &TGameInfo::Source},
              {edAnnotator, &TGameInfo::Annotator}, {edUser, &TGameInfo::User}};

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    const QString captions[] = {tr("&Event"),     tr("Rou&nd"),  tr("&Rules"),
                                tr("Time &limit"), tr("Overti&me"), tr("&Source"),
                                tr("&Annotator"), tr("&User")};
    int row = 0;
    for (size_t k = 0; k < edits_.size(); ++k, ++row) {
        auto* label = new QLabel(captions[k], this);
        label->setBuddy(edits_[k].first);
        grid->addWidget(label, row, 0);
        grid->addWidget(edits_[k].first, row, 1);
    }
    auto* turn = new QLabel(tr("&To play first"), this);
    turn->setBuddy(cbToPlay);
    grid->addWidget(turn, row, 0);
    grid->addWidget(cbToPlay, row++, 1, Qt::AlignLeft);
    auto* comment = new QLabel(tr("Game &comment"), this);
    comment->setBuddy(mmGameComment);
    grid->addWidget(comment, row, 0, Qt::AlignTop);
    grid->addWidget(mmGameComment, row, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

void TGameInfoPage::Fill(const TGameInfo& info)
{
    shownTexts_.clear();
    for (const auto& [edit, field] : edits_) {
        edit->setText(ToUi(info.*field));
        // Read back from the control, not from info, because Store compares with what the control
        // returns.
        shownTexts_.push_back(edit->text());
    }
    // Any value other than "B" or "W" shows as "Not given" and stays stored as long as the choice
    // is not changed.
    shownToPlay_ = info.ToPlay == "B" ? 1 : info.ToPlay == "W" ? 2 : 0;
    cbToPlay->setCurrentIndex(shownToPlay_);
    mmGameComment->setPlainText(ToUi(info.GameComment));
    // The edit returns line ends as "\n", so a comment stored with "\r\n" would look changed if it
    // were compared with its source.
    shownComment_ = mmGameComment->toPlainText();
}

void TGameInfoPage::Store(TGameInfo& info, std::vector<std::string>& lost) const
{
    for (size_t k = 0; k < edits_.size(); ++k) {
        const QString text = edits_[k].first->text();
        // Before Fill has run shownTexts_ is empty, and every text counts as changed.
        if (k < shownTexts_.size() && text == shownTexts_[k]) {
            continue;  // untouched: the bytes stay as they are
        }
        // Blanks are cut only from a text that was edited; the comparison above uses it untrimmed,
        // so stored outer blanks alone cause no change.
        info.*edits_[k].second = FromUi(text.trimmed(), lost);
    }
    if (cbToPlay->currentIndex() != shownToPlay_) {
        const int k = cbToPlay->currentIndex();
        info.ToPlay = k == 1 ? "B" : k == 2 ? "W" : "";
    }
    const QString comment = mmGameComment->toPlainText();
    if (comment != shownComment_) {
        info.GameComment = FromUi(comment, lost);
    }
}

void TGameInfoPage::Lock(bool viewOnly)
{
    for (const auto& e : edits_) {
        e.first->setReadOnly(viewOnly);
    }
    // A combo box has no read-only state, so it is disabled; the text controls stay readable and
    // can still be copied from.
    cbToPlay->setEnabled(!viewOnly);
    mmGameComment->setReadOnly(viewOnly);
}

QList<QWidget*> TGameInfoPage::Order() const
{
    QList<QWidget*> order;
    for (const auto& e : edits_) {
        order << e.first;
    }
    order << cbToPlay << mmGameComment;
    return order;
}
