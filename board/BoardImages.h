#pragma once
// The board images shared by every board of the program: the image folder, the board
// picture and the stone pictures of each pixel size, read from the folder's files.
//
// The folder holds "pal.bmp" (its presence switches the pictures on), "Board.BMP" and
// "Stones/StnNNB.BMP" / "Stones/StnNNW.BMP" for even sizes NN: one square stone on pure
// red. A "Stones/StnNNB.png" / "StnNNW.png" pair beside them, a stone with an alpha
// channel, is preferred when present. File names are matched without regard to case.
// A stone size is read when it is first asked for: a board uses one or two sizes of the
// 49.

#include <QHash>
#include <QImage>
#include <QString>

// The file folder + relative ("/" between the parts of relative), every part matched
// without regard to case (an exact match wins). Empty when there is no such file.
QString FindFileNoCase(const QString& folder, const QString& relative);

// Flood fills of 4-connected areas, as a paint program makes them. Nothing happens when
// (x, y) lies outside the image.
// Fills the area around (x, y) whose pixels all have the colour surface; nothing when
// (x, y) itself has another colour.
void FloodFillSurface(QImage& image, int x, int y, QRgb surface, QRgb fill);
// Fills the area around (x, y) that reaches up to pixels of the colour border.
void FloodFillBorder(QImage& image, int x, int y, QRgb border, QRgb fill);

// The four pictures of a stone size.
enum TStonePicture : int {
    spBlack = 1,      // black stone on black
    spWhite = 2,      // white stone on black
    spBlackMask = 3,  // black stone shape on white
    spWhiteMask = 4,  // white stone shape on white
};

class TBoardImages {
public:
    static constexpr int MaxStoneSize = 99;

    // The one store of the program.
    static TBoardImages& Shared();

    // Ends in "/"; empty until a board or the owner sets it.
    const QString& Folder() const { return folder_; }
    // Trims path and appends "/" unless it ends in one. A different folder frees every
    // picture and reads the new folder's; returns whether the folder changed.
    bool SetFolder(const QString& path);

    // Reads the pictures of the folder unless that has been done. A picture that is
    // missing or unreadable is left out without a message.
    void Load();
    bool Loaded() const { return loaded_; }
    // "pal.bmp" was found: the board picture and stone pictures are used.
    bool UseImages() const { return useImages_; }
    // Null when not used or not readable.
    const QImage& Board() const { return board_; }
    // Both colours of this size can be read (even sizes from files, odd ones made from the
    // even size below). Reads the size's files the first time.
    bool HasStones(int size) const;
    // Picture 1..4 of a size; null when the size has none.
    const QImage& Stone(int size, int picture) const;
    // The stone of colour 1 (black) or 2 (white) of a size with its shape as alpha,
    // premultiplied: drawing it equals the mask combined by AND and the stone by OR, with
    // the edge blended into what lies under it. Null when the size has none.
    const QImage& Sprite(int size, int color) const;
    // The stone size for points of e pixels: e itself, else e + 1, e - 1, e + 2, ... within
    // 2..99; 0 when no size has pictures.
    int ChooseSize(int e) const;
    // Grows whenever pictures are freed or read, so that a board knows to rebuild the
    // pictures it scaled from them.
    int Generation() const { return generation_; }

private:
    void Free();
    // Reads the even size d (and makes d + 1) unless that has been tried.
    void LoadStoneSize(int d) const;

    QString folder_;
    bool loaded_ = false;
    bool useImages_ = false;
    QImage board_;
    // The files of the stone folder by their names in lower case.
    QHash<QString, QString> stoneFiles_;
    // Filled as sizes are asked for: pictures 1..4 and the sprites of both colours.
    mutable bool tried_[MaxStoneSize + 1] = {};
    mutable QImage stones_[MaxStoneSize + 1][5];
    mutable QImage sprites_[MaxStoneSize + 1][3];
    int generation_ = 0;
};
