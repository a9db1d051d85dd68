// The servers' formats: which importer reads a file, and the import through SGF.
#include "record/ForeignImport.h"

#include "record/SgfImport.h"
#include "record/SgfText.h"
#include "record/VrkFiles.h"

TForeignFormat ForeignFormatOf(const std::string& fileName)
{
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return TForeignFormat::None;
    }
    const std::string ext = Upper(fileName.substr(dot + 1));
    if (ext == "GIB") {
        return TForeignFormat::Gib;
    }
    if (ext == "NGF") {
        return TForeignFormat::Ngf;
    }
    if (ext == "UGF" || ext == "UGI") {
        return TForeignFormat::Ugf;
    }
    return TForeignFormat::None;
}

TForeignGame ForeignToSgf(TForeignFormat format, const std::string& bytes,
                          const std::string& fileName, const std::string& charset)
{
    switch (format) {
    case TForeignFormat::Gib:
        return GibToSgf(bytes, fileName, charset);
    case TForeignFormat::Ngf:
        return NgfToSgf(bytes, fileName, charset);
    case TForeignFormat::Ugf:
        return UgfToSgf(bytes, fileName, charset);
    case TForeignFormat::None:
        break;
    }
    return TForeignGame();
}

void ImportForeignBytes(TVRKFile& record, TForeignFormat format, const std::string& bytes,
                        const std::string& fileName, const std::string& charset)
{
    TForeignGame game = ForeignToSgf(format, bytes, fileName, charset);
    // The SGF is UTF-8 and says so: the set the user chose applied to the file itself.
    ImportSgfBytes(record, game.Sgf, fileName);
    record.LoadWarnings.insert(record.LoadWarnings.begin(),
                               std::make_move_iterator(game.Warnings.begin()),
                               std::make_move_iterator(game.Warnings.end()));
}
