// The main window's File > Reopen with Encoding: reads the SGF file the record came from
// again in a character set the user chooses, for the files whose set the import guessed
// wrong.
#include "app/Main.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

#include "record/SgfDecode.h"
#include "record/VrkFiles.h"

namespace {

bool IsNativeRecord(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QStringLiteral("vrk") || suffix == QStringLiteral("vrj");
}

}  // namespace

void TFormMain::CreateEncodingEntry(QMenu* file)
{
    mnReopenEncoding = file->addAction(tr("Reopen with &Encoding..."));
    mnReopenEncoding->setObjectName(QStringLiteral("mnReopenEncoding"));
    mnReopenEncoding->setEnabled(false);
    connect(mnReopenEncoding, &QAction::triggered, this, &TFormMain::mnReopenEncodingClick);
}

void TFormMain::NoteOpenedFile(const QString& path, bool loaded)
{
    sgfSource_ = loaded && !path.isEmpty() && !IsNativeRecord(path) ? path : QString();
    mnReopenEncoding->setEnabled(!sgfSource_.isEmpty());
}

void TFormMain::mnReopenEncodingClick()
{
    if (sgfSource_.isEmpty()) {
        return;
    }
    const auto& sets = ChoosableSgfCharsets();
    QStringList items;
    for (const auto& set : sets) {
        items << QString::fromStdString(set.second);
    }
    int index = sgfCharsetIndex_;
    const QString source = sgfSource_;
    if (!Prompter().ChooseItem(this, tr("Reopen with Encoding"),
                               tr("Character set of %1:").arg(QFileInfo(source).fileName()), items,
                               index) ||
        index < 0 || index >= items.size()) {
        return;
    }
    // Reading again replaces the record: what the user changed is offered for saving.
    if (SaveFile(QFile::decodeName(gameFile_->FileName.c_str()), true) == TPrompter::Cancel) {
        return;
    }
    sgfCharsetIndex_ = index;
    OpenFile(source, sets[static_cast<size_t>(index)].first);
}
