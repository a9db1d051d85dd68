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

void TFormMain::NoteOpenedFile(const QString& path, bool loaded, const std::string& charset,
                               int game)
{
    sgfSource_ = loaded && !path.isEmpty() && !IsNativeRecord(path) ? path : QString();
    sgfCharset_ = charset;
    sgfGame_ = game;
    mnReopenEncoding->setEnabled(!sgfSource_.isEmpty());
}

// The entry of ChoosableSgfCharsets for the set the file was last read in: the one chosen,
// or the one the file's mark, its "CA" or the guess gave.
int TFormMain::SgfCharsetEntry() const
{
    std::string charset = sgfCharset_;
    if (charset.empty()) {
        QFile file(sgfSource_);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            TSgfDecoding decoding;
            DecodeSgfBytes(bytes.toStdString(), decoding);
            charset = decoding.Charset;
        }
    }
    if (charset == "BIG5") {
        charset = "BIG5-HKSCS";  // the guess tries the smaller set of the two
    }
    const auto& sets = ChoosableSgfCharsets();
    for (size_t k = 0; k < sets.size(); ++k) {
        if (sets[k].first == charset) {
            return static_cast<int>(k);
        }
    }
    return 0;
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
    int index = SgfCharsetEntry();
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
    OpenFile(source, sets[static_cast<size_t>(index)].first, sgfGame_);
}
